// vexilpad-cli export, run as a build runs it: every layout and byte order
// against the golden files, the date line from SOURCE_DATE_EPOCH, standard
// output, and the old file left whole when an export fails.

#include "CliFiles.h"
#include "RunCli.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// ReadBytes gives an empty string for a file it cannot open, so the check below reports a missing
// golden file by name. Without it, an export that also wrote nothing would compare equal to it.
std::string Golden(const char* name)
{
    const std::string bytes = ReadBytes(QStringLiteral(VEXIL_TEST_DATA_DIR "/golden/") + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// 2010-03-15 16:41:07 UTC.
const std::pair<QString, QString> PinnedEpoch { "SOURCE_DATE_EPOCH", "1268671267" };

class CliExportTest : public CliTest {
protected:
    // The worked example: 'A' with a b c e f g m, and code 1 with g and m.
    QString Example()
    {
        // With a on bit 0 up to r on bit 13, 0x0477 sets bits 0, 1, 2, 4, 5, 6 and 10, and 0x0440
        // sets bits 6 and 10.
        return File("example.chs", CharsetFileBytes({ { 0x41, 0x0477 }, { 0x01, 0x0440 } }));
    }
};

TEST_F(CliExportTest, EveryLayoutAndByteOrderWithAnAssignmentMatchesItsGoldenFile)
{
    // The charset and settings of the golden files: segment i on bit 15 - i,
    // except n, which shares bit 5 with m.
    const QString chs = File("special.chs",
        CharsetFileBytes({ { 0x41, 0x0477 }, { 0x27, 0x0100 }, { 0x5C, 0x2080 }, { 0x0A, 0x3FFF },
            { 0xA7, 0xC009 }, { 0x20, 0x0C00 }, { 0xB0, 0x0000 }, { 0xB4, 0x8000 } }));
    const QString sea = File("special.sea", vexil::test::SharedBitAssignmentText);
    const struct {
        const char* layout;
        bool lowByteFirst;
        const char* golden;
    } cases[] = {
        { "byte", false, "special_0_byte_array_high.c" },
        { "byte", true, "special_0_byte_array_low.c" },
        { "byte-code", false, "special_1_byte_array_with_code_high.c" },
        { "byte-code", true, "special_1_byte_array_with_code_low.c" },
        { "word", false, "special_2_word_array_high.c" },
        { "word", true, "special_2_word_array_low.c" },
        { "code-data", false, "special_3_code_and_data_high.c" },
        { "code-data", true, "special_3_code_and_data_low.c" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const QString out = Path(QString::fromLatin1(c.golden));
        QStringList arguments { "export", chs, "-o", out, "--layout", c.layout, "--name",
            "seg14_font", "--preceding", "#include <stdint.h>\n#define FONT_SECTION",
            "--succeeding", "/* end */", "--assignment", sea };
        if (c.lowByteFirst)
            arguments << "--low-byte-first";
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        // Written all the same, with a word for the marks the assignment drops.
        EXPECT_EQ(result.err,
            "vexilpad-cli: " + chs.toStdString()
                + ": Entries 4 and 7 (codes 0xA7 and 0xB4) have a decimal point or comma that the "
                  "assignment does not export\n");
        EXPECT_EQ(LinesWithoutDate(ReadBytes(out)), LinesWithoutDate(Golden(c.golden)));
    }
}

TEST_F(CliExportTest, WithoutOptionsTheExportHasTheDialogsInitialSettings)
{
    const QString chs = Example();
    ASSERT_EQ(RunCli({ "export", chs, "-o", Path("default.c") }).status, 0);
    EXPECT_EQ(LinesWithoutDate(ReadBytes(Path("default.c"))),
        LinesWithoutDate(Golden("example_byte_array_with_code.c")));

    // The same with the options written --option=VALUE, and a different order.
    ASSERT_EQ(
        RunCli({ "export", "--layout=code-data", "-o", Path("low.c"), "--low-byte-first", chs })
            .status,
        0);
    EXPECT_EQ(LinesWithoutDate(ReadBytes(Path("low.c"))),
        LinesWithoutDate(Golden("example_code_and_data_low_first.c")));

    // And with the file attached to -o and the long options shortened.
    ASSERT_EQ(
        RunCli({ "export", chs, "-o" + Path("short.c"), "--lay", "code-data", "--low" }).status, 0);
    // "--l" would fit both --layout and --low-byte-first; "--lay" and "--low" each fit one of
    // them.
    EXPECT_EQ(LinesWithoutDate(ReadBytes(Path("short.c"))),
        LinesWithoutDate(Golden("example_code_and_data_low_first.c")));
}

TEST_F(CliExportTest, SourceDateEpochMakesTheFileTheSameOnEveryMachine)
{
    const QString chs = Example();
    const CliResult first = RunCli({ "export", chs, "-o", "-" }, { PinnedEpoch });
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "");
    const auto lines = CrLfLines(first.out);
    // Stops the test before lines[3] is read past the end of a short output.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[3], "// 15 Mar 2010 16:41:07 UTC");

    // Another run, in another language, written to a file, gives the same bytes.
    const CliResult second = RunCli({ "export", chs, "-o", Path("second.c") },
        { PinnedEpoch, { "LANG", "de_DE.UTF-8" }, { "LC_ALL", "de_DE.UTF-8" },
            { "TZ", "Pacific/Auckland" } });
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "");
    // The date is compared too, unmasked. In local time Auckland, 13 hours ahead, would show 16
    // Mar 05:41:07, and a month name taken from the locale could differ as well.
    EXPECT_EQ(ReadBytes(Path("second.c")), first.out);

    // At midnight the time is left out.
    const CliResult midnight
        = RunCli({ "export", chs, "-o", "-" }, { { "SOURCE_DATE_EPOCH", "1268611200" } });
    // 1268611200 is exactly 14683 days of 86400 seconds.
    ASSERT_GT(CrLfLines(midnight.out).size(), 3u);
    EXPECT_EQ(CrLfLines(midnight.out)[3], "// 15 Mar 2010");

    // A value that is no number would quietly give today's date; it is refused.
    const CliResult bad
        = RunCli({ "export", chs, "-o", Path("bad.c") }, { { "SOURCE_DATE_EPOCH", "yesterday" } });
    // Status 2 marks a refused setting, as against 1 for an export that fails on its files.
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err,
        "vexilpad-cli: SOURCE_DATE_EPOCH must be a number of seconds since 1970, not "
        "'yesterday'\nTry 'vexilpad-cli --help' for more information.\n");
    EXPECT_FALSE(QFile::exists(Path("bad.c")));

    // Decimal seconds only, and past the 32-bit limit of 2038.
    const CliResult hexadecimal
        = RunCli({ "export", chs, "-o", Path("bad.c") }, { { "SOURCE_DATE_EPOCH", "$10" } });
    // With the dollar sign taken as a hexadecimal prefix, "$10" would pass as 16.
    EXPECT_EQ(hexadecimal.status, 2);
    EXPECT_FALSE(QFile::exists(Path("bad.c")));
    const CliResult late
        = RunCli({ "export", chs, "-o", "-" }, { { "SOURCE_DATE_EPOCH", "2147483648" } });
    ASSERT_EQ(late.status, 0) << late.err;
    ASSERT_GT(CrLfLines(late.out).size(), 3u);
    // 2147483648 is 2^31, one more than a signed 32-bit count holds; wrapped around, it would land
    // in 1901.
    EXPECT_EQ(CrLfLines(late.out)[3], "// 19 Jan 2038 03:14:08 UTC");
}

TEST_F(CliExportTest, CodeTextsAreWrittenInWindows1252WithCrLfLineBreaks)
{
    const QString chs = Example();
    const CliResult result
        = RunCli({ "export", chs, "-o", "-", "--layout", "word", "--name", "font14", "--preceding",
                     "// 5 \u00B0C\r\n#pragma once\n", "--succeeding", "" },
            { PinnedEpoch });
    ASSERT_EQ(result.status, 0);
    const auto lines = CrLfLines(result.out);
    ASSERT_GT(lines.size(), 15u);
    // The degree sign, two bytes in UTF-8, comes out as the single byte 0xB0. The literal is split
    // because "\xB0C" would be read as one longer hexadecimal escape.
    EXPECT_EQ(lines[9],
        "// 5 \xB0"
        "C");
    EXPECT_EQ(lines[10], "#pragma once");
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "const unsigned int font14[] =");
    // The preceding text mixes CR LF and a bare LF. Putting a CR before every LF without regard to
    // one already there would give CR CR LF.
    EXPECT_EQ(result.out.find("\r\r"), std::string::npos);
}

TEST_F(CliExportTest, AFailedExportLeavesTheOldFileAsItWas)
{
    const QString out = File("table.c", "old table\r\n");
    const struct {
        const char* name;
        QStringList extra;
        std::string chs;
        std::string err;
    } cases[] = {
        { "charset without end", {}, "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 1\r\n",
            Path("in.chs").toStdString() + ": Unexpected end of file.\n" },
        { "assignment with a bad number", { "--assignment", Path("bad.sea") },
            CharsetFileBytes({ { 0x41, 1 } }),
            Path("bad.sea").toStdString() + ":2: 'one' is not a valid integer value.\n" },
    };
    // Written before the loop, so the folder listing is the same in both cases; the table above
    // holds just its path.
    File("bad.sea", "Vexil_SegmentAssignment_V1.0\r\na=one\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites in.chs with its own charset, so the path in the expected message
        // holds for the first case.
        const QString chs = File("in.chs", c.chs);
        const CliResult result = RunCli(QStringList { "export", chs, "-o", out } + c.extra);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "vexilpad-cli: " + c.err);
        EXPECT_EQ(ReadBytes(out), "old table\r\n");
        // The listing includes hidden entries, so a temporary file left behind by the failed
        // export would show up here.
        EXPECT_EQ(FolderContents(), (QStringList { "bad.sea", "in.chs", "table.c" }));
    }

    const QString chs = Example();
    // The folder "missing" does not exist, so this failure comes from creating the output, after a
    // valid charset, and not from reading an input.
    const QString nowhere = Path("missing/table.c");
    const CliResult result = RunCli({ "export", chs, "-o", nowhere });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
        "vexilpad-cli: Cannot create file \"" + nowhere.toStdString()
            + "\": No such file or directory.\n");
}

} // namespace
