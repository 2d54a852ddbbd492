// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 15.03.2010 16:41:07



// Format:
//   code, data high-byte, data low-byte

const unsigned char charset[] =
{
    0x41, 0x04, 0x77,          // 'A'
    0x01, 0x04, 0x40 
};




