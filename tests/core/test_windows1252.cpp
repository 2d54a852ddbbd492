#include "Utf8.h"
#include "Windows1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace vexil;

TEST(Codes, Windows1252)
{
    // 0x80..0x9F differ from Latin-1; the undefined five stay C1 controls.
    const std::pair<int, char32_t> cases[]
        = { { 0x41, U'A' }, { 0x80, U'\u20AC' }, { 0x81, U'\u0081' }, { 0x8A, U'\u0160' },
              { 0x9F, U'\u0178' }, { 0xA7, U'\u00A7' }, { 0xFF, U'\u00FF' } };
    for (auto [code, character] : cases) {
        EXPECT_EQ(Cp1252ToUnicode(static_cast<std::uint8_t>(code)), character) << code;
        EXPECT_EQ(UnicodeToCp1252(character), code) << code;
    }
    EXPECT_EQ(UnicodeToCp1252(U'\u0080'), std::nullopt); // Latin-1 control, not in the set
    EXPECT_EQ(UnicodeToCp1252(U'\u0100'), std::nullopt);
    EXPECT_EQ(Cp1252CharUtf8(0x80), "\xE2\x82\xAC");
    EXPECT_EQ(Cp1252CharUtf8(0x41), "A");
}

TEST(Codes, Utf8TextAsWindows1252)
{
    const std::pair<std::string, std::string> cases[] = {
        { "", "" }, { "const int x;", "const int x;" },
        { "\xE2\x82\xAC 5 \xC2\xB0"
          "C",
            "\x80 5 \xB0"
            "C" }, // euro sign, degree sign
        { "a\nb\n", "a\r\nb\r\n" }, { "a\r\nb", "a\r\nb" },
        { "a\r\r\nb\rc", "a\r\r\nb\rc" }, // a lone CR is a character like others
        { "\xE4\xB8\xAD|\xF0\x9F\x98\x80", "?|?" }, // not in the set
        { "\xC3(\xFF\xC0\xAF", "?(???" }, // bytes that start no character
        { "\xED\xA0\x80", "???" }, // a surrogate is no character
        { "\xE2\x82", "??" }, // cut short at the end
    };
    for (const auto& [utf8, expected] : cases)
        EXPECT_EQ(Cp1252FromUtf8(utf8), expected) << utf8;
    // Every character of the set comes back as its code.
    for (int code = 1; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const std::string expected
            = code == '\n' ? "\r\n" : std::string(1, static_cast<char>(byte));
        EXPECT_EQ(Cp1252FromUtf8(Cp1252CharUtf8(byte)), expected) << code;
    }
}

TEST(Codes, MessageTextKeepsUtf8AndReadsAnythingElseAsWindows1252)
{
    EXPECT_TRUE(IsValidUtf8("Cannot open file \"/tmp/\xC3\xA4.sea\""));
    EXPECT_EQ(MessageTextUtf8("file \"\xC3\xA4\""), "file \"\xC3\xA4\"");
    // A line of a Windows-1252 file quoted in the message.
    EXPECT_FALSE(IsValidUtf8("'\xE4\x80' is not a valid integer value"));
    EXPECT_EQ(MessageTextUtf8("'\xE4\x80'"), "'\xC3\xA4\xE2\x82\xAC'");
    EXPECT_FALSE(IsValidUtf8("\xC0\x80")); // overlong
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // beyond U+10FFFF
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
}
