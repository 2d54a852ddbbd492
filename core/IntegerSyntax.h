#pragma once

// The integer text syntax: the one reader of every number the system takes
// from text, and the hex digit values it reads.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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

} // namespace vexil
