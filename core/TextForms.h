#pragma once

// The text forms of codes and numbers: upper-case hex, the code field's and
// the grid's forms of a code, and the quote of a text and the form of a list in
// a message.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

// The upper-case hex digits, the one table that every writer of hex uses.
inline constexpr std::string_view HexDigits = "0123456789ABCDEF";

// The two upper-case hex digits of every byte value, for writers that put a
// number together by copying rather than by dividing.
inline constexpr std::array<std::array<char, 2>, 256> HexPairs = [] {
    std::array<std::array<char, 2>, 256> pairs {};
    for (std::size_t value = 0; value < pairs.size(); ++value)
        pairs[value] = { HexDigits[value >> 4], HexDigits[value & 0xF] };
    return pairs;
}();

// Appends value, read as unsigned 32-bit, as upper-case hex with at least
// minDigits digits: printf's "%.<minDigits>X".
// Inline: writers call it for every number of large files.
inline void AppendHex(std::string& out, std::uint32_t value, int minDigits)
{
    // Filled from the end and appended at once: one append per number, not per digit.
    char buffer[8];
    int start = 8;
    do {
        buffer[--start] = HexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int count = 8 - start; count < minDigits; ++count)
        out += '0';
    out.append(buffer + start, static_cast<std::size_t>(8 - start));
}

// "0x%.2X" of the full value: 65 gives "0x41", 321 "0x141", -1 "0xFFFFFFFF".
std::string CodeHexText(std::int32_t value);
// "0x%.4X", used when a grid row fills the code field: 65 gives "0x0041".
std::string CodeHexText4(std::int32_t value);
// Grid Code column, UTF-8: "0x41 (A)" for a printable code, "0x0A" otherwise.
std::string CodeCellText(std::uint8_t code);

// A list in a message: "a", "a and b", "a, b and c".
std::string ListText(const std::vector<std::string>& items);

// How many characters of a text a quote shows at most.
inline constexpr std::size_t QuoteCharacters = 40;
// How many leading bytes of a text its quote depends on: the quote of these is
// the quote of the whole text, so a reader of long fields keeps no more.
inline constexpr std::size_t QuoteSourceBytes = 4 * QuoteCharacters + 1;

// Text from outside (a file, the user) as an error message quotes it, in single
// quotes and as UTF-8: valid UTF-8 stays, anything else is read as
// Windows-1252, decided on the part quoted. At most QuoteCharacters characters, then "…" (U+2026)
// when there are more; control characters (below 0x20, 0x7F and 0x80..0x9F) appear as \xNN.
std::string QuoteText(std::string_view text);

} // namespace vexil
