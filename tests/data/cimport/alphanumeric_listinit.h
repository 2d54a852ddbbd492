// Alphanumeric font for a 14-segment backpack, as a C++ sketch library keeps it:
// list-initialised without '=', binary constants, PROGMEM after the type.
#pragma once
#include <Arduino.h>

static const uint16_t PROGMEM alphanumeric_segs[4]{
    0b0000000000000000, // ' '
    0b0000000000000110, // !
    0b0000001000100000, // "
    0b0001001011001110, // #
};
