// Fuzz target for the integer text syntax. Besides running the parser under the
// sanitizers it checks properties that any valid or invalid text must keep.

#include "Errors.h"
#include "FuzzCheck.h"
#include "Utilities.h"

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

    // Both entry points agree: same value, or a conversion error quoting the text.
    try {
        const std::int32_t value = vexil::ParseInteger(text);
        Check(tried && *tried == value, "ParseInteger accepts what TryParseInteger refuses");
    } catch (const vexil::ConversionError& error) {
        Check(!tried, "ParseInteger refuses what TryParseInteger accepts");
        // what() is a C string, so a NUL byte in the text ends the message there.
        const std::string expected = "'" + std::string(text) + "' is not a valid integer value";
        Check(expected.compare(0, expected.find('\0'), error.what()) == 0,
            "conversion error does not quote the text");
    }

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
