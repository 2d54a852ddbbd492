// Fuzz target for the integer text syntax. Besides running the parser under the
// sanitizers it checks properties that any valid or invalid text must keep.

#include "Errors.h"
#include "FuzzCheck.h"
#include "Utilities.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> tried = vexil::TryParseInteger(text);

    // Both entry points agree: same value, or a conversion error quoting the text:
    // bounded, valid UTF-8, without raw control characters, and a short printable
    // text exactly.
    try {
        const std::int32_t value = vexil::ParseInteger(text);
        Check(tried && *tried == value, "ParseInteger accepts what TryParseInteger refuses");
    } catch (const vexil::ConversionError& error) {
        Check(!tried, "ParseInteger refuses what TryParseInteger accepts");
        const std::string message = error.what();
        const std::string_view suffix = " is not a valid integer value";
        Check(message.size() <= 2 + 4 * vexil::QuoteCharacters + 3 + suffix.size(),
            "conversion error quotes too much");
        Check(vexil::IsValidUtf8(message), "conversion error is no UTF-8");
        Check(std::none_of(message.begin(), message.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
            "conversion error holds a control character");
        if (text.size() <= vexil::QuoteCharacters
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            Check(message == "'" + std::string(text) + "'" + std::string(suffix),
                "conversion error does not quote the text");
    }

    // Fed in pieces, with codes 0..32 around it, a field reads as the trimmed text.
    vexil::IntegerParser pieces(true);
    const std::size_t piece = 1 + size % 7;
    pieces.feed("\t\0 ");
    for (std::size_t at = 0; at < size; at += piece)
        pieces.feed(text.substr(at, piece));
    pieces.feed("\r ");
    Check(pieces.value() == vexil::TryParseInteger(vexil::TrimControl(text)),
        "reading in pieces gives another value");

    // Leading blanks are skipped; a trailing blank always makes the text invalid.
    // Built step by step: GCC 12 warns falsely about the concatenation at -O3.
    std::string padded(" ");
    padded += text;
    Check(vexil::TryParseInteger(padded) == tried, "leading blank changes result");
    padded.erase(0, 1);
    padded += ' ';
    Check(!vexil::TryParseInteger(padded), "trailing blank accepted");

    if (!tried)
        return 0;
    const std::int32_t value = *tried;

    // Round trip through the text forms the program writes.
    Check(vexil::TryParseInteger(vexil::CodeHexText(value)) == value, "0x%.2X form reads back");
    Check(vexil::TryParseInteger(vexil::CodeHexText4(value)) == value, "0x%.4X form reads back");
    Check(vexil::TryParseInteger(std::to_string(value)) == value, "decimal form reads back");
    std::string dollar = "$";
    vexil::AppendHex(dollar, static_cast<std::uint32_t>(value), 8);
    Check(vexil::TryParseInteger(dollar) == value, "$%.8X form reads back");
    return 0;
}
