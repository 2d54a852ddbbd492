// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 01.02.2024 09:05:00



// Format:
//   16 bit values with low-byte first
#include <stdint.h>
#define FONT_SECTION
const unsigned int seg14_font[] =
{
    0x20EE,
    0x8000,
    0x0401,
    0xECFF,
    0x0090,
    0x2000,
    0x0000,
    0x0000 
};
/* end */



