// The segment bits of the Noiasca HT16K33 library's 14-segment displays.
//                        .PONMLKHGFEDCBA
const uint16_t SEG14_A = (1 << 0);
const uint16_t SEG14_B = (1 << 1);
const uint16_t SEG14_C = (1 << 2);
const uint16_t SEG14_D = (1 << 3);
const uint16_t SEG14_E = (1 << 4);
const uint16_t SEG14_F = (1 << 5);
const uint16_t SEG14_G = (1 << 6);
const uint16_t SEG14_H = (1 << 7);
const uint16_t SEG14_K = (1 << 8);
const uint16_t SEG14_L = (1 << 9);
const uint16_t SEG14_M = (1 << 10);
const uint16_t SEG14_N = (1 << 11);
const uint16_t SEG14_O = (1 << 12);
const uint16_t SEG14_P = (1 << 13);
// Bit 14 is the highest one that a shift of 1 can reach without overflow where int has 16 bits.
const uint16_t SEG14_DP = (1 << 14);
