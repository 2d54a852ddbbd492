// ---------------------------------
// Exported charset from "Vexilpad"
// ---------------------------------
// 15.03.2010 16:41:07



// Code part of charset 'charset'

const unsigned char charset_code[] =
{
};



// Data part of charset 'charset'
// Format:
//   16 bit values with high-byte first

const unsigned int charset_data[] =
{
};




