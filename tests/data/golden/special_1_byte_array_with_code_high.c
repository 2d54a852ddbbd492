// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 01.02.2024 09:05:00



// Format:
//   code, data high-byte, data low-byte
#include <stdint.h>
#define FONT_SECTION
const unsigned char seg14_font[] =
{
    0x41, 0xEE, 0x20,          // 'A'
    0x27, 0x00, 0x80,          // '''
    0x5C, 0x01, 0x04,          // '\'
    0x0A, 0xFF, 0xEC,
    0xA7, 0x90, 0x00,          // '§'
    0x20, 0x00, 0x20,
    0xB0, 0x00, 0x00,          // '°'
    0xB4, 0x00, 0x00           // '´'
};
/* end */



