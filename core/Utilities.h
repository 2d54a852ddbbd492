#pragma once

// Character codes: the one integer text syntax, the printable test, the text
// forms of codes, and the Windows-1252 table between codes and characters.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

// Value of a byte as a hex digit, -1 for any other byte. A table, because
// reading large charset files spends much of its time here.
inline constexpr std::array<std::int8_t, 256> HexDigitValues = [] {
    std::array<std::int8_t, 256> values {};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
        values[static_cast<std::size_t>(c - 'A' + 'a')] = static_cast<std::int8_t>(c - 'A' + 10);
    }
    return values;
}();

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

inline int HexDigitValue(char c)
{
    return HexDigitValues[static_cast<unsigned char>(c)];
}

// Integer text syntax: leading spaces; then either a sign followed by decimal
// digits, or a hex prefix ("$", "x", "X", "0x", "0X") followed by hex digits, or
// decimal digits alone. Nothing may follow the digits. Decimal must fit a signed
// 32-bit value; hex may have any number of leading zeros and up to eight
// significant digits and is read as the 32-bit pattern (0xFFFFFFFF is -1).
//
// The one reader of that syntax, fed the text in pieces of any size, so that a
// number of any length is read with constant memory.
class IntegerParser {
public:
    // With trimControl, codes 0..32 on both sides of the number are passed over,
    // as TrimControl removes them; without, only leading blanks are.
    explicit IntegerParser(bool trimControl = false)
        : m_trimControl(trimControl)
    {
    }
    void feed(std::string_view bytes);
    // The value of all the bytes fed so far; nullopt when they are no number.
    std::optional<std::int32_t> value() const;
    // False once the bytes fed so far can no longer begin a number, whatever follows.
    bool viable() const { return m_state != State::Invalid; }

private:
    enum class State : std::uint8_t { Start, Sign, Zero, HexPrefix, Hex, Decimal, Invalid };

    State m_state = State::Start;
    bool m_trimControl;
    bool m_negative = false;
    // Codes 0..32 came after the number; anything else after them spoils it.
    bool m_trailing = false;
    int m_significant = 0;
    std::uint32_t m_hex = 0;
    std::int64_t m_magnitude = 0;
};

std::optional<std::int32_t> TryParseInteger(std::string_view text);

// True when the text is a number of the integer text syntax or the start of one
// ("", "-", "$", "0x"), so that a field can take it while it is typed.
bool IsIntegerStart(std::string_view text);

// As TryParseInteger; an invalid text throws ConversionError
// "'TEXT' is not a valid integer value" with the text as passed, quoted by QuoteText.
std::int32_t ParseInteger(std::string_view text);

// Throws the ConversionError of a text that is not an integer.
[[noreturn]] void ThrowConversionError(std::string_view text);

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

// True for 33..126 and for 167, 176 and 180 (the section sign, the degree sign
// and the acute accent).
bool IsPrintableChar(std::uint8_t code);

// Codes 0..32, which fields of the files may have around their text.
inline bool IsControlOrBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Removes characters with codes 0..32 at both ends.
std::string_view TrimControl(std::string_view text);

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

// The Windows-1252 character of a code, as a Unicode code point. The five codes
// that the set leaves undefined map to the C1 controls of the same value.
char32_t Cp1252ToUnicode(std::uint8_t code);
// The code of a Unicode character in Windows-1252, if the set has it.
std::optional<std::uint8_t> UnicodeToCp1252(char32_t character);
// The UTF-8 text of one code's character.
std::string Cp1252CharUtf8(std::uint8_t code);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
// The text of an error message in UTF-8. Messages name files in the system's
// encoding (UTF-8) and may quote lines of a file in Windows-1252: valid UTF-8
// stays as it is, anything else is read as Windows-1252, so no byte is lost.
std::string MessageTextUtf8(std::string_view bytes);
// UTF-8 text as Windows-1252 bytes, as a code text of an export: every line
// break (LF or CR LF) becomes CR LF, and a character that the set lacks, or a
// byte that starts no UTF-8 character, becomes '?'.
std::string Cp1252FromUtf8(std::string_view utf8);
// Each character of UTF-8 text as its Windows-1252 code: nullopt for a
// character that the set lacks and for each byte that starts no character.
std::vector<std::optional<std::uint8_t>> Cp1252CodesOfUtf8(std::string_view utf8);
// The first character of UTF-8 text that Cp1252FromUtf8 would make a '?' of,
// as it stands in the text (a byte that starts no UTF-8 character alone);
// nullopt when the whole text has a place in Windows-1252.
std::optional<std::string> FirstCharOutsideCp1252(std::string_view utf8);

} // namespace vexil
