/* A macro is not expanded inside itself. */
#define X X + 1
#define Y Z
#define Z Y
#define F(a) F(a) + a
#define G(a) a
#define H G(H)
#define LIST LIST, 1
#define f(a) a*g
#define g(a) f(a)
X Y Z F(2) G(G)(3) H LIST
G(X) G(F(1)) F(F(1))
#define foo foo
foo G(foo)
#define AA BB
#define BB AA CC
#define CC AA
AA BB CC
#define REC(x) x REC
REC(1)(2)(3)
