/*
 * Maps Windows-1252 codes to Unicode and back through one table for 0x80..0x9F, the other codes
 * being equal in both. The text conversions build on that pair and on the UTF-8 decoder. They walk
 * the text character by character and step over a byte that starts none, except for the search,
 * which returns at it.
 */
#include "Windows1252.h"

#include "Utf8.h"
#include "Utilities.h"

#include <algorithm>

namespace vexil {

namespace {

    // Characters of 0x80..0x9F; the rest of the set equals Latin-1. Undefined
    // codes keep the C1 control of the same value so every code has a character.
    constexpr char16_t HighTable[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018,
        0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153,
        0x009D, 0x017E, 0x0178 };

} // namespace

char32_t Cp1252ToUnicode(std::uint8_t code)
{
    if (code >= 0x80 && code <= 0x9F)
        return HighTable[code - 0x80];
    return code;
}

std::optional<std::uint8_t> UnicodeToCp1252(char32_t character)
{
    // Characters 0x80..0x9F are left to the table search: 0x81 is found there, but 0x80 is not, as
    // code 0x80 stands for 0x20AC.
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

std::string MessageTextUtf8(std::string_view bytes)
{
    // Decided for the text as a whole: one malformed byte makes every byte count as Windows-1252.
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
        } else if (const auto code = UnicodeToCp1252(character)) {
            // The CR is added only where the text has none before the LF, so an existing CR LF is
            // not doubled.
            AppendWithCrLf(bytes, static_cast<char>(*code));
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
        // The result has one entry per character or stray byte, so positions count characters, not
        // bytes: 0x41 followed by 0x20AC gives two entries, 0x41 and 0x80.
        codes.push_back(length == 0 ? std::nullopt : UnicodeToCp1252(character));
        // A stray byte has length 0; without the minimum of 1 the loop would never end.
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

} // namespace vexil
