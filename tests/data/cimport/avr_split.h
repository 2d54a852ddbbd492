/* One body, two declarations: flash on AVR, plain const elsewhere. */
#ifndef SEGFONT_H
#define SEGFONT_H

#if defined(__AVR__)
#include <avr/pgmspace.h>
static const uint16_t PROGMEM font[3] =
#else
static const uint16_t font[3] =
#endif
    {
        0x00F7, /* A */
        0x128F, /* B */
        0x0039, /* C */
};

#endif
