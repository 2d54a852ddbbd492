#include "../../FaultyFileOps.h"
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
    const std::size_t from = at < 40 ? 0 : at - 40;
    ADD_FAILURE() << name << ": first difference at byte " << at << " (sizes " << actual.size()
                  << " and " << expected.size()
                  << ")\nexpected: " << testing::PrintToString(expected.substr(from, 80))
                  << "\nactual:   " << testing::PrintToString(actual.substr(from, 80));
}

CSourceSettings Settings(TExportFormat format, bool highByteFirst)
{
    CSourceSettings s;
    s.format = format;
    s.highByteFirst = highByteFirst;
    s.dateLine = "15.03.2010 16:41:07";
    return s;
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

CSourceSettings SpecialSettings(TExportFormat format, bool highByteFirst)
{
    CSourceSettings s;
    s.format = format;
    s.highByteFirst = highByteFirst;
    s.arrayName = "seg14_font";
    s.precedingCode = "#include <stdint.h>\n#define FONT_SECTION";
    s.succeedingCode = "/* end */";
    s.assignment = { 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 5, 3, 2 };
    s.dateLine = "01.02.2024 09:05:00";
    return s;
}

const char* const LayoutNames[]
    = { "byte_array", "byte_array_with_code", "word_array", "code_and_data" };

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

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
    EXPECT_EQ(MakeDateLine("15.03.2010", "16:41:07", false), "15.03.2010 16:41:07");
    EXPECT_EQ(MakeDateLine("15.03.2010", "00:00:00", true), "15.03.2010");
    EXPECT_EQ(MakeDateLine("3/15/10", "12:00:00 AM", true), "3/15/10");

    CSourceSettings s = Settings(efByteArray, true);
    s.dateLine = MakeDateLine("16.03.2010", "00:00:00", true);
    const std::vector<std::string> lines = Lines(WriteCSource(MakeCharset({ { 0x41, 1 } }), s));
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[3], "// 16.03.2010");
}

TEST(CSourceWriter, UtcDateLineForReproducibleBuilds)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        { 0, "1 Jan 1970" },
        { 1268671267, "15 Mar 2010 16:41:07 UTC" },
        { 1268611200, "15 Mar 2010" },
        { 951782399, "28 Feb 2000 23:59:59 UTC" },
        { 951782400, "29 Feb 2000" },
        { 2147483647, "19 Jan 2038 03:14:07 UTC" },
        { 2147483648, "19 Jan 2038 03:14:08 UTC" },
        { 4102444800 + 61, "1 Jan 2100 00:01:01 UTC" },
        { LatestDateLineSecond, "31 Dec 9999 23:59:59 UTC" },
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(UtcDateLine(seconds), expected) << seconds;
}

// Seconds as `date +%s` prints them, well past 2038; anything else is refused
// rather than read in another syntax or replaced by today.
TEST(CSourceWriter, SourceDateEpochIsDecimalSecondsOnly)
{
    const std::pair<const char*, std::optional<std::int64_t>> accepted[] = {
        { "", std::nullopt },
        { "0", 0 },
        { "1268671267", 1268671267 },
        { "2147483648", 2147483648 },
        { "4294967296", 4294967296 },
        { "00042", 42 },
        { "253402300799", LatestDateLineSecond },
    };
    for (const auto& [text, seconds] : accepted)
        EXPECT_EQ(ParseSourceDateEpoch(text), seconds) << text;

    for (const char* text : { "$10", "x10", "0x10", "-1", "+5", " 5", "5 ", "1e9", "10.5",
             "yesterday", "253402300800", "99999999999999999999999" }) {
        const bool late = text[0] == '2' || text[0] == '9';
        try {
            ParseSourceDateEpoch(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()),
                late
                    ? std::string("SOURCE_DATE_EPOCH '") + text
                        + "' is after the year 9999, the last that a date line shows"
                    : std::string("SOURCE_DATE_EPOCH must be a number of seconds since 1970, not '")
                        + text + "'");
        }
    }
    // A long value is quoted as every text from outside is: short, controls escaped.
    try {
        ParseSourceDateEpoch(std::string(100, '7') + "\x1B");
        ADD_FAILURE() << "accepted";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()),
            "SOURCE_DATE_EPOCH must be a number of seconds since 1970, not '" + std::string(40, '7')
                + "\xE2\x80\xA6'");
    }
}

TEST(CSourceWriter, CodeTextsKeepTheirLineBreaks)
{
    CSourceSettings s = Settings(efWordArray, true);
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
        const std::vector<std::string> lines
            = Lines(WriteCSource(MakeCharset({ { c, 0 }, { c, 0 } }), s));
        ASSERT_GT(lines.size(), 12u);
        const std::string& first = lines[11]; // first entry of the code table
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
            s.assignment = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }; // data as it is
            const std::string whole = WriteCSource(charset, s);

            std::string joined;
            int pieces = 0;
            WriteCSource(charset, s, [&](std::string_view piece) {
                joined += piece;
                ++pieces;
            });
            EXPECT_EQ(joined, whole);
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
                    const int first = high ? e.Data >> 8 : e.Data & 0xFF;
                    const int second = high ? e.Data & 0xFF : e.Data >> 8;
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
                    const bool commented
                        = layout == efByteArrayWithCode || layout == efCodeAndDataArrays;
                    ASSERT_EQ(lines[tables[table] + i], line + (commented ? comment(e.Code) : ""))
                        << i;
                }
            }
        }
    }
}

// The guard comes from the header's file name: letters and digits in upper
// case, one '_' for each run of anything else, never a leading digit or '_'.
TEST(CHeaderWriter, IncludeGuardFromTheFileName)
{
    const struct {
        const char* file;
        const char* name;
        const char* guard;
    } cases[] = {
        { "font.h", "charset", "FONT_H" },
        { "font-table.h", "charset", "FONT_TABLE_H" },
        { "_my..font.hpp", "charset", "MY_FONT_HPP" },
        { "7seg.h", "charset", "VEXILPAD_7SEG_H" },
        { "-.-", "charset", "VEXILPAD_H" },
        // Never the name of the count or of an array, which it would empty.
        { "charset_count", "charset", "CHARSET_COUNT_INCLUDED" },
        { "font.h", "FONT_H", "FONT_H_INCLUDED" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CSourceSettings settings = Settings(efWordArray, true);
        settings.headerName = c.file;
        settings.arrayName = c.name;
        const std::vector<std::string> lines
            = Lines(WriteCHeader(MakeCharset({ { 0x41, 0x0477 } }), settings));
        ASSERT_GT(lines.size(), 6u);
        EXPECT_EQ(lines[5], std::string("#ifndef ") + c.guard);
        EXPECT_EQ(lines[6], std::string("#define ") + c.guard);
        EXPECT_EQ(lines.back(), "#endif");
    }
}

TEST(CHeaderWriter, IncludeNameIsTheFileNameInPrintableAscii)
{
    EXPECT_EQ(HeaderIncludeName("build/gen/font-14 (v2).h"), "font-14 (v2).h");
    for (const char* refused : { "a\"b.h", "tab\t.h", "f\xc3\xb6nt.h", "dir/" }) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(HeaderIncludeName(refused), ConversionError);
    }
#ifdef _WIN32
    // There the backslash parts folders.
    EXPECT_EQ(HeaderIncludeName("gen\\font.h"), "font.h");
#else
    EXPECT_THROW(HeaderIncludeName("a\\b.h"), ConversionError);
#endif
    try {
        HeaderIncludeName("a\"b.h");
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(),
            "the header's file name 'a\"b.h' cannot stand in an #include line (printable ASCII "
            "without \" and \\ only)");
    }
}

TEST(CHeaderWriter, EmptyCharsetHasNoHeader)
{
    try {
        WriteCHeader(Charset {}, Settings(efByteArray, true));
        ADD_FAILURE() << "a header of arrays without entries";
    } catch (const VexilError& error) {
        EXPECT_EQ(error.what(), std::string(EmptyCharsetHeaderMessage));
    }
}

TEST(CHeaderWriter, BannerTellsAnExportsFilesFromOthers)
{
    CSourceSettings settings = Settings(efByteArray, true);
    settings.headerName = "font.h";
    const Charset charset = MakeCharset({ { 0x41, 0x0477 } });
    EXPECT_TRUE(BeginsWithExportBanner(WriteCHeader(charset, settings)));
    EXPECT_TRUE(BeginsWithExportBanner(WriteCSource(charset, settings)));
    EXPECT_FALSE(BeginsWithExportBanner("#ifndef FONT_H\n"));
    EXPECT_FALSE(BeginsWithExportBanner(""));
}

// Every step of writing the pair failing in turn: until the header has taken
// its place both old files stay; after it, in the source's last steps, the new
// header stands beside the old source (whose arrays then no longer match its
// declarations, which a compiler reports).
TEST(CHeaderWriter, FailedStepsLeaveTheOldSourceAndHeader)
{
    const TempDir dir;
    const Charset charset = MakeCharset({ { 0x41, 0x0477 }, { 0x01, 0x0440 } });
    CSourceSettings settings = Settings(efByteArrayWithCode, true);
    settings.headerName = "font.h";
    FaultyFileOps ops;
    bool failed = true;
    for (int step = 0; failed; ++step) {
        SCOPED_TRACE(step);
        WriteBytes(dir / "font.c", "old source");
        WriteBytes(dir / "font.h", "old header");
        ops.reset(step);
        try {
            WriteCSourceFiles(dir / "font.c", dir / "font.h", charset, settings, ops);
            failed = false;
        } catch (const IoError&) {
        }
        EXPECT_EQ(dir.list(), (std::vector<std::string> { "font.c", "font.h" }));
        if (!failed) {
            EXPECT_EQ(ReadBytes(dir / "font.c"), WriteCSource(charset, settings));
            EXPECT_EQ(ReadBytes(dir / "font.h"), WriteCHeader(charset, settings));
            continue;
        }
        EXPECT_EQ(ReadBytes(dir / "font.c"), "old source");
        const auto renames = std::count(ops.calls.begin(), ops.calls.end(), "rename");
        const bool headerReplaced = renames == 2 || (renames == 1 && ops.failedKind != "rename");
        EXPECT_EQ(ReadBytes(dir / "font.h"),
            headerReplaced ? WriteCHeader(charset, settings) : "old header");
    }
}
