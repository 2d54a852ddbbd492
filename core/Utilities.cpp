#include "Utilities.h"

#include "Errors.h"

#include <algorithm>
#include <array>

namespace vexil {

namespace {

    // Characters of 0x80..0x9F; the rest of the set equals Latin-1. Undefined
    // codes keep the C1 control of the same value so every code has a character.
    constexpr char16_t HighTable[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018,
        0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153,
        0x009D, 0x017E, 0x0178 };

    void AppendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // The length of the well-formed UTF-8 sequence at the start of bytes and its
    // character; 0 when the first byte starts none (overlong forms and
    // surrogates included).
    std::size_t DecodeUtf8(std::string_view bytes, char32_t& character)
    {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        const unsigned char lead = byte(0);
        if (lead < 0x80) {
            character = lead;
            return 1;
        }
        std::size_t length;
        char32_t least;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            least = 0x80;
            character = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            least = 0x800;
            character = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            least = 0x10000;
            character = lead & 0x07u;
        } else {
            return 0;
        }
        if (bytes.size() < length)
            return 0;
        for (std::size_t i = 1; i < length; ++i) {
            if ((byte(i) & 0xC0) != 0x80)
                return 0;
            character = (character << 6) | (byte(i) & 0x3Fu);
        }
        if (character < least || character > 0x10FFFF
            || (character >= 0xD800 && character <= 0xDFFF))
            return 0;
        return length;
    }

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        char32_t character;
        const std::size_t length = DecodeUtf8(bytes, character);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string MessageTextUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes)
        AppendUtf8(text, Cp1252ToUnicode(static_cast<std::uint8_t>(byte)));
    return text;
}

std::string Cp1252FromUtf8(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t character;
        std::size_t length = DecodeUtf8(utf8, character);
        if (length == 0) {
            // A byte that starts no character stands for one unknown character.
            bytes += '?';
            length = 1;
        } else if (character == U'\n') {
            if (bytes.empty() || bytes.back() != '\r')
                bytes += '\r';
            bytes += '\n';
        } else if (const auto code = UnicodeToCp1252(character)) {
            bytes += static_cast<char>(*code);
        } else {
            bytes += '?';
        }
        utf8.remove_prefix(length);
    }
    return bytes;
}

std::vector<std::optional<std::uint8_t>> Cp1252CodesOfUtf8(std::string_view utf8)
{
    std::vector<std::optional<std::uint8_t>> codes;
    while (!utf8.empty()) {
        char32_t character;
        const std::size_t length = DecodeUtf8(utf8, character);
        codes.push_back(length == 0 ? std::nullopt : UnicodeToCp1252(character));
        utf8.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return codes;
}

std::optional<std::string> FirstCharOutsideCp1252(std::string_view utf8)
{
    while (!utf8.empty()) {
        char32_t character;
        const std::size_t length = DecodeUtf8(utf8, character);
        if (length == 0)
            return std::string(utf8.substr(0, 1));
        if (!UnicodeToCp1252(character))
            return std::string(utf8.substr(0, length));
        utf8.remove_prefix(length);
    }
    return std::nullopt;
}

void IntegerParser::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        if (m_state == State::Invalid)
            return;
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
            [[fallthrough]];
        case State::Sign:
        case State::Decimal: {
            if (c < '0' || c > '9') {
                m_state = State::Invalid;
                break;
            }
            // The magnitude in 64 bits; the limit of the negative side is one more.
            const std::int64_t limit = m_negative ? 2147483648LL : 2147483647LL;
            m_magnitude = m_magnitude * 10 + (c - '0');
            m_state = m_magnitude > limit ? State::Invalid : State::Decimal;
            break;
        }
        case State::HexPrefix:
        case State::Hex:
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
        return static_cast<std::int32_t>(m_negative ? -m_magnitude : m_magnitude);
    default:
        return std::nullopt;
    }
}

std::optional<std::int32_t> TryParseInteger(std::string_view text)
{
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

std::string QuoteText(std::string_view text)
{
    // The characters to quote if the text is UTF-8; a byte that starts none
    // makes it Windows-1252, one character per byte.
    std::size_t utf8End = 0;
    std::size_t count = 0;
    bool utf8 = true;
    for (; count < QuoteCharacters && utf8End < text.size(); ++count) {
        char32_t character;
        const std::size_t length = DecodeUtf8(text.substr(utf8End), character);
        if (length == 0) {
            utf8 = false;
            break;
        }
        utf8End += length;
    }

    std::string quote = "'";
    const auto append = [&quote](char32_t character) {
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
            quote += "\\x";
            quote.append(HexPairs[character].data(), 2);
        } else {
            AppendUtf8(quote, character);
        }
    };
    bool more;
    if (utf8) {
        for (std::string_view rest = text.substr(0, utf8End); !rest.empty();) {
            char32_t character;
            rest.remove_prefix(DecodeUtf8(rest, character));
            append(character);
        }
        more = utf8End < text.size();
    } else {
        for (const char byte : text.substr(0, QuoteCharacters))
            append(Cp1252ToUnicode(static_cast<std::uint8_t>(byte)));
        more = text.size() > QuoteCharacters;
    }
    if (more)
        quote += "\xE2\x80\xA6"; // U+2026, the ellipsis
    quote += '\'';
    return quote;
}

bool IsPrintableChar(std::uint8_t code)
{
    return (code >= 33 && code <= 126) || code == 167 || code == 176 || code == 180;
}

std::string_view TrimControl(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsControlOrBlank(text[begin]))
        ++begin;
    while (end > begin && IsControlOrBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string CodeHexText(std::int32_t value)
{
    std::string text = "0x";
    AppendHex(text, static_cast<std::uint32_t>(value), 2);
    return text;
}

std::string CodeHexText4(std::int32_t value)
{
    std::string text = "0x";
    AppendHex(text, static_cast<std::uint32_t>(value), 4);
    return text;
}

std::string CodeCellText(std::uint8_t code)
{
    std::string text = CodeHexText(code);
    if (IsPrintableChar(code)) {
        text += " (";
        AppendUtf8(text, Cp1252ToUnicode(code));
        text += ')';
    }
    return text;
}

char32_t Cp1252ToUnicode(std::uint8_t code)
{
    if (code >= 0x80 && code <= 0x9F)
        return HighTable[code - 0x80];
    return code;
}

std::optional<std::uint8_t> UnicodeToCp1252(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<std::uint8_t>(character);
    for (int i = 0; i < 32; ++i) {
        if (HighTable[i] == character)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::string Cp1252CharUtf8(std::uint8_t code)
{
    std::string text;
    AppendUtf8(text, Cp1252ToUnicode(code));
    return text;
}

} // namespace vexil
