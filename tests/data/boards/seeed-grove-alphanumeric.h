// The characters '/' to '?' for the Grove Alphanumeric Display, as
// setTubeSegments() takes them (SEG_T top, SEG_TL top left, ... SEG_BV bottom
// vertical).
const uint16_t tube_font[] = {
    0x0410, // /: SEG_TRD | SEG_BLD
    0x0F1B, // 0: SEG_T | SEG_TL | SEG_TR | SEG_TRD | SEG_B | SEG_BL | SEG_BLD | SEG_BR
    0x0818, // 1: SEG_TR | SEG_TRD | SEG_BR
    0x03C9, // 2: SEG_T | SEG_TR | SEG_ML | SEG_MR | SEG_B | SEG_BL
    0x0989, // 3: SEG_T | SEG_TR | SEG_MR | SEG_B | SEG_BR
    0x08CA, // 4: SEG_TL | SEG_TR | SEG_ML | SEG_MR | SEG_BR
    0x1143, // 5: SEG_T | SEG_TL | SEG_ML | SEG_B | SEG_BRD
    0x0BC3, // 6: SEG_T | SEG_TL | SEG_ML | SEG_MR | SEG_B | SEG_BL | SEG_BR
    0x2011, // 7: SEG_T | SEG_TRD | SEG_BV
    0x0BCB, // 8: SEG_T | SEG_TL | SEG_TR | SEG_ML | SEG_MR | SEG_B | SEG_BL | SEG_BR
    0x09CB, // 9: SEG_T | SEG_TL | SEG_TR | SEG_ML | SEG_MR | SEG_B | SEG_BR
    0x2020, // :: SEG_TV | SEG_BV
    0x0420, // ;: SEG_TV | SEG_BLD
    0x1010, // <: SEG_TRD | SEG_BRD
    0x01C0, // =: SEG_ML | SEG_MR | SEG_B
    0x0404, // >: SEG_TLD | SEG_BLD
    0x2089, // ?: SEG_T | SEG_TR | SEG_MR | SEG_BV
};
