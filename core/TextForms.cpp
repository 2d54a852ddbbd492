/*
 * Turns codes, lists and outside text into the strings that the grid and the messages show. The
 * hex forms differ only in the least digit count they give AppendHex. Quoting works in two passes:
 * the first finds how much of the text is shown and settles its encoding, the second writes those
 * characters with the controls escaped.
 */
#include "TextForms.h"

#include "Utf8.h"
#include "Utilities.h"
#include "Windows1252.h"

namespace vexil {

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
        text += Cp1252CharUtf8(code);
        text += ')';
    }
    return text;
}

std::string ListText(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A single item gets no separator, and an empty list gives an empty text.
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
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
        // One bad byte among the characters quoted switches the whole quote to Windows-1252,
        // restarting from the first byte.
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
            // The character is at most 0x9F here, so it stays inside the 256 entries: 0x0A is
            // written as \x0A.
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
        // One byte is one character here, so 41 bytes already need the ellipsis.
        more = text.size() > QuoteCharacters;
    }
    if (more)
        quote += "\xE2\x80\xA6"; // U+2026, the ellipsis
    quote += '\'';
    return quote;
}

} // namespace vexil
