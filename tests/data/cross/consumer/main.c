/* Prints "0xCC 0xWWWW", code and segment word, for every entry of the font,
   as vexilpad-cli list gives them, then ends the simulation. */
#include "display.h"

#ifdef __AVR__
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>

#define CODE(i) pgm_read_byte(&font14_code[i])
#define WORD(i) pgm_read_word(&font14_data[i])

/* simavr prints what the first UART sends, a line at a time. */
static void start(void)
{
    UCSR0B = 1 << TXEN0;
}
static void put(char c)
{
    loop_until_bit_is_set(UCSR0A, UDRE0);
    UDR0 = c;
}
/* Sleeping with interrupts off ends simavr's run. */
static void stop(void)
{
    loop_until_bit_is_set(UCSR0A, TXC0);
    cli();
    sleep_cpu();
}
#else
#include <stdio.h>

#define CODE(i) font14_code[i]
#define WORD(i) font14_data[i]

/* Through semihosting, to QEMU's standard output. */
static void start(void)
{
}
static void put(char c)
{
    putchar(c);
}
static void stop(void)
{
}
#endif

static void put_hex(unsigned int value, int digits)
{
    put('0');
    put('x');
    while (digits-- > 0)
        put("0123456789ABCDEF"[value >> (4 * digits) & 0xFu]);
}

int main(void)
{
    unsigned int i;
    start();
    for (i = 0; i < FONT14_COUNT; ++i) {
        put_hex(CODE(i), 2);
        put(' ');
        put_hex(WORD(i), 4);
        put('\n');
    }
    stop();
    return 0;
}
