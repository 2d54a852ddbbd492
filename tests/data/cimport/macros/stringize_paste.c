// '#' and '##'.
#define STR(x) #x
// The extra step expands the argument first: XSTR(VALUE) gives "0x3F", while STR(VALUE) would give
// "VALUE".
#define XSTR(x) STR(x)
#define VALUE 0x3F
#define CAT(a, b) a ## b
// Likewise XCAT(VALUE, u) gives 0x3Fu, but CAT(VALUE, VALUE) pastes the names into VALUEVALUE.
#define XCAT(a, b) CAT(a, b)
#define SEG_A 1
#define SEG_B 2
#define SEG(n) SEG_ ## n
#define THREE(a, b, c) a ## b ## c
STR(hello) STR( a  +  b ) STR("q\"x") STR('\n') STR() XSTR(VALUE)
STR(  leading and trailing  ) STR(a
  b)
CAT(SEG_, A) XCAT(SEG_, B) SEG(A) | SEG(B)
CAT(1, 2) CAT(0x, 1F) CAT(, x) CAT(y, ) CAT(,)
THREE(a, b, c) THREE(, , c) THREE(a, , ) THREE(1, 2, 3)
CAT(<, <) CAT(&, &) CAT(-, >) CAT(#, #)
CAT(VALUE, VALUE) XCAT(VALUE, u)
#define HASH_HASH # ## #
#define MKSTR(x) STR(x)
#define IN_STR(x) MKSTR(x)
IN_STR(HASH_HASH)
