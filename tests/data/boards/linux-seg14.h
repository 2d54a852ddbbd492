/* The characters '/' to '?' in the bit order of the kernel's
 * <linux/map_to_14segment.h>: BIT_SEG14_A (0) to BIT_SEG14_M (13). */
static const __u16 seg14_digits[] = {
    0x0c00, /* /: J K */
    0x0c3f, /* 0: A B C D E F J K */
    0x0406, /* 1: B C J */
    0x00db, /* 2: A B D E G1 G2 */
    0x008f, /* 3: A B C D G2 */
    0x00e6, /* 4: B C F G1 G2 */
    0x2069, /* 5: A D F G1 M */
    0x00fd, /* 6: A C D E F G1 G2 */
    0x1401, /* 7: A J L */
    0x00ff, /* 8: A B C D E F G1 G2 */
    0x00ef, /* 9: A B C D F G1 G2 */
    0x1200, /* :: I L */
    0x0a00, /* ;: I K */
    0x2400, /* <: J M */
    0x00c8, /* =: D G1 G2 */
    0x0900, /* >: H K */
    0x1083, /* ?: A B G2 L */
};
