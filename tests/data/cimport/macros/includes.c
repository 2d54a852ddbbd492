// cpp: -Iinclude_a -Iinclude_b
#include "local.h"
#include <angle.h>
#include "only_b.h"
#include "sub/inner.h"
#define HEADER <angle.h>
#include HEADER
#define QUOTED "local.h"
#include QUOTED
// ANGLE becomes angle_from_a, because include_a comes first in the search order.
LOCAL ANGLE ONLY_B INNER INNER_SIBLING
