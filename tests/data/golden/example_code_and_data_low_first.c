// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 15.03.2010 16:41:07



// Code part of charset 'charset'

const unsigned char charset_code[] =
{
    0x41,          // 'A'
    0x01 
};



// Data part of charset 'charset'
// Format:
//   16 bit values with low-byte first

const unsigned int charset_data[] =
{
    0x7704,          // 'A'
    0x4004 
};




