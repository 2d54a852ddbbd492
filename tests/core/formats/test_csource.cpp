/*
 * Tests the C source text written for a charset in its layouts, byte orders and line ends. Small
 * charsets are compared with golden files made apart from the writer; a large one is checked line
 * by line against printf, to reach the writer's blocks and its output in pieces. Other tests pick
 * single lines by their number, so they depend on the fixed count of lines before the tables. The
 * rules for array names and attributes are separate functions with tests of their own: the writer
 * puts down an empty array name as it is.
 */
#include "CSourceTestSupport.h"
#include "Errors.h"
#include "TestCharset.h"
#include "TestFiles.h"
#include "formats/CSourceWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// The golden files come from outside the writer: the two worked examples are
// written by hand, the layout files by tests/data/golden/generate.py.
std::string Golden(const std::string& name)
{
    return ReadBytes(std::filesystem::path(VEXIL_TEST_DATA_DIR) / "golden" / name);
}

// Compares whole files and points at the first difference.
void ExpectSameBytes(
    const std::string& actual, const std::string& expected, const std::string& name)
{
    if (actual == expected)
        return;
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Shows up to 40 bytes before the difference: for byte 100 the excerpt runs from 60 to 139.
    // Below 40 it starts at 0, as the unsigned subtraction would wrap. The start never exceeds
    // either size, so substr does not throw.
    const std::size_t from = at < 40 ? 0 : at - 40;
    ADD_FAILURE() << name << ": first difference at byte " << at << " (sizes " << actual.size()
                  << " and " << expected.size()
                  << ")\nexpected: " << testing::PrintToString(expected.substr(from, 80))
                  << "\nactual:   " << testing::PrintToString(actual.substr(from, 80));
}

// Entry, header and line-ending details that the layout files exercise.
Charset SpecialCharset()
{
    return MakeCharset({
        { 0x41, 0x0477 }, // A
        { 0x27, 0x0100 }, // apostrophe
        { 0x5C, 0x2080 }, // backslash
        { 0x0A, 0x3FFF }, // not printable
        { 0xA7, 0xC009 }, // section sign, bits 14 and 15
        { 0x20, 0x0C00 }, // blank; m and n share one output bit
        { 0xB0, 0x0000 }, // degree sign
        { 0xB4, 0x8000 }, // acute accent, last, bit 15 only
    });
}

// The golden layout files depend on each value here and on SpecialCharset, so a change to either
// needs the files made anew.
CSourceSettings SpecialSettings(TExportFormat format, bool highByteFirst)
{
    CSourceSettings s;
    s.format = format;
    s.highByteFirst = highByteFirst;
    s.arrayName = "seg14_font";
    s.precedingCode = "#include <stdint.h>\n#define FONT_SECTION";
    s.succeedingCode = "/* end */";
    // The position is the data bit, the value the output bit. Bits 10 and 11 both go to output bit
    // 5, so the blank's data 0x0C00 comes out as 0x0020.
    s.assignment = { 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 5, 3, 2 };
    s.dateLine = "01.02.2024 09:05:00";
    return s;
}

// Indexed by the number that the loops cast to TExportFormat, so the order has to follow that
// type. The number is part of the golden file's name too, as in special_0_byte_array_high.c. The
// indexed layout is not listed here and has its own test.
const char* const LayoutNames[]
    = { "byte_array", "byte_array_with_code", "word_array", "code_and_data" };

} // namespace

TEST(CSourceWriter, WorkedExamples)
{
    const Charset charset = MakeCharset({ { 0x41, 0x0477 }, { 0x01, 0x0440 } });

    ExpectSameBytes(WriteCSource(charset, Settings(efByteArrayWithCode, true)),
        Golden("example_byte_array_with_code.c"), "byte array with code");
    ExpectSameBytes(WriteCSource(charset, Settings(efCodeAndDataArrays, false)),
        Golden("example_code_and_data_low_first.c"), "code and data, low byte first");
}

TEST(CSourceWriter, EveryLayoutAndByteOrder)
{
    const Charset charset = SpecialCharset();
    for (int layout = 0; layout < 4; ++layout) {
        for (bool high : { true, false }) {
            const std::string name = "special_" + std::to_string(layout) + "_" + LayoutNames[layout]
                + (high ? "_high.c" : "_low.c");
            ExpectSameBytes(
                WriteCSource(charset, SpecialSettings(static_cast<TExportFormat>(layout), high)),
                Golden(name), name);
        }
    }
}

TEST(CSourceWriter, EmptyCharsetInEveryLayout)
{
    for (int layout = 0; layout < 4; ++layout) {
        const std::string name
            = "empty_" + std::to_string(layout) + "_" + LayoutNames[layout] + ".c";
        ExpectSameBytes(
            WriteCSource(Charset {}, Settings(static_cast<TExportFormat>(layout), true)),
            Golden(name), name);
    }
}

TEST(CSourceWriter, DateLineLeavesTheTimeOutAtMidnight)
{
    // The third argument says that it is midnight. The text of the time differs by notation,
    // 00:00:00 or 12:00:00 AM, and is left out in both.
    EXPECT_EQ(MakeDateLine("15.03.2010", "16:41:07", false), "15.03.2010 16:41:07");
    EXPECT_EQ(MakeDateLine("15.03.2010", "00:00:00", true), "15.03.2010");
    EXPECT_EQ(MakeDateLine("3/15/10", "12:00:00 AM", true), "3/15/10");

    CSourceSettings s = Settings(efByteArray, true);
    s.dateLine = MakeDateLine("16.03.2010", "00:00:00", true);
    const std::vector<std::string> lines = Lines(WriteCSource(MakeCharset({ { 0x41, 1 } }), s));
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[3], "// 16.03.2010");
}

TEST(CSourceWriter, CodeTextsKeepTheirLineBreaks)
{
    CSourceSettings s = Settings(efWordArray, true);
    // Either kind of line break in the code text must give the same lines.
    for (const std::string& text : { std::string("a\nb\n"), std::string("a\r\nb\r\n") }) {
        s.precedingCode = text;
        const std::vector<std::string> lines = Lines(WriteCSource(Charset {}, s));
        // Header, three empty lines, two comment lines, then the code text.
        ASSERT_GT(lines.size(), 12u);
        EXPECT_EQ(lines[9], "a");
        EXPECT_EQ(lines[10], "b");
        EXPECT_EQ(lines[11], "") << "the text's own last line break gives an empty line";
        EXPECT_EQ(lines[12], "const unsigned int charset[] =");
    }
}

TEST(CSourceWriter, EmptyArrayNameIsWrittenAsIs)
{
    CSourceSettings s = Settings(efCodeAndDataArrays, true);
    // The suffixes _code and _data then stand alone, and a single array has nothing between its
    // type and the brackets. The writer does not refuse the name; ArrayNameProblem does.
    s.arrayName = "";
    const std::string text = WriteCSource(Charset {}, s);
    EXPECT_NE(text.find("\r\nconst unsigned char _code[] =\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nconst unsigned int _data[] =\r\n"), std::string::npos);
    EXPECT_NE(text.find("// Code part of charset ''\r\n"), std::string::npos);

    s.format = efByteArray;
    EXPECT_NE(
        WriteCSource(Charset {}, s).find("\r\nconst unsigned char [] =\r\n"), std::string::npos);
}

TEST(CSourceWriter, CommentOnlyForPrintableCodes)
{
    CSourceSettings s = Settings(efCodeAndDataArrays, true);
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        // Two equal entries, because the last of a table ends in a blank instead of a comma; the
        // first shows the usual form.
        const std::vector<std::string> lines
            = Lines(WriteCSource(MakeCharset({ { c, 0 }, { c, 0 } }), s));
        ASSERT_GT(lines.size(), 12u);
        const std::string& first = lines[11]; // first entry of the code table
        // Visible ASCII and the codes for section sign, degree sign and acute accent. A blank (32)
        // gets no comment, and a code above 127 stands in its comment as that single byte, not as
        // UTF-8.
        const bool printable
            = (code >= 33 && code <= 126) || code == 167 || code == 176 || code == 180;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%.2X", code);
        const std::string bare = std::string("    ") + hex + ",";
        if (printable)
            EXPECT_EQ(first, bare + "          // '" + std::string(1, char(c)) + "'") << code;
        else
            EXPECT_EQ(first, bare) << code;
    }
}

// A charset large enough to go through the writer's blocks of entries and its
// pieces of text: every entry line is what printf gives, and the text in pieces
// is the whole text.
TEST(CSourceWriter, LargeCharsetMatchesPrintfWholeAndInPieces)
{
    constexpr std::size_t Count = 30001;
    Charset charset;
    std::uint32_t state = 1;
    for (std::size_t i = 0; i < Count; ++i) {
        // A fixed generator: the unsigned arithmetic wraps at 2^32, so each run gets the same
        // data, the first entry being code 0x00 with 0x067E. The codes step by 7, which has no
        // common factor with 256, so 256 entries in a row hold each code once.
        state = state * 1103515245u + 12345u;
        charset.append({ static_cast<std::uint8_t>(i * 7),
            static_cast<std::uint16_t>((state >> 8) & 0x3FFF) });
    }
    auto comment = [](std::uint8_t code) {
        const bool printable
            = (code >= 33 && code <= 126) || code == 167 || code == 176 || code == 180;
        return printable ? std::string("          // '") + char(code) + "'" : std::string();
    };
    for (int layout = 0; layout < 4; ++layout) {
        for (const bool high : { true, false }) {
            SCOPED_TRACE(testing::Message() << LayoutNames[layout] << (high ? " high" : " low"));
            CSourceSettings s = Settings(static_cast<TExportFormat>(layout), high);
            // Each data bit goes to the same output bit, which lets the expected lines be printed
            // straight from the entries. There are 14 places, hence the mask of 14 bits above.
            s.assignment = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }; // data as it is
            const std::string whole = WriteCSource(charset, s);

            std::string joined;
            int pieces = 0;
            WriteCSource(charset, s, [&](std::string_view piece) {
                joined += piece;
                ++pieces;
            });
            EXPECT_EQ(joined, whole);
            // A single piece would leave the joining of pieces untested.
            EXPECT_GT(pieces, 1);

            const std::vector<std::string> lines = Lines(whole);
            std::vector<std::size_t> tables; // the line after each "{"
            for (std::size_t n = 0; n < lines.size(); ++n) {
                if (lines[n] == "{")
                    tables.push_back(n + 1);
            }
            ASSERT_EQ(tables.size(), layout == efCodeAndDataArrays ? 2u : 1u);
            for (std::size_t table = 0; table < tables.size(); ++table) {
                ASSERT_LT(tables[table] + Count, lines.size());
                EXPECT_EQ(lines[tables[table] + Count], "};");
                for (std::size_t i = 0; i < Count; ++i) {
                    const TCharEntry e = charset[i];
                    // The byte that comes first in the output: 0x0477 is written 04 77 with the
                    // high byte first and 77 04 otherwise. The word layouts print the two as one
                    // number, 0x0477 or 0x7704.
                    const int first = high ? e.Data >> 8 : e.Data & 0xFF;
                    const int second = high ? e.Data & 0xFF : e.Data >> 8;
                    // The last entry has a blank where the others have a comma, so its comment
                    // stays in the same column.
                    const char end = i + 1 == Count ? ' ' : ',';
                    char line[64];
                    if (layout == efByteArray)
                        std::snprintf(
                            line, sizeof line, "    0x%.2X, 0x%.2X%c", first, second, end);
                    else if (layout == efByteArrayWithCode)
                        std::snprintf(line, sizeof line, "    0x%.2X, 0x%.2X, 0x%.2X%c", e.Code,
                            first, second, end);
                    else if (layout == efCodeAndDataArrays && table == 0)
                        std::snprintf(line, sizeof line, "    0x%.2X%c", e.Code, end);
                    else
                        std::snprintf(line, sizeof line, "    0x%.2X%.2X%c", first, second, end);
                    // In the code-and-data layout both tables carry the comments, the data table
                    // too, though its lines show no code.
                    const bool commented
                        = layout == efByteArrayWithCode || layout == efCodeAndDataArrays;
                    // Ends the test at the first wrong line, where EXPECT could report 30001 of
                    // them for a table.
                    ASSERT_EQ(lines[tables[table] + i], line + (commented ? comment(e.Code) : ""))
                        << i;
                }
            }
        }
    }
}

// The name must be a C identifier and no keyword; the message quotes it as
// every text from outside is quoted.
TEST(CSourceWriter, ArrayNameProblemNamesTheName)
{
    // Case counts, so Int is no keyword; class is one in C++ only, which matters just with a
    // header.
    for (const char* fine : { "charset", "_font", "seg14_font", "Int", "class" })
        EXPECT_EQ(ArrayNameProblem(fine), std::nullopt) << fine;
    // A control character is quoted as an escape, letters in UTF-8 as they are. The literal is
    // split before the e, a hex digit that would otherwise join the escape.
    const std::pair<std::string, std::string> refused[] = {
        { "", "''" },
        { "2x", "'2x'" },
        { "int", "'int'" },
        { "_Bool", "'_Bool'" },
        { "font 14", "'font 14'" },
        { "a\nb", "'a\\x0Ab'" },
        { "gr\xC3\xB6\xC3\x9F"
          "e",
            "'gr\xC3\xB6\xC3\x9F"
            "e'" },
    };
    for (const auto& [name, quote] : refused)
        EXPECT_EQ(ArrayNameProblem(name), "the array name " + quote + " is not a C identifier")
            << testing::PrintToString(name);
}

namespace {

// The entry lines of a table: those between "{" and "};".
std::vector<std::string> TableLines(const std::string& text)
{
    const std::vector<std::string> lines = Lines(text);
    const auto open = std::find(lines.begin(), lines.end(), "{");
    const auto close = std::find(open, lines.end(), "};");
    // Without a "{" both iterators are at the end, and open + 1 would step past it.
    return open == lines.end() ? std::vector<std::string> {}
                               : std::vector<std::string>(open + 1, close);
}

} // namespace

// Every code from the lowest to the highest, the first entry of a shared code,
// 0 for a missing one; the ends of the code range included.
TEST(CSourceWriter, IndexedTableHoldsEveryCodeOfItsRange)
{
    CSourceSettings s = Settings(efIndexedWordArray, true);
    s.assignment = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    // The table runs from 0xFB to 0xFF: 0x0004, 0 for the missing 0xFC, 0x0002, 0 for 0xFE, and
    // for 0xFF the first of its two values, 0x0001, not 0x0003.
    const Charset charset
        = MakeCharset({ { 0xFF, 0x0001 }, { 0xFD, 0x0002 }, { 0xFF, 0x0003 }, { 0xFB, 0x0004 } });
    EXPECT_EQ(TableLines(WriteCSource(charset, s)),
        (std::vector<std::string> {
            "    0x0004,", "    0x0000,", "    0x0002,", "    0x0000,", "    0x0001 " }));
    // The lowest code alone makes a range of one. The charset above ends at 0xFF, where a counter
    // of one byte would wrap instead of passing the end.
    const Charset low = MakeCharset({ { 0x00, 0x0101 } });
    EXPECT_EQ(TableLines(WriteCSource(low, s)), (std::vector<std::string> { "    0x0101 " }));
    s.headerName = "font.h";
    const std::string header = WriteCHeader(charset, s);
    // The count is that of the table's lines, 0xFF - 0xFB + 1 = 5, not of the four entries.
    for (const char* line :
        { "#define CHARSET_COUNT 5", "#define CHARSET_FIRST 0xFB", "#define CHARSET_LAST 0xFF" })
        EXPECT_NE(header.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line;

    // Without entries there are no codes: the table is empty, as in every layout.
    s.headerName.clear();
    const std::string empty = WriteCSource(Charset(), s);
    EXPECT_TRUE(TableLines(empty).empty());
    EXPECT_NE(empty.find("// Indexed by code: no codes\r\n"), std::string::npos);
}

// LF line ends in pieces, the pieces of a large charset too, and a bare CR of
// a code text kept.
TEST(CSourceWriter, LfLineEndsWholeAndInPieces)
{
    Charset charset;
    for (std::size_t i = 0; i < 20000; ++i)
        charset.append({ static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(i & 0x3FFF) });
    CSourceSettings s = Settings(efByteArrayWithCode, true);
    s.precedingCode = "a\rb\r\nc\n";
    const std::string crlf = WriteCSource(charset, s);
    s.lfLineEnds = true;
    const std::string whole = WriteCSource(charset, s);
    std::string joined;
    WriteCSource(charset, s, [&](std::string_view piece) { joined += piece; });
    EXPECT_EQ(joined, whole);
    std::string expected = crlf;
    // The CRLF text converted as a whole is the measure for the text written with LF from the
    // start.
    MakeLfLineEnds(expected);
    EXPECT_EQ(whole, expected);
    // This is the CR between a and b. Code 0x0D is in the charset too, but it is not printable and
    // so puts no CR into a comment.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\r'), 1);
    EXPECT_NE(whole.find("\na\rb\nc\n"), std::string::npos);
}

// With a header C++ reads the name too; without one, C's rule alone.
TEST(CSourceWriter, CppKeywordsAreRefusedOnlyWithAHeader)
{
    // Each of these is a plain identifier in C and reserved in C++, where "and" is another
    // spelling of &&.
    for (const char* name : { "class", "new", "template", "namespace", "and" }) {
        EXPECT_EQ(ArrayNameProblem(name, false), std::nullopt) << name;
        EXPECT_EQ(ArrayNameProblem(name, true),
            "the array name '" + std::string(name)
                + "' is a C++ keyword, and the header is read by C++ too");
    }
    EXPECT_EQ(ArrayNameProblem("font", true), std::nullopt);
    // Quotes and brackets are allowed; a tab is not, and the message shows it as an escape.
    EXPECT_EQ(AttributeProblem("__attribute__((section(\".fonts\")))"), std::nullopt);
    EXPECT_EQ(AttributeProblem("a\tb"),
        "the attribute 'a\\x09b' must be one line of printable characters");
}
