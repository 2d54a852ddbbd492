// The characters '.' to '?' as the 14-segment backpack drivers' font tables
// list them: one 16-bit word a character, bit 0 segment A to bit 13, the
// decimal point on bit 14 ('.' alone), written in binary.
static const uint16_t alphafonttable[] PROGMEM = {
    0b0100000000000000, // .
    0b0000110000000000, // /
    0b0000110000111111, // 0
    0b0000010000000110, // 1
    0b0000000011011011, // 2
    0b0000000010001111, // 3
    0b0000000011100110, // 4
    0b0010000001101001, // 5
    0b0000000011111101, // 6
    0b0001010000000001, // 7
    0b0000000011111111, // 8
    0b0000000011101111, // 9
    0b0001001000000000, // :
    0b0000101000000000, // ;
    0b0010010000000000, // <
    0b0000000011001000, // =
    0b0000100100000000, // >
    0b0001000010000011, // ?
};
