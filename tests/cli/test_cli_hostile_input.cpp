// Endless, huge and sparse inputs run under a tight address-space limit: the
// readers keep only what they need, so each gives its error or its result as
// with a small file, and a long bad number gives a short message.

#include "CliFiles.h"
#include "RunCli.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Several times what the program needs for its code and libraries, and less
// than a reader needs that keeps a whole line of a hole.
constexpr std::uint64_t MemoryLimit = std::uint64_t { 128 } << 20;
// Together with MemoryLimit this sets how strict the tests are: the hole is 104,857,600 bytes and
// the limit 134,217,728, so a reader that held the hole in memory would have 28 MiB left for
// everything else. Change one only with the other in mind.
constexpr qint64 Hole = qint64 { 100 } << 20;
const std::string Header = "VexilCharsetFile_V1.0\r\n[START]\r\n";
const std::string Ellipsis = "\xE2\x80\xA6";

class HostileInput : public CliTest {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before the folder is set up, and gtest then leaves out the
        // test body. This covers the whole fixture, the pipe cases that set no limit included.
        if (VEXIL_UNDER_ASAN)
            GTEST_SKIP() << "AddressSanitizer needs more address space than the limit allows";
        CliTest::SetUp();
    }

    // A file of the given bytes, a hole of NUL bytes that takes no disk, and more bytes.
    QString SparseFile(
        const QString& name, const std::string& before, qint64 hole, const std::string& after = {})
    {
        const QString path = Path(name);
        QFile file(path);
        // EXPECT and not ASSERT, because gtest's ASSERT macros work only in functions that return
        // void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before.data(), static_cast<qint64>(before.size()));
        // With nothing to follow, growing the file makes the hole its tail. Otherwise the seek
        // goes past the end, and the write there leaves a gap that reads as NUL bytes.
        if (after.empty()) {
            EXPECT_TRUE(file.resize(static_cast<qint64>(before.size()) + hole));
        } else {
            file.seek(static_cast<qint64>(before.size()) + hole);
            file.write(after.data(), static_cast<qint64>(after.size()));
        }
        return path;
    }
};

TEST_F(HostileInput, ListGivesTheErrorOrTheEntries)
{
    const struct {
        const char* name;
        QString file;
        int status;
        std::string out;
        // What follows the program and file name in the message; empty means that nothing at all
        // may be printed.
        std::string err;
    } cases[] = {
        { "endless zeros", "/dev/zero", 1, "", ": Wrong file format.\n" },
        { "two entries, then a 200 GB hole",
            SparseFile("sparse.chs", CharsetFileBytes({ { 0x41, 1 }, { 0x42, 2 } }),
                qint64 { 200'000'000'000 }),
            0, "0\t0x41 (A)\t0x0001\n1\t0x42 (B)\t0x0002\n", "" },
        { "100 MB comment line",
            SparseFile("comment.chs", Header + ";", Hole, "\r\n65, 1\r\n[END]\r\n"), 0,
            "0\t0x41 (A)\t0x0001\n", "" },
        { "100 MB of NULs before the entry",
            SparseFile("blanks.chs", Header, Hole, "65, 0x0C37\r\n[END]\r\n"), 0,
            "0\t0x41 (A)\t0x0C37\n", "" },
        { "100 MB of NULs inside the entry",
            SparseFile("inside.chs", Header + "0x41,", Hole, "0x0C37\r\n[END]\r\n"), 0,
            "0\t0x41 (A)\t0x0C37\n", "" },
        { "100 MB line before the start marker",
            SparseFile("skipped.chs", "VexilCharsetFile_V1.0\r\n[START]", Hole,
                "\r\n[START]\r\n65, 1\r\n[END]\r\n"),
            0, "0\t0x41 (A)\t0x0001\n", "" },
        { "1 MB bad number",
            File("bad.chs", Header + "65, 1\r\n" + std::string(1 << 20, '9') + ", 1\r\n[END]\r\n"),
            1, "0\t0x41 (A)\t0x0001\n",
            ":4: '" + std::string(40, '9') + Ellipsis + "' is not a valid integer value.\n" },
        { "NUL inside a number",
            File("nul.chs",
                Header
                    + std::string("0x4\0"
                                  "1, 1\r\n[END]\r\n",
                        16)),
            1, "", ":3: '0x4\\x001' is not a valid integer value.\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result = RunCliInAddressSpace({ "list", c.file }, MemoryLimit);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err.empty() ? "" : "vexilpad-cli: " + c.file.toStdString() + c.err);
    }
}

TEST_F(HostileInput, ExportWithAnEndlessOrHugeAssignment)
{
    const QString chs = File("in.chs", CharsetFileBytes({ { 0x41, 0x0001 } }));
    const QString out = Path("out.c");
    const CliResult endless = RunCliInAddressSpace(
        { "export", chs, "-o", out, "--assignment", "/dev/zero" }, MemoryLimit);
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err, "vexilpad-cli: /dev/zero: Wrong file format.\n");
    EXPECT_FALSE(QFile::exists(out));

    // A 100 MB line without "=" is skipped; the line after it applies.
    const std::string signature = "Vexil_SegmentAssignment_V1.0\r\n";
    // The value line carries 1000 NULs before its 5 and must still read as a=5, like the small
    // file.
    const QString huge = SparseFile(
        "huge.sea", signature + ";", Hole, "\r\na=" + std::string(1000, '\0') + "5\r\n");
    const QString small = File("small.sea", signature + "a=5\r\n");
    const std::vector<std::pair<QString, QString>> epoch { { "SOURCE_DATE_EPOCH", "0" } };
    const CliResult read
        = RunCliInAddressSpace({ "export", chs, "-o", out, "--assignment", huge }, MemoryLimit);
    EXPECT_EQ(read.status, 0) << read.err;
    const CliResult expected = RunCli({ "export", chs, "-o", "-", "--assignment", small }, epoch);
    ASSERT_EQ(expected.status, 0) << expected.err;
    // The dates are left out because only the second run has its time pinned by SOURCE_DATE_EPOCH.
    EXPECT_EQ(LinesWithoutDate(ReadBytes(out)), LinesWithoutDate(expected.out));
    // Equal outputs would also come from two runs that both ignored the assignment. The entry
    // lights only segment a, so a=5 must give 1 << 5 = 0x20 in the low byte, after the code 0x41
    // and a high byte of 0x00.
    EXPECT_NE(expected.out.find("0x41, 0x00, 0x20"), std::string::npos) << "a on bit 5";
}

// Endless or binary input ends with its error at once, without reading on to
// the end: devices, and a pipe that never ends.
TEST_F(HostileInput, ImportEndsAtOnceOnEndlessInput)
{
    const struct {
        const char* name;
        QString file;
        // The end of the message. In the hole case "0x41 " fills columns 1 to 5, so the first NUL
        // is at column 6.
        std::string err;
    } files[] = {
        { "endless zeros", "/dev/zero", ":1:1: The byte 0x00 is not C source.\n" },
        // Whatever the first bytes are, an error among them.
        { "random bytes", "/dev/urandom", "" },
        { "a 100 MB hole after the first number", SparseFile("hole.c", "0x41 ", Hole),
            ":1:6: The byte 0x00 is not C source.\n" },
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.name);
        const CliResult result
            = RunCliInAddressSpace({ "import", c.file, "-o", Path("x.chs") }, MemoryLimit);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.starts_with("vexilpad-cli: " + c.file.toStdString() + ":"))
            << result.err;
        // An empty err still asks for a message that ends its line.
        EXPECT_TRUE(result.err.ends_with(c.err.empty() ? "\n" : c.err)) << result.err;
    }

    const struct {
        const char* name;
        QStringList words; // what yes repeats
        QStringList options;
        std::string err;
    } pipes[] = {
        { "a word on each line", {}, {},
            ":100001:1: A declaration of more than 100000 tokens: this is not C source.\n" },
        { "an opening brace on each line", { "{" }, {},
            ":1:1: Unexpected '{' outside a declaration.\n" },
        { "numbers without end", { "0x41," }, { "--layout", "word" },
            ":257:1: Entry 256 would get the code 0x100, past 0xFF.\n" },
    };
    for (const auto& c : pipes) {
        SCOPED_TRACE(c.name);
        QProcess yes;
        QProcess cli;
        yes.setProgram("yes");
        yes.setArguments(c.words);
        // The pipe has to be set up before either process starts.
        yes.setStandardOutputProcess(&cli);
        PrepareCli(cli, QStringList { "import", "-", "-o", Path("x.chs") } + c.options);
        yes.start();
        const CliResult result = FinishCli(cli, 20000);
        // Nothing else here stops yes, and this comes before the ASSERT, whose early return would
        // otherwise leave it running.
        yes.kill();
        yes.waitForFinished();
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "vexilpad-cli: <stdin>" + c.err);
    }
    // Every run above names this same output, so one check at the end covers the files and the
    // pipes.
    EXPECT_FALSE(QFile::exists(Path("x.chs")));
}

} // namespace
