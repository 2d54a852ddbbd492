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
//   16 bit values with low-byte first
#include <stdint.h>
#define FONT_SECTION
const unsigned int seg14_font_data[] =
{
    0x20EE,          // 'A'
    0x8000,          // '''
    0x0401,          // '\'
    0xECFF,
    0x0090,          // '§'
    0x2000,
    0x0000,          // '°'
    0x0000           // '´'
};
/* end */



