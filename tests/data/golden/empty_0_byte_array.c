// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 15.03.2010 16:41:07



// Format:
//   data high-byte, data low-byte

const unsigned char charset[] =
{
};




