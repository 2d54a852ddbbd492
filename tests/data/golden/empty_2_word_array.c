// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 15.03.2010 16:41:07



// Format:
//   16 bit values with high-byte first

const unsigned int charset[] =
{
};




