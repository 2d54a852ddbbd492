/* A font of the characters '/' to '?' for the SparkFun Qwiic Alphanumeric
   display, as its Arduino library keeps one: bit i lights segment 'A' + i. */
static const uint16_t PROGMEM alphanumeric_segs[17] = {
    // nmlkjihgfedcba
    0b10010000000000, //'/'
    0b10010000111111, //'0'
    0b00010000000110, //'1'
    0b00000101011011, //'2'
    0b00000100001111, //'3'
    0b00000101100110, //'4'
    0b00100001101001, //'5'
    0b00000101111101, //'6'
    0b01010000000001, //'7'
    0b00000101111111, //'8'
    0b00000101101111, //'9'
    0b01001000000000, //':'
    0b10001000000000, //';'
    0b00110000000000, //'<'
    0b00000101001000, //'='
    0b10000010000000, //'>'
    0b01000100000011, //'?'
};
