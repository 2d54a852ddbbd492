// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 01.02.2024 09:05:00



// Code part of charset 'seg14_font'
#include <stdint.h>
#define FONT_SECTION
const unsigned char seg14_font_code[] =
{
    0x41,          // 'A'
    0x27,          // '''
    0x5C,          // '\'
    0x0A,
    0xA7,          // '§'
    0x20,
    0xB0,          // '°'
    0xB4           // '´'
};
/* end */


// Data part of charset 'seg14_font'
// Format:
//   16 bit values with high-byte first
#include <stdint.h>
#define FONT_SECTION
const unsigned int seg14_font_data[] =
{
    0xEE20,          // 'A'
    0x0080,          // '''
    0x0104,          // '\'
    0xFFEC,
    0x9000,          // '§'
    0x0020,
    0x0000,          // '°'
    0x0000           // '´'
};
/* end */



