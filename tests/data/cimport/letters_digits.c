/* Letters and digits kept apart, each from its own first code. */
#include <stdint.h>

enum { SEG_A = 1 << 0, SEG_B = 1 << 1, SEG_C = 1 << 2, SEG_D = 1 << 3, SEG_E = 1 << 4,
    SEG_F = 1 << 5, SEG_G = 1 << 6, SEG_M = 1 << 10 };

const uint16_t digits[] = {
    SEG_A | SEG_B | SEG_C | SEG_D | SEG_E | SEG_F, /* 0 */
    SEG_B | SEG_C, /* 1 */
};

const uint16_t letters[] = {
    SEG_A | SEG_B | SEG_C | SEG_E | SEG_F | SEG_G | SEG_M, /* A */
    SEG_A | SEG_D | SEG_E | SEG_F, /* C */
};
