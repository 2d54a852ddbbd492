/* A firmware-like program: puts a text on a row of 14-segment digits. On the
   host it prints the segment word each digit is given. */
#include "font.h"

#include <stdio.h>

/* The segment word of a character; 0, every segment dark, when the font has
   no entry for it. */
static unsigned int segments_of(char character)
{
    unsigned int i;
    for (i = 0; i < font14_count; ++i) {
        const unsigned char *entry = &font14[3 * i];
        if (FONT_BYTE(entry) == (unsigned char)character)
            return (unsigned int)FONT_BYTE(entry + 1) << 8 | FONT_BYTE(entry + 2);
    }
    return 0;
}

int main(void)
{
    const char *text = "VEXILPAD 14";
    const char *digit;
    printf("%u characters in the font\n", font14_count);
    for (digit = text; *digit != '\0'; ++digit)
        printf("'%c' 0x%04X\n", *digit, segments_of(*digit));
    return 0;
}
