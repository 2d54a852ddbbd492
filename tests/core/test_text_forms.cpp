/*
 * Checks how arbitrary input bytes are quoted in messages and how character codes are written as
 * hexadecimal text. One table of inputs and expected quotes drives three checks: the quote itself,
 * the quote made from just the first QuoteSourceBytes bytes, and the error text ParseInteger
 * builds around it. Each input in the table must therefore also fail to parse as an integer. The
 * code forms are checked with single values, mostly at the edges of their padding and of the
 * printable characters.
 */
#include "Errors.h"
#include "IntegerSyntax.h"
#include "TextForms.h"
#include "Utf8.h"
#include "Windows1252.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexil;

namespace {

struct QuoteCase {
    const char* name;
    std::string text;
    std::string quote; // UTF-8
};

const std::string Ellipsis = "\xE2\x80\xA6";

// The limit is forty characters: forty stay whole, the forty-first is replaced by the ellipsis. An
// escape such as \x1F stands for one input character. The NUL case passes its length, 5, because a
// plain literal would end at the NUL.
const QuoteCase QuoteCases[] = {
    { "empty", "", "''" },
    { "short ASCII as it is", "12h", "'12h'" },
    { "NUL inside",
        std::string("0x4\0"
                    "1",
            5),
        "'0x4\\x001'" },
    { "control characters", "\t\x1F|\x7F\r\n", "'\\x09\\x1F|\\x7F\\x0D\\x0A'" },
    { "forty characters in full", std::string(40, '7'), "'" + std::string(40, '7') + "'" },
    { "forty-one cut", std::string(41, '7'), "'" + std::string(40, '7') + Ellipsis + "'" },
    { "a megabyte cut", std::string(1 << 20, '9'), "'" + std::string(40, '9') + Ellipsis + "'" },
    { "Windows-1252", "\xB0\xE4\x80", "'\xC2\xB0\xC3\xA4\xE2\x82\xAC'" },
    { "Windows-1252 undefined code is a C1 control", "a\x81", "'a\\x81'" },
    { "Windows-1252 counted in bytes", std::string(41, '\xE4'),
        "'" +
            [] {
                // Forty characters of two bytes each: the quote holds 80 bytes between its marks,
                // yet counts as forty.
                std::string a;
                for (int i = 0; i < 40; ++i)
                    a += "\xC3\xA4";
                return a;
            }()
            + Ellipsis + "'" },
    { "UTF-8 stays", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
        "'\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80'" },
    { "UTF-8 C1 control", "\xC2\x85", "'\\x85'" },
    { "UTF-8 counted in characters, never cut inside one",
        std::string(39, 'a') + "\xE2\x82\xAC\xE2\x82\xAC",
        "'" + std::string(39, 'a') + "\xE2\x82\xAC" + Ellipsis + "'" },
    { "decided on the part quoted", std::string(40, 'a') + "\xE4",
        "'" + std::string(40, 'a') + Ellipsis + "'" },
    { "UTF-8 cut short is Windows-1252", "a\xE2\x82", "'a\xC3\xA2\xE2\x80\x9A'" },
};

} // namespace

TEST(Quote, BoundedValidUtf8WithEscapes)
{
    for (const QuoteCase& c : QuoteCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuoteText(c.text), c.quote);
        EXPECT_TRUE(IsValidUtf8(c.quote));
        // Readers of long fields keep only the beginning that the quote needs.
        EXPECT_EQ(QuoteText(std::string_view(c.text).substr(0, QuoteSourceBytes)), c.quote);
        try {
            ParseInteger(c.text);
            // Reached only when ParseInteger returns, so a case that parses is reported rather
            // than passed over.
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), c.quote + " is not a valid integer value");
            // The message is already valid UTF-8, so the conversion must leave it alone and not
            // encode it twice.
            EXPECT_EQ(MessageTextUtf8(e.what()), e.what());
        }
    }
}

TEST(Codes, TextForms)
{
    EXPECT_EQ(CodeHexText(65), "0x41");
    EXPECT_EQ(CodeHexText(5), "0x05");
    EXPECT_EQ(CodeHexText(321), "0x141");
    // A negative code is shown as its 32-bit two's complement pattern.
    EXPECT_EQ(CodeHexText(-1), "0xFFFFFFFF");
    EXPECT_EQ(CodeHexText4(65), "0x0041");
    // The width is a minimum: five digits are kept whole, not cut to four.
    EXPECT_EQ(CodeHexText4(0x12345), "0x12345");

    EXPECT_EQ(CodeCellText(0x41), "0x41 (A)");
    // Control codes and the space get no character in brackets.
    EXPECT_EQ(CodeCellText(0x0A), "0x0A");
    EXPECT_EQ(CodeCellText(0x20), "0x20");
    EXPECT_EQ(CodeCellText(0xA7), "0xA7 (\xC2\xA7)");
    EXPECT_EQ(CodeCellText(0xB4), "0xB4 (\xC2\xB4)");

    std::string out = "x";
    AppendHex(out, 0xABC, 4);
    AppendHex(out, 0xFFFFFFFFu, 2);
    EXPECT_EQ(out, "x0ABCFFFFFFFF");
}
