// Conditionals with #elif, defined, arithmetic.
#define BOARD 3
#define FEATURE
#if BOARD == 1
// Dropped, since BOARD is 3. A chain keeps just its first true group, here board_three: FEATURE
// has an empty body but still counts as defined, and the #else group is then skipped without a
// test of its own.
board_one
#elif BOARD == 2
board_two
#elif BOARD == 3 && defined FEATURE
board_three
#else
board_other
#endif
#ifdef FEATURE
feature
#endif
#ifndef MISSING
no_missing
#endif
#if defined(MISSING) || !defined FEATURE
wrong
#elif (BOARD << 2) == 12 && -1 < 0 && (0u - 1) > 0 && 10 / 3 == 3 && 10 % 3 == 1
arithmetic
#endif
#if UNDEFINED_NAME
wrong
#elif UNDEFINED_NAME + 1
zero_for_names
#endif
#if 0
#if 1
nested_in_skipped
#else
also_skipped
#endif
#error not this
#elif 1 ? 0 : 1
wrong
#elif (2 || 1 / 0) && !(0 && 1 / 0)
short_circuit
#endif
#if 'A' == 65 && '\n' == 10 && 0x10 == 16 && 010 == 8
characters
#endif
#define CHECK(x) ((x) > 2)
#if CHECK(BOARD) && BOARD
function_in_if
#endif
#undef FEATURE
#ifdef FEATURE
wrong
#else
undefined_now
#endif
#if 1
# if 0
# elif 1
deep_elif
# endif
#endif
