/* Defines INNER, then reaches local.h through the parent folder. */
#define INNER inner
#include "../local.h"
