#include "Errors.h"
#include "Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>

using namespace vexil;

namespace {

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value; // nullopt: invalid
};

const IntegerCase IntegerCases[] = {
    { "65", 65 },
    { "  65", 65 },
    { "65 ", std::nullopt },
    { "\t65", std::nullopt },
    { "$41", 65 },
    { "0x41", 65 },
    { "0X41", 65 },
    { "x41", 65 },
    { "X41", 65 },
    { "$0041", 65 },
    { "  0x41", 65 },
    { "0xff", 255 },
    { "$Ff", 255 },
    { "0x141", 321 },
    { "0", 0 },
    { "007", 7 },
    { "00x10", std::nullopt },
    { "-5", -5 },
    { "+5", 5 },
    { "-0", 0 },
    { "-$5", std::nullopt },
    { "-0x5", std::nullopt },
    { "- 5", std::nullopt },
    { "+-5", std::nullopt },
    { "--5", std::nullopt },
    { "$-5", std::nullopt },
    { "", std::nullopt },
    { "   ", std::nullopt },
    { "-", std::nullopt },
    { "+", std::nullopt },
    { "$", std::nullopt },
    { "0x", std::nullopt },
    { "x", std::nullopt },
    { "$ 1", std::nullopt },
    { "1.0", std::nullopt },
    { "12h", std::nullopt },
    { "zz", std::nullopt },
    { "0xG1", std::nullopt },
    { "6 5", std::nullopt },
    { std::string("6\0"
                  "5",
          3),
        std::nullopt },
    { "2147483647", 2147483647 },
    { "2147483648", std::nullopt },
    { "99999999999999999999", std::nullopt },
    { "-2147483648", INT32_MIN },
    { "-2147483649", std::nullopt },
    { "0002147483647", 2147483647 },
    { "$FFFFFFFF", -1 },
    { "0x80000000", INT32_MIN },
    { "0x7FFFFFFF", INT32_MAX },
    { "$000000001", 1 },
    { "$100000000", std::nullopt },
    { "0x000000000000FFFFFFFF", -1 },
};

} // namespace

TEST(IntegerSyntax, TryParseInteger)
{
    for (const IntegerCase& c : IntegerCases) {
        EXPECT_EQ(TryParseInteger(c.text), c.value) << "text '" << c.text << "'";
    }
}

// What a field may hold while a number is typed into it: every number, and
// every text that more characters can still make one.
TEST(IntegerSyntax, IsIntegerStartTakesEveryBeginningOfANumber)
{
    for (const IntegerCase& c : IntegerCases) {
        if (c.value) {
            EXPECT_TRUE(IsIntegerStart(c.text)) << "text '" << c.text << "'";
        }
    }
    const struct {
        const char* text;
        bool start;
    } cases[] = { { "", true }, { "  ", true }, { "-", true }, { "+", true }, { "$", true },
        { "x", true }, { "0", true }, { "0x", true }, { " 0X", true }, { "0x0", true },
        { "$00000000000F", true }, { "-$", false }, { "0xG", false }, { "1x", false },
        { "00x", false }, { "15 ", false }, { "$123456789", false }, { "2147483648", false },
        { "--", false }, { "q", false } };
    for (const auto& c : cases)
        EXPECT_EQ(IsIntegerStart(c.text), c.start) << "text '" << c.text << "'";
}

TEST(IntegerSyntax, ParseIntegerAgreesAndQuotesTheTextAsPassed)
{
    for (const IntegerCase& c : IntegerCases) {
        if (c.value) {
            EXPECT_EQ(ParseInteger(c.text), *c.value) << "text '" << c.text << "'";
            continue;
        }
        if (std::any_of(c.text.begin(), c.text.end(), [](char b) { return b < ' '; })) {
            // Quoted with escapes, see QuoteCases.
            EXPECT_THROW(ParseInteger(c.text), ConversionError);
            continue;
        }
        try {
            ParseInteger(c.text);
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid integer value");
        }
    }
}

TEST(IntegerSyntax, PiecesOfAnySizeReadAsTheWholeText)
{
    for (const IntegerCase& c : IntegerCases) {
        for (std::size_t piece = 1; piece <= c.text.size(); ++piece) {
            for (const bool trim : { false, true }) {
                IntegerParser parser(trim);
                for (std::size_t at = 0; at < c.text.size(); at += piece)
                    parser.feed(std::string_view(c.text).substr(at, piece));
                EXPECT_EQ(parser.value(), TryParseInteger(trim ? TrimControl(c.text) : c.text))
                    << "text '" << c.text << "', pieces of " << piece << ", trim " << trim;
            }
        }
    }
}

TEST(IntegerSyntax, LongTexts)
{
    const std::string zeros(1 << 20, '0');
    const std::string blanks(1 << 20, ' ');
    const std::string controls(1 << 20, '\0');
    const IntegerCase cases[] = {
        { "0x" + zeros + "41", 65 },
        { "$" + zeros + "FFFFFFFF", -1 },
        { "0x" + zeros + "100000000", std::nullopt },
        { zeros + "65", 65 },
        { "-" + zeros + "2147483648", INT32_MIN },
        { blanks + "65", 65 },
        { blanks + "65" + blanks, std::nullopt },
        { std::string(1 << 20, '9'), std::nullopt },
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(TryParseInteger(c.text), c.value) << c.text.size();
        IntegerParser trimmed(true);
        trimmed.feed(controls);
        trimmed.feed(c.text);
        trimmed.feed(controls);
        EXPECT_EQ(trimmed.value(), TryParseInteger(TrimControl(c.text))) << c.text.size();
    }
}

namespace {

struct QuoteCase {
    const char* name;
    std::string text;
    std::string quote; // UTF-8
};

const std::string Ellipsis = "\xE2\x80\xA6";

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
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), c.quote + " is not a valid integer value");
            EXPECT_EQ(MessageTextUtf8(e.what()), e.what());
        }
    }
}

TEST(Codes, PrintableTest)
{
    const std::pair<int, bool> cases[] = { { 0, false }, { 32, false }, { 33, true }, { 65, true },
        { 126, true }, { 127, false }, { 128, false }, { 166, false }, { 167, true },
        { 168, false }, { 175, false }, { 176, true }, { 177, false }, { 179, false },
        { 180, true }, { 181, false }, { 255, false } };
    for (auto [code, printable] : cases)
        EXPECT_EQ(IsPrintableChar(static_cast<std::uint8_t>(code)), printable) << code;

    int count = 0;
    for (int code = 0; code < 256; ++code)
        count += IsPrintableChar(static_cast<std::uint8_t>(code));
    EXPECT_EQ(count, 94 + 3);

    // Callers pass the low 8 bits of wider values: 321 and -191 are both 0x41.
    EXPECT_TRUE(IsPrintableChar(static_cast<std::uint8_t>(321)));
    EXPECT_TRUE(IsPrintableChar(static_cast<std::uint8_t>(-191)));
}

TEST(Codes, TextForms)
{
    EXPECT_EQ(CodeHexText(65), "0x41");
    EXPECT_EQ(CodeHexText(5), "0x05");
    EXPECT_EQ(CodeHexText(321), "0x141");
    EXPECT_EQ(CodeHexText(-1), "0xFFFFFFFF");
    EXPECT_EQ(CodeHexText4(65), "0x0041");
    EXPECT_EQ(CodeHexText4(0x12345), "0x12345");

    EXPECT_EQ(CodeCellText(0x41), "0x41 (A)");
    EXPECT_EQ(CodeCellText(0x0A), "0x0A");
    EXPECT_EQ(CodeCellText(0x20), "0x20");
    EXPECT_EQ(CodeCellText(0xA7), "0xA7 (\xC2\xA7)");
    EXPECT_EQ(CodeCellText(0xB4), "0xB4 (\xC2\xB4)");

    std::string out = "x";
    AppendHex(out, 0xABC, 4);
    AppendHex(out, 0xFFFFFFFFu, 2);
    EXPECT_EQ(out, "x0ABCFFFFFFFF");
}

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

TEST(Codes, TrimControlRemovesCodesUpToBlank)
{
    EXPECT_EQ(TrimControl(" \t\x01 0x41 \r\x1F"), "0x41");
    EXPECT_EQ(TrimControl("a b"), "a b");
    EXPECT_EQ(TrimControl(" \t "), "");
    EXPECT_EQ(TrimControl("\x7F"), "\x7F");
}

TEST(Errors, UserMessageAddsAFullStopAfterLettersOnly)
{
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
    EXPECT_EQ(
        SentenceStart("'zz' is not a valid integer value"), "'zz' is not a valid integer value");
    EXPECT_EQ(SentenceStart("\xE9t\xE9"), "\xE9t\xE9"); // no case rules for other bytes
    EXPECT_EQ(SentenceStart(""), "");
}
