/* Function-like macros: arguments, nesting, rescanning. */
#define ADD(a, b) ((a) + (b))
#define MUL(a, b) ((a) * (b))
#define SQUARE(x) MUL(x, x)
#define ID(x) x
#define EMPTY()
#define TWO_EMPTY(a, b) [a|b]
#define APPLY(f, x) f(x)
#define CALL ADD
#define LATER ADD (1,
ADD(1, 2) MUL(ADD(1, 2), 3) SQUARE(ADD(4, 5))
ID(ID(ID(7))) ID((1, 2)) ID(ADD)(8, 9)
EMPTY() x EMPTY
TWO_EMPTY(,) TWO_EMPTY( , z ) TWO_EMPTY((a,b),(c))
APPLY(SQUARE, 3) APPLY(ID, ADD)(1, 1)
CALL(5, 6) CALL (7,
  8)
ADD
(10, 11)
ID(
#define INSIDE 42
INSIDE)
#define F(x) x + G
#define G(y) y * 2
F(1)(3)
LATER 2)
