/* A driver's conversion map in the style of a kernel header: one row per
 * character, its segments as flags a b c d e f g1 g2 h j k l m n. */
#define SEG_BIT(n) (1u << (n))
#define _SEG14(sym, a, b, c, d, e, f, g1, g2, h, j, k, l, m, n)                          \
    ((a) * SEG_BIT(0) | (b) * SEG_BIT(1) | (c) * SEG_BIT(2) | (d) * SEG_BIT(3)           \
        | (e) * SEG_BIT(4) | (f) * SEG_BIT(5) | (g1) * SEG_BIT(6) | (g2) * SEG_BIT(7)    \
        | (h) * SEG_BIT(8) | (j) * SEG_BIT(9) | (k) * SEG_BIT(10) | (l) * SEG_BIT(11)    \
        | (m) * SEG_BIT(12) | (n) * SEG_BIT(13))

struct seg14_map {
    unsigned short table[4];
};

#define SEG14_MAP(_name, _rows) struct seg14_map _name = { .table = { _rows } }

#define DIGITS_0_3                                                                      \
    _SEG14('0', 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0),                              \
        _SEG14('1', 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0),                          \
        _SEG14('2', 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0),                          \
        _SEG14('3', 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)

static SEG14_MAP(digits_map, DIGITS_0_3);
