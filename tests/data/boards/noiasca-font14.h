// The characters '.' to '?' as a font file of the Noiasca HT16K33 library
// lists them, by the segment names of noiasca-segments.h.
const uint16_t charTable14[] PROGMEM = {
    SEG14_DP, // .   46
    SEG14_M | SEG14_N, // /   47
    SEG14_A | SEG14_B | SEG14_C | SEG14_D | SEG14_E | SEG14_F | SEG14_M | SEG14_N, // 0   48
    SEG14_B | SEG14_C | SEG14_M, // 1   49
    SEG14_A | SEG14_B | SEG14_D | SEG14_E | SEG14_G | SEG14_H, // 2   50
    SEG14_A | SEG14_B | SEG14_C | SEG14_D | SEG14_H, // 3   51
    SEG14_B | SEG14_C | SEG14_F | SEG14_G | SEG14_H, // 4   52
    SEG14_A | SEG14_D | SEG14_F | SEG14_G | SEG14_P, // 5   53
    SEG14_A | SEG14_C | SEG14_D | SEG14_E | SEG14_F | SEG14_G | SEG14_H, // 6   54
    SEG14_A | SEG14_M | SEG14_O, // 7   55
    SEG14_A | SEG14_B | SEG14_C | SEG14_D | SEG14_E | SEG14_F | SEG14_G | SEG14_H, // 8   56
    SEG14_A | SEG14_B | SEG14_C | SEG14_D | SEG14_F | SEG14_G | SEG14_H, // 9   57
    SEG14_L | SEG14_O, // :   58
    SEG14_L | SEG14_N, // ;   59
    SEG14_M | SEG14_P, // <   60
    SEG14_D | SEG14_G | SEG14_H, // =   61
    SEG14_K | SEG14_N, // >   62
    SEG14_A | SEG14_B | SEG14_H | SEG14_O, // ?   63
};
