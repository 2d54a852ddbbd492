/*
 * Reads integer text one byte at a time through a small state machine, so the text may arrive in
 * pieces. The parser carries its state from one feed() to the next, and value() turns the state
 * reached into a result or nullopt. The free functions each run a fresh parser over one whole text
 * and differ in what they report: a value, whether the text could still become a number, or an
 * exception.
 */
#include "IntegerSyntax.h"

#include "Errors.h"
#include "TextForms.h"
#include "Utilities.h"

namespace vexil {

void IntegerParser::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        // Invalid is final: no later byte can leave it.
        if (m_state == State::Invalid)
            return;
        // Checked before the digits, so that "1 2" is refused rather than read as 12.
        if (m_trailing) {
            if (!IsControlOrBlank(c))
                m_state = State::Invalid;
            continue;
        }
        if (m_trimControl && IsControlOrBlank(c)) {
            if (m_state != State::Start)
                m_trailing = true;
            continue;
        }
        const int digit = HexDigitValue(c);
        switch (m_state) {
        case State::Start:
            if (c == ' ')
                break;
            if (c == '-' || c == '+') {
                m_negative = c == '-';
                m_state = State::Sign;
            } else if (c == '$' || c == 'x' || c == 'X') {
                m_state = State::HexPrefix;
            } else if (c == '0') {
                m_state = State::Zero;
            } else if (c >= '1' && c <= '9') {
                m_magnitude = c - '0';
                m_state = State::Decimal;
            } else {
                m_state = State::Invalid;
            }
            break;
        case State::Zero:
            // "0x" starts hex; a zero before decimal digits is one of them.
            if (c == 'x' || c == 'X') {
                m_state = State::HexPrefix;
                break;
            }
            // A sign goes straight to the decimal digits, so "007" is 7 but "-0x1F" is invalid.
            [[fallthrough]];
        case State::Sign:
        case State::Decimal: {
            if (c < '0' || c > '9') {
                m_state = State::Invalid;
                break;
            }
            // The magnitude in 64 bits; the limit of the negative side is one more.
            const std::int64_t limit = m_negative ? 2147483648LL : 2147483647LL;
            // Cannot overflow: the magnitude is at most 2147483648 before each step, and the limit
            // is checked after each digit.
            m_magnitude = m_magnitude * 10 + (c - '0');
            m_state = m_magnitude > limit ? State::Invalid : State::Decimal;
            break;
        }
        case State::HexPrefix:
        case State::Hex:
            // Zeros are not counted until a nonzero digit has come: "$00FF" has two significant
            // digits. With at most eight, the shift below loses no set bit.
            if (digit < 0 || ((m_significant > 0 || digit != 0) && ++m_significant > 8)) {
                m_state = State::Invalid;
                break;
            }
            m_hex = (m_hex << 4) | static_cast<std::uint32_t>(digit);
            m_state = State::Hex;
            break;
        case State::Invalid:
            break;
        }
    }
}

std::optional<std::int32_t> IntegerParser::value() const
{
    switch (m_state) {
    case State::Zero:
        return 0;
    case State::Hex:
        return static_cast<std::int32_t>(m_hex);
    case State::Decimal:
        // Negated in 64 bits, since 2147483648 has no positive 32-bit form.
        return static_cast<std::int32_t>(m_negative ? -m_magnitude : m_magnitude);
    // Here no digit has been read, as in "" or "$", or the text is invalid.
    default:
        return std::nullopt;
    }
}

std::optional<std::int32_t> TryParseInteger(std::string_view text)
{
    // Without trimControl a trailing blank spoils the number: "12 " gives nullopt.
    IntegerParser parser;
    parser.feed(text);
    return parser.value();
}

bool IsIntegerStart(std::string_view text)
{
    IntegerParser parser;
    parser.feed(text);
    return parser.viable();
}

std::int32_t ParseInteger(std::string_view text)
{
    if (const auto value = TryParseInteger(text))
        return *value;
    ThrowConversionError(text);
}

void ThrowConversionError(std::string_view text)
{
    throw ConversionError(QuoteText(text) + " is not a valid integer value");
}

} // namespace vexil
