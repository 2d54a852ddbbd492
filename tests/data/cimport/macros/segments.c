/* A 14-segment font in the style of a display driver. */
#define SEG_A  (1u << 0)
#define SEG_B  (1u << 1)
#define SEG_C  (1u << 2)
#define SEG_D  (1u << 3)
#define SEG_E  (1u << 4)
#define SEG_F  (1u << 5)
#define SEG_G1 (1u << 6)
#define SEG_G2 (1u << 7)
#define SEG_H  0x0100
#define SEG_J  0x0200
#define SEG_K  0x0400
#define SEG_L  0x0800
#define SEG_M  0x1000
#define SEG_N  0x2000
#define SEG_G  (SEG_G1 | SEG_G2)
#define DIGIT_0 (SEG_A|SEG_B|SEG_C|SEG_D|SEG_E|SEG_F|SEG_J|SEG_M)
#define ENTRY(ch, bits) [ch - ' '] = (bits)
#if defined(__AVR__)
#include <avr/pgmspace.h>
#define TABLE_ATTR PROGMEM
#else
#define TABLE_ATTR
#endif
static const unsigned short font[] TABLE_ATTR = {
    ENTRY('0', DIGIT_0),
    ENTRY('1', SEG_B | SEG_C | SEG_J),
    ENTRY('A', SEG_A|SEG_B|SEG_C|SEG_E|SEG_F|SEG_G),
    ENTRY('-', SEG_G), /* minus */
    0x0\
477, SEG_\
A,
};
