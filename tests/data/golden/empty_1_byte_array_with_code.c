// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 15.03.2010 16:41:07



// Format:
//   code, data high-byte, data low-byte

const unsigned char charset[] =
{
};




