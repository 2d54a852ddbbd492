/* Defines a marker name, then includes sibling.h from its own folder. */
#define ONLY_B only_b
#include "sibling.h"
