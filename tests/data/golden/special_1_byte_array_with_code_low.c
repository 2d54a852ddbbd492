// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 01.02.2024 09:05:00



// Format:
//   code, data low-byte, data high-byte
#include <stdint.h>
#define FONT_SECTION
const unsigned char seg14_font[] =
{
    0x41, 0x20, 0xEE,          // 'A'
    0x27, 0x80, 0x00,          // '''
    0x5C, 0x04, 0x01,          // '\'
    0x0A, 0xEC, 0xFF,
    0xA7, 0x00, 0x90,          // '§'
    0x20, 0x20, 0x00,
    0xB0, 0x00, 0x00,          // '°'
    0xB4, 0x00, 0x00           // '´'
};
/* end */



