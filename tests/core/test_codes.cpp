#include "Errors.h"
#include "Utilities.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexil;

TEST(Codes, PrintableTest)
{
    // Takes the codes on both sides of each change, so a range that is off by one fails: 32 and
    // 33, 126 and 127, and the neighbours of the single codes 167, 176 and 180.
    const std::pair<int, bool> cases[] = { { 0, false }, { 32, false }, { 33, true }, { 65, true },
        { 126, true }, { 127, false }, { 128, false }, { 166, false }, { 167, true },
        { 168, false }, { 175, false }, { 176, true }, { 177, false }, { 179, false },
        { 180, true }, { 181, false }, { 255, false } };
    for (auto [code, printable] : cases)
        EXPECT_EQ(IsPrintableChar(static_cast<std::uint8_t>(code)), printable) << code;

    // Counts over all 256 codes, which catches a stray printable code that the list above does not
    // name: 94 codes from 33 to 126, and the three single ones.
    int count = 0;
    for (int code = 0; code < 256; ++code)
        count += IsPrintableChar(static_cast<std::uint8_t>(code));
    EXPECT_EQ(count, 94 + 3);

    // Callers pass the low 8 bits of wider values: 321 and -191 are both 0x41.
    EXPECT_TRUE(IsPrintableChar(static_cast<std::uint8_t>(321)));
    EXPECT_TRUE(IsPrintableChar(static_cast<std::uint8_t>(-191)));
}

TEST(Codes, TrimControlRemovesCodesUpToBlank)
{
    // Blanks and all codes below them go from both ends, in any mix. Those inside stay, and so
    // does \x7F, which lies above the blank.
    EXPECT_EQ(TrimControl(" \t\x01 0x41 \r\x1F"), "0x41");
    EXPECT_EQ(TrimControl("a b"), "a b");
    EXPECT_EQ(TrimControl(" \t "), "");
    EXPECT_EQ(TrimControl("\x7F"), "\x7F");
}

TEST(Codes, AsciiCaseChangesLettersOnly)
{
    const std::string all = [] {
        std::string bytes;
        for (int code = 0; code < 256; ++code)
            bytes += static_cast<char>(code);
        return bytes;
    }();
    for (const char c : all) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        EXPECT_EQ(AsciiUpper(c), lower ? c - 32 : c) << int(c);
        EXPECT_EQ(AsciiLower(c), upper ? c + 32 : c) << int(c);
    }
}

// Code texts come with LF or CR LF line breaks and go out with CR LF.
TEST(Codes, AppendWithCrLfMakesEveryLineBreakCrLf)
{
    const std::pair<std::string, std::string> cases[] = {
        { "", "" }, { "a\nb", "a\r\nb" }, { "a\r\nb", "a\r\nb" }, { "\n\n", "\r\n\r\n" },
        { "a\r\r\n", "a\r\r\n" }, { "a\rb", "a\rb" }, // a lone CR stays a character
    };
    for (const auto& [text, expected] : cases) {
        std::string out;
        for (const char c : text)
            AppendWithCrLf(out, c);
        EXPECT_EQ(out, expected) << testing::PrintToString(text);
    }
    // What stands before counts: a CR at the end of the text before joins the LF.
    std::string out = "x\r";
    AppendWithCrLf(out, '\n');
    EXPECT_EQ(out, "x\r\n");
}

TEST(Errors, UserMessageAddsAFullStopAfterLettersOnly)
{
    // The last character decides. One that sorts after the full stop, such as a letter or the
    // digit 5, gets a full stop added; a full stop itself and the characters before it, such as
    // the exclamation mark, do not. An empty message stays empty.
    EXPECT_EQ(
        UserMessage("'zz' is not a valid integer value"), "'zz' is not a valid integer value.");
    EXPECT_EQ(UserMessage("Wrong file format"), "Wrong file format.");
    EXPECT_EQ(UserMessage("Unknown segment 'x'"), "Unknown segment 'x'"); // ' sorts before .
    EXPECT_EQ(UserMessage("Done."), "Done.");
    EXPECT_EQ(UserMessage("Disk full!"), "Disk full!");
    EXPECT_EQ(UserMessage("Error 5"), "Error 5.");
    EXPECT_EQ(UserMessage("Cannot write (error 5)"), "Cannot write (error 5)"); // ) sorts before .
    EXPECT_EQ(UserMessage(""), "");
}

// The editor shows a message of the command line as a sentence of its own.
TEST(Errors, SentenceStartRaisesAnAsciiLowerCaseFirstLetterOnly)
{
    EXPECT_EQ(SentenceStart("the array name '2x' is not a C identifier"),
        "The array name '2x' is not a C identifier");
    // Only the first byte is looked at: a quote has no upper case, and the letters behind it are
    // left alone.
    EXPECT_EQ(
        SentenceStart("'zz' is not a valid integer value"), "'zz' is not a valid integer value");
    EXPECT_EQ(SentenceStart("\xE9t\xE9"), "\xE9t\xE9"); // no case rules for other bytes
    EXPECT_EQ(SentenceStart(""), "");
}
