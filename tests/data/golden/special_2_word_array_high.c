// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 01.02.2024 09:05:00



// Format:
//   16 bit values with high-byte first
#include <stdint.h>
#define FONT_SECTION
const unsigned int seg14_font[] =
{
    0xEE20,
    0x0080,
    0x0104,
    0xFFEC,
    0x9000,
    0x0020,
    0x0000,
    0x0000 
};
/* end */



