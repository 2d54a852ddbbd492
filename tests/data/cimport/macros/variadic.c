/* Variadic macros, __VA_ARGS__ and __VA_OPT__. */
#define V(...) [__VA_ARGS__]
#define W(a, ...) a(__VA_ARGS__)
/* The arguments push the numbers along: COUNT(x, y) passes x, y, 3, 2, 1, 0, and the fourth is 2. */
#define COUNT(...) COUNT_(__VA_ARGS__, 3, 2, 1, 0)
#define COUNT_(a, b, c, n, ...) n
#define OPT(a, ...) a __VA_OPT__(+ __VA_ARGS__)
/* The GNU form of ## drops the comma when no further arguments follow. */
#define GNU(fmt, ...) f(fmt, ## __VA_ARGS__)
V() V(1) V(1, 2, 3) V((a, b), c)
W(g) W(g, 1) W(g, 1, 2)
COUNT(x) COUNT(x, y) COUNT(x, y, z)
OPT(1) OPT(1, 2) OPT(1, 2, 3)
GNU("a") GNU("a", 1) GNU("a", 1, 2)
#define PASTE_OPT(X, ...) X __VA_OPT__(- X ## __VA_ARGS__) end
#define SDEF(sname, ...) S sname __VA_OPT__(= { __VA_ARGS__ })
PASTE_OPT(x) PASTE_OPT(x, y) SDEF(foo) SDEF(bar, 1, 2)
