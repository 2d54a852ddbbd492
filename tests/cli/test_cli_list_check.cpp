// vexilpad-cli list and check, the usage errors, --help and --version, run as a
// user runs them.

#include "CliFiles.h"
#include "RunCli.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Follows the message of a refused command line. Errors about a file's content come without it, so
// tests that compare the whole error stream tell the two kinds apart.
const std::string UsageHint = "Try 'vexilpad-cli --help' for more information.\n";

// The fields are index, code and segment word, separated by tabs. The character follows the code
// in parentheses only where there is something to see, so 0x0A and 0x20 stand alone.
TEST_F(CliTest, ListPrintsEachEntryInListOrderAsTheGridShowsIt)
{
    // A printable code, a control code, the degree sign, the blank, a repeat.
    const QString chs = File("mixed.chs",
        CharsetFileBytes(
            { { 0x41, 0x0477 }, { 0x0A, 0x3FFF }, { 0xB0, 0xC001 }, { 0x20, 0 }, { 0x41, 1 } }));
    const CliResult result = RunCli({ "list", chs });
    EXPECT_EQ(result.status, 0);
    // The degree sign is written as UTF-8, the two bytes C2 B0. 0xC001 keeps its two top bits, and
    // the second 0x41 stays a line of its own at index 4: nothing is masked, sorted or merged.
    EXPECT_EQ(result.out,
        "0\t0x41 (A)\t0x0477\n"
        "1\t0x0A\t0x3FFF\n"
        "2\t0xB0 (\xC2\xB0)\t0xC001\n"
        "3\t0x20\t0x0000\n"
        "4\t0x41 (A)\t0x0001\n");
    EXPECT_EQ(result.err, "");

    // A charset without entries is valid: no output, and success.
    const CliResult empty = RunCli({ "list", File("empty.chs", CharsetFileBytes({})) });
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
}

// Indexes from 10000 on are put together from two parts: every line across
// the first boundaries carries its own position.
TEST_F(CliTest, ListNumbersEveryEntryAcrossTheTenThousands)
{
    // The last index is 20001, so the list passes both 9999 to 10000 and 19999 to 20000.
    constexpr int Count = 20002;
    const std::vector<std::pair<int, int>> entries(Count, { 0x41, 0x0477 });
    const CliResult result = RunCli({ "list", File("large.chs", CharsetFileBytes(entries)) });
    ASSERT_EQ(result.status, 0) << result.err;
    std::size_t start = 0;
    for (int index = 0; index < Count; ++index) {
        const std::size_t end = result.out.find('\n', start);
        // This must stop the test: npos + 1 wraps to 0, and the search would start again at the
        // first line.
        ASSERT_NE(end, std::string::npos) << "line " << index;
        ASSERT_EQ(
            result.out.substr(start, end - start), std::to_string(index) + "\t0x41 (A)\t0x0477");
        start = end + 1;
    }
    // Nothing may follow the last expected line.
    EXPECT_EQ(start, result.out.size());
}

TEST_F(CliTest, ListOfABrokenFilePrintsTheEntriesBeforeTheFaultThenTheEditorsMessage)
{
    const std::string header = "VexilCharsetFile_V1.0\r\n[START]\r\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string out;
        std::string err;
    } cases[] = {
        { "signature", "VexilCharsetFile_V1.1\r\n[START]\r\n0x41, 1\r\n[END]\r\n", "",
            ": Wrong file format.\n" },
        { "no end marker", header + "0x41, 0x0477\r\n0x42, 1\r\n",
            "0\t0x41 (A)\t0x0477\n1\t0x42 (B)\t0x0001\n", ": Unexpected end of file.\n" },
        { "number", header + "0x41, 0x0477\r\n0x42, 12h\r\n0x43, 1\r\n[END]\r\n",
            "0\t0x41 (A)\t0x0477\n", ":4: '12h' is not a valid integer value.\n" },
        { "empty file", "", "", ": Wrong file format.\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = File("broken.chs", c.bytes);
        const CliResult result = RunCli({ "list", file });
        // The status is 1 even when some entries were printed, so a script must not take output
        // for success.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, c.out);
        // Named as compilers name a file and a line of it, for a build log.
        EXPECT_EQ(result.err, "vexilpad-cli: " + file.toStdString() + c.err);
    }

    const QString missing = Path("missing.chs");
    const CliResult result = RunCli({ "list", missing });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // A file that cannot be opened is named inside the message, with the system's reason, instead
    // of before a colon as for faults in its content.
    EXPECT_EQ(result.err,
        "vexilpad-cli: Cannot open file \"" + missing.toStdString()
            + "\": No such file or directory.\n");
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndSayWhatIsWrong)
{
    // The charset is valid and exists, so what is refused is the command line and not the file.
    const QString chs = File("one.chs", CharsetFileBytes({ { 0x41, 1 } }));
    const QString out = Path("out.c");
    // Some cases stand for a rule. 17 is the first scale past the range. --assign is short for
    // --assignment and is reported by the full name, while --l fits two options and is refused.
    // The line break in an array name is shown as \x0A, which keeps the message on one line. The
    // euro sign exists in Windows-1252, so only the snowman after it is named.
    const struct {
        QStringList arguments;
        std::string message;
    } cases[] = {
        { {}, "no command given" },
        { { "frobnicate" }, "unknown command frobnicate" },
        { { "list" }, "no charset file given" },
        { { "list", chs, chs }, "more than one charset file given" },
        { { "list", chs, "--verbose" }, "unknown option --verbose" },
        { { "export", chs }, "no output file given (-o OUT.c, or -o - for standard output)" },
        { { "export", chs, "-o" }, "option -o needs a value" },
        { { "export", chs, "-o", out, "-o", out }, "option -o given twice" },
        { { "export", chs, "-o", out, "--layout", "dword" },
            "unknown layout 'dword' (byte, byte-code, word, code-data or indexed)" },
        { { "export", chs, "-o", out, "--low-byte-first=yes" },
            "option --low-byte-first takes no value" },
        { { "render", chs, "-o", Path("out.jpg") }, "the output file must end in .svg or .png" },
        { { "render", chs, "-o", Path("out.png"), "--scale", "1.5" },
            "the scale must be a whole number from 1 to 16, not '1.5'" },
        { { "render", chs, "-o", Path("out.png"), "--scale=17" },
            "the scale must be a whole number from 1 to 16, not '17'" },
        { { "check", chs, "--assignment" }, "option --assignment needs a value" },
        { { "check", chs, "--assign" }, "option --assignment needs a value" },
        // A shortened option must name one.
        { { "export", chs, "-o", out, "--l", "word" },
            "option --l is ambiguous (--layout, --low-byte-first)" },
        { { "list", chs, "--help=yes" }, "option --help takes no value" },
        { { "help", "frobnicate" }, "unknown command frobnicate" },
        // A forgotten -o is named as such, not as a second charset.
        { { "export", chs, out },
            "no output file given: write -o before '" + out.toStdString()
                + "' to write the result there" },
        { { "render", chs, "pic.png" },
            "no output file given: write -o before 'pic.png' to write the result there" },
        // The array name goes into the C source as it is.
        { { "export", chs, "-o", out, "--name", "1st" },
            "the array name '1st' is not a C identifier" },
        { { "export", chs, "-o", out, "--name", "font 14" },
            "the array name 'font 14' is not a C identifier" },
        { { "export", chs, "-o", out, "--name", "int" },
            "the array name 'int' is not a C identifier" },
        { { "export", chs, "-o", out, "--name", "a\nint b" },
            "the array name 'a\\x0Aint b' is not a C identifier" },
        { { "export", chs, "-o", out, "--name", "gr\u00F6\u00DFe" },
            "the array name 'gr\u00F6\u00DFe' is not a C identifier" },
        { { "export", chs, "-o", out, "--name=" }, "the array name '' is not a C identifier" },
        // A character the file's encoding lacks would become '?'; the euro sign has a place.
        { { "export", chs, "-o", out, "--preceding", "// \u20AC \u2603" },
            "--preceding: '\u2603' cannot be written in Windows-1252, the encoding of the C "
            "source" },
        { { "export", chs, "-o", out, "--succeeding", "\U0001F600" },
            "--succeeding: '\U0001F600' cannot be written in Windows-1252, the encoding of the C "
            "source" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "vexilpad-cli: " + c.message + "\n" + UsageHint);
    }
    // No refused command may have created its output file: out.c and the pictures must not be
    // there, only the charset.
    EXPECT_EQ(FolderContents(), QStringList { "one.chs" });
}

TEST_F(CliTest, HelpAndVersionAnswerOnStandardOutput)
{
    // Only the start of the help text is compared. With import, -h comes before an unknown option
    // and still gets the help, where the unknown option alone would be a usage error.
    const struct {
        QStringList arguments;
        std::string start;
    } cases[] = {
        { { "--help" }, "Usage:\n  vexilpad-cli list FILE.chs\n" },
        { { "-h" }, "Usage:\n  vexilpad-cli list FILE.chs\n" },
        { { "help" }, "Usage:\n  vexilpad-cli list FILE.chs\n" },
        // A command's help is its own, wherever --help stands, shortened or not.
        { { "export", "in.chs", "--help" }, "Usage:\n  vexilpad-cli export FILE.chs -o OUT.c " },
        { { "import", "-h", "--frobnicate" }, "Usage:\n  vexilpad-cli import TABLE -o FILE.chs " },
        { { "check", "--he" },
            "Usage:\n  vexilpad-cli check FILE.chs [--assignment FILE.sea] [--ascii]\n" },
        { { "help", "render" }, "Usage:\n  vexilpad-cli render FILE.chs -o OUT.svg|OUT.png " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult help = RunCli(c.arguments);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with(c.start)) << help.out;
        // The general help and that of a single command must both explain the exit status.
        EXPECT_NE(help.out.find("Exit status"), std::string::npos);
        EXPECT_EQ(help.err, "");
    }
    const CliResult version = RunCli({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vexilpad-cli 1.0.0.0\n");
}

TEST_F(CliTest, OptionsEndAtADoubleDashSoAFileNameMayBeginWithADash)
{
    File("-dash.chs", CharsetFileBytes({ { 0x41, 1 } }));
    // The program runs in the test's folder so that the bare name -dash.chs can be found. A full
    // path would begin with a slash and never look like an option.
    const CliResult plain = RunCli({ "list", "-dash.chs" }, {}, m_dir.path());
    EXPECT_EQ(plain.status, 2);
    EXPECT_EQ(plain.err, "vexilpad-cli: unknown option -dash.chs\n" + UsageHint);

    const CliResult ended = RunCli({ "list", "--", "-dash.chs" }, {}, m_dir.path());
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out, "0\t0x41 (A)\t0x0001\n");
}

// Every printable code but 'Z' and '~', then a second 'A' and the degree sign
// with bit 15 set.
std::vector<std::pair<int, int>> GappyEntries()
{
    // The checks below rely on the positions. 0x21 to 0x7D are 93 codes, 92 without 'Z', so they
    // fill indexes 0 to 91 with 'A' at 0x41 - 0x21 = 32. The second 'A' gets index 92 and the
    // degree sign 93. The blank is missing too, but is not counted as a gap.
    std::vector<std::pair<int, int>> entries;
    for (int code = 0x21; code <= 0x7D; ++code) {
        if (code != 'Z')
            entries.push_back({ code, 0x0001 });
    }
    entries.push_back({ 'A', 0x0477 });
    entries.push_back({ 0xB0, 0x8001 });
    return entries;
}

TEST_F(CliTest, CheckReportsDuplicatesGapsAndStrayBitsAndExitsWithOne)
{
    const QString chs = File("gappy.chs", CharsetFileBytes(GappyEntries()));
    const CliResult result = RunCli({ "check", chs });
    EXPECT_EQ(result.status, 1);
    // The findings are kept as separate strings because the later runs expect the same lines with
    // others between or after them, or without the stray bit.
    const std::string duplicate = "duplicate code 0x41 (A) at indexes 32, 92\n";
    const std::string stray = "index 93 (0xB0 (\xC2\xB0)): segment word 0x8001 has the comma "
                              "(bit 15) set, which is not exported\n";
    EXPECT_EQ(result.out, duplicate + stray);
    EXPECT_EQ(result.err, "");

    // The missing printable codes only when asked for; with an assignment that
    // puts m and n on one bit, that is reported too.
    const QString sea = File("shared.sea", vexil::test::SharedBitAssignmentText);
    const CliResult shared = RunCli({ "check", chs, "--ascii", "--assignment", sea });
    EXPECT_EQ(shared.status, 1);
    // The order is fixed: duplicates, missing codes, stray bits, then shared output bits. A script
    // that compares the output depends on it.
    EXPECT_EQ(shared.out,
        duplicate + "2 printable codes without an entry: Z ~\n" + stray
            + "segments m, n share output bit 5\n");

    // A board that exports the comma takes bit 15 as it is; the comma is named
    // where it shares a bit.
    const QString comma = File("comma.sea", vexil::test::SharedBitAssignmentText + "Comma = 5\r\n");
    // The assignment now gives the comma an output bit, so 0x8001 is no longer a stray and its
    // line goes. Without --ascii the gaps at Z and ~ are not mentioned either.
    const CliResult exported = RunCli({ "check", chs, "--assignment", comma });
    EXPECT_EQ(exported.status, 1);
    EXPECT_EQ(exported.out, duplicate + "segments m, n, comma share output bit 5\n");
}

// A charset of digits alone passes a build's gate; --ascii holds it to every
// printable code.
TEST_F(CliTest, CheckAsksForPrintableAsciiOnlyWithAscii)
{
    std::vector<std::pair<int, int>> digits;
    for (int code = '0'; code <= '9'; ++code)
        digits.push_back({ code, 0x003F });
    const QString chs = File("digits.chs", CharsetFileBytes(digits));
    // No findings means no output at all; joining both streams checks them in one comparison.
    const CliResult clean = RunCli({ "check", chs });
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out + clean.err, "");

    const CliResult ascii = RunCli({ "check", "--ascii", chs });
    EXPECT_EQ(ascii.status, 1);
    // The printable codes 0x21 to 0x7E are 94, and the ten digits leave 84. The blank is not among
    // them, so the list begins with '!'. A result of 0 from rfind with position 0 means that the
    // output starts with this text; the rest of the list is not compared.
    EXPECT_EQ(ascii.out.rfind(
                  "84 printable codes without an entry: ! \" # $ % & ' ( ) * + , - . / : ;", 0),
        0u)
        << ascii.out;
    EXPECT_EQ(ascii.err, "");
}

TEST_F(CliTest, CheckOfACompleteCharsetFindsNothingAndExitsWithZero)
{
    std::vector<std::pair<int, int>> entries;
    // 0x3FFF sets bits 0 to 13 and leaves the comma, bit 15, clear, so there is no stray bit to
    // report. The blank has the word 0, which is no finding.
    for (int code = 0x20; code <= 0x7E; ++code)
        entries.push_back({ code, code == 0x20 ? 0 : 0x3FFF });
    const QString chs = File("full.chs", CharsetFileBytes(entries));
    const QString sea = File("default.sea", vexil::test::DefaultAssignmentText);
    const CliResult result = RunCli({ "check", chs, "--assignment", sea });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

// Trouble is 2, as for grep and diff, so that a gate tells it from findings.
TEST_F(CliTest, CheckOfAFileThatFailsShowsTheMessageAndNoFindingsAndExitsWithTwo)
{
    // This charset has findings of its own, so the empty output below proves that none are printed
    // once the assignment fails to load.
    const QString chs = File("gappy.chs", CharsetFileBytes(GappyEntries()));
    const QString sea = File("bad.sea", "a=1\r\n");
    const CliResult badAssignment = RunCli({ "check", chs, "--assignment", sea });
    EXPECT_EQ(badAssignment.status, 2);
    EXPECT_EQ(badAssignment.out, "");
    EXPECT_EQ(badAssignment.err, "vexilpad-cli: " + sea.toStdString() + ": Wrong file format.\n");

    // The file ends without [END]. For the same fault list exits with 1; here 1 already means
    // findings, so it has to be 2.
    const QString bad = File("bad.chs", "VexilCharsetFile_V1.0\r\n[START]\r\n");
    const CliResult badCharset = RunCli({ "check", bad });
    EXPECT_EQ(badCharset.status, 2);
    EXPECT_EQ(badCharset.out, "");
    EXPECT_EQ(badCharset.err, "vexilpad-cli: " + bad.toStdString() + ": Unexpected end of file.\n");

    const CliResult missing = RunCli({ "check", Path("missing.chs") });
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    // Only the start is compared, up to the path; the reason after it is left open.
    EXPECT_EQ(missing.err.rfind(
                  "vexilpad-cli: Cannot open file \"" + Path("missing.chs").toStdString(), 0),
        0u)
        << missing.err;
}

} // namespace
