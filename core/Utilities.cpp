#include "Utilities.h"

#include "Errors.h"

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
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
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

std::optional<std::int32_t> TryParseInteger(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    if (i == n)
        return std::nullopt;

    bool negative = false;
    bool hex = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    } else if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        hex = true;
        ++i;
    } else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return std::nullopt;

    if (hex) {
        std::uint32_t value = 0;
        int significant = 0;
        for (; i < n; ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0)
                return std::nullopt;
            if (significant > 0 || digit != 0) {
                if (++significant > 8)
                    return std::nullopt;
            }
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        return static_cast<std::int32_t>(value);
    }

    // Accumulate the magnitude in 64 bits; the limit of the negative side is one more.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ParseInteger(std::string_view text)
{
    if (const auto value = TryParseInteger(text))
        return *value;
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    throw ConversionError(message);
}

bool IsPrintableChar(std::uint8_t code)
{
    return (code >= 33 && code <= 126) || code == 167 || code == 176 || code == 180;
}

std::string_view TrimControl(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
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
