// What a build log needs from vexilpad-cli: every message names the program,
// the file and, for a fault in a line, the line as compilers do; "-" reads
// standard input; check names the bit numbers an assignment file had clamped.

#include "CliFiles.h"
#include "RunCli.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Header = "VexilCharsetFile_V1.0\r\n[START]\r\n";

TEST_F(CliTest, AFaultInALineNamesTheFileAndTheLineAsCompilersDo)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("font"));
    // The fault is on line 7 whatever form the lines before it have: the
    // written form with CR LF or LF alone, a comment, an empty line, blanks.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "written lines",
            Header
                + "0x41, 0x0477\r\n0x42, 0x0001\r\n0x43, 0x0002\r\n0x44, 0x0003\r\n0x0G39, 1\r\n" },
        { "LF alone",
            "VexilCharsetFile_V1.0\n[START]\n0x41, 0x0477\n0x42, 0x0001\n"
            "0x43, 0x0002\n0x44, 0x0003\n0x0G39, 1\n[END]\n" },
        { "comments, empty and other lines",
            "VexilCharsetFile_V1.0\r\nnote\r\n[START]\r\n; digits\r\n\r\n  65 , $41\r\n"
            "0x0G39, 1\r\n[END]\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File("font/display.chs", c.bytes);
        for (const char* command : { "list", "check" }) {
            const CliResult result = RunCli({ command, "font/display.chs" }, {}, m_dir.path());
            // check, a build's gate, tells a file it cannot read from findings.
            EXPECT_EQ(result.status, std::string(command) == "check" ? 2 : 1);
            EXPECT_EQ(result.err,
                "vexilpad-cli: font/display.chs:7: '0x0G39' is not a valid integer value.\n");
        }
    }

    // The assignment file names its own line; the charset is not blamed.
    const QString chs = File("font/ok.chs", CharsetFileBytes({ { 0x41, 1 } }));
    File("font/board.sea", "Vexil_SegmentAssignment_V1.0\r\na=0\r\n\r\nZ=3\r\n");
    const CliResult export_
        = RunCli({ "export", chs, "-o", "-", "--assignment", "font/board.sea" }, {}, m_dir.path());
    EXPECT_EQ(export_.status, 1);
    EXPECT_EQ(export_.out, "");
    EXPECT_EQ(export_.err, "vexilpad-cli: font/board.sea:4: Unknown segment 'Z'\n");
}

TEST_F(CliTest, AFileOfTheWrongKindIsNamedWhicheverOfTheTwoItIs)
{
    const QString chs = File("font.chs", CharsetFileBytes({ { 0x41, 1 } }));
    const QString sea = File("board.sea", "Vexil_SegmentAssignment_V1.0\r\na=1\r\n");
    const CliResult swapped = RunCli({ "export", sea, "-o", Path("out.c"), "--assignment", chs });
    EXPECT_EQ(swapped.status, 1);
    EXPECT_EQ(swapped.err, "vexilpad-cli: " + chs.toStdString() + ": Wrong file format.\n");
    const CliResult charsetWrong
        = RunCli({ "export", sea, "-o", Path("out.c"), "--assignment", sea });
    EXPECT_EQ(charsetWrong.err, "vexilpad-cli: " + sea.toStdString() + ": Wrong file format.\n");
    EXPECT_FALSE(QFile::exists(Path("out.c")));
}

CliResult RunWithInput(const QStringList& arguments, const QString& input,
    const std::vector<std::pair<QString, QString>>& environment = {})
{
    QProcess process;
    PrepareCli(process, arguments, environment);
    process.setStandardInputFile(input);
    return FinishCli(process);
}

TEST_F(CliTest, ADashReadsTheCharsetFromStandardInput)
{
    const std::string bytes = CharsetFileBytes({ { 0x41, 0x0477 }, { 0x0A, 0x3FFF } });
    const QString chs = File("font.chs", bytes);
    const std::vector<std::pair<QString, QString>> epoch { { "SOURCE_DATE_EPOCH", "0" } };

    const QStringList commands[]
        = { { "list", "-" }, { "check", "-" }, { "export", "-", "-o", "-", "--layout", "word" } };
    for (QStringList arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliResult piped = RunWithInput(arguments, chs, epoch);
        arguments.replace(1, chs);
        const CliResult named = RunCli(arguments, epoch);
        EXPECT_EQ(piped.status, named.status);
        EXPECT_EQ(piped.out, named.out);
        EXPECT_EQ(piped.err, named.err);
    }

    // Written to a file: the same table as from the named file.
    const CliResult written = RunWithInput({ "export", "-", "-o", Path("font.c") }, chs, epoch);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(ReadBytes(Path("font.c")), RunCli({ "export", chs, "-o", "-" }, epoch).out);

    // A fault names standard input as compilers do.
    const QString bad = File("bad.chs", Header + "0x41, 1\r\nzz, 1\r\n[END]\r\n");
    const CliResult faulty = RunWithInput({ "list", "-" }, bad);
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.out, "0\t0x41 (A)\t0x0001\n");
    EXPECT_EQ(faulty.err, "vexilpad-cli: <stdin>:4: 'zz' is not a valid integer value.\n");

    // Standard input redirected from the output file would be replaced under it.
    const CliResult over = RunWithInput({ "export", "-", "-o", chs }, chs, epoch);
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.err,
        "vexilpad-cli: Cannot write file \"" + chs.toStdString()
            + "\": it is the input file \"<stdin>\".\n");
    EXPECT_EQ(ReadBytes(chs), bytes);
}

TEST_F(CliTest, CheckNamesTheBitNumbersTheAssignmentReaderClamped)
{
    const QString chs = File("font.chs", CharsetFileBytes({ { 0x41, 0x0477 } }));
    // a is read as 15 and b as 0; c then shares bit 0 with b.
    const QString sea = File(
        "board.sea", "Vexil_SegmentAssignment_V1.0\r\na=16\r\nb=-3\r\nc=0\r\nd=$FFFF\r\nd=3\r\n");
    const CliResult result = RunCli({ "check", chs, "--assignment", sea });
    EXPECT_EQ(result.status, 1);
    const std::string file = sea.toStdString();
    const std::string expected = "segments b, c share output bit 0\n" + file
        + ":2: segment a has bit 16, outside 0 to 15, read as bit 15\n" + file
        + ":3: segment b has bit -3, outside 0 to 15, read as bit 0\n" + file
        + ":5: segment d has bit 65535, outside 0 to 15, read as bit 15\n";
    EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
}

} // namespace
