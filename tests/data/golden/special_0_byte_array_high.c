// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 01.02.2024 09:05:00



// Format:
//   data high-byte, data low-byte
#include <stdint.h>
#define FONT_SECTION
const unsigned char seg14_font[] =
{
    0xEE, 0x20,
    0x00, 0x80,
    0x01, 0x04,
    0xFF, 0xEC,
    0x90, 0x00,
    0x00, 0x20,
    0x00, 0x00,
    0x00, 0x00 
};
/* end */



