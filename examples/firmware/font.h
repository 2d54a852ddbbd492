/* The display font, written into font.c by vexilpad-cli (see font-table). */
#ifndef FONT_H
#define FONT_H

#ifdef __AVR__
/* The table stays in flash (PROGMEM) and is read with pgm_read_byte. */
#include <avr/pgmspace.h>
#define FONT_BYTE(address) pgm_read_byte(address)
#else
/* Elsewhere a const table is read where it lies. */
#define PROGMEM
#define FONT_BYTE(address) (*(address))
#endif

/* Three bytes per entry: the code, then the segment word high byte first,
   with each segment on the bit of the board's driver (font/board.sea). */
extern const unsigned char font14[] PROGMEM;
/* The number of entries: the export has no count, font.c computes it. */
extern const unsigned int font14_count;

#endif
