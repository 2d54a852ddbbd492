// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 01.02.2024 09:05:00



// Format:
//   data low-byte, data high-byte
#include <stdint.h>
#define FONT_SECTION
const unsigned char seg14_font[] =
{
    0x20, 0xEE,
    0x80, 0x00,
    0x04, 0x01,
    0xEC, 0xFF,
    0x00, 0x90,
    0x20, 0x00,
    0x00, 0x00,
    0x00, 0x00 
};
/* end */



