// An export or render whose output is one of its own inputs, however it is
// named, is refused before anything is written: the input stays as it was.

#include "CliFiles.h"
#include "RunCli.h"
#include "SpawnCli.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

class CliSameFileTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        File("font.chs", m_chs);
        File("seg.sea", m_sea);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
        File("sub/font.chs", m_chs);
    }

    // The inputs byte for byte, and no file added or left behind.
    void ExpectInputsUntouched(const QStringList& contents)
    {
        EXPECT_EQ(ReadBytes(Path("font.chs")), m_chs);
        EXPECT_EQ(ReadBytes(Path("seg.sea")), m_sea);
        EXPECT_EQ(FolderContents(), contents);
    }

    const std::string m_chs = CharsetFileBytes({ { 0x41, 0x0477 }, { 0x01, 0x0440 } });
    const std::string m_sea = "Vexil_SegmentAssignment_V1.0\r\na=15\r\n";
};

TEST_F(CliSameFileTest, AnOutputThatIsAnInputIsRefusedAndTheInputStaysWhole)
{
    const QString folder = m_dir.path();
    ASSERT_TRUE(QFile::link(Path("font.chs"), Path("link.c")));
    ASSERT_TRUE(QFile::link(Path("font.chs"), Path("pic.png")));
    ASSERT_EQ(::link(Path("font.chs").toLocal8Bit().constData(),
                  Path("hard.c").toLocal8Bit().constData()),
        0);
    const QStringList contents { "font.chs", "hard.c", "link.c", "pic.png", "seg.sea", "sub" };
    const struct {
        const char* name;
        QStringList arguments;
        std::string err;
    } cases[] = {
        { "the same name", { "export", "font.chs", "-o", "font.chs" },
            R"(Cannot write file "font.chs": it is the input file "font.chs".)" },
        { "through ./", { "export", "font.chs", "-o", "./font.chs" },
            R"(Cannot write file "./font.chs": it is the input file "font.chs".)" },
        { "through a folder and back", { "export", "sub/../font.chs", "-o", folder + "/font.chs" },
            "Cannot write file \"" + folder.toStdString()
                + R"(/font.chs": it is the input file "sub/../font.chs".)" },
        { "a symbolic link to the input", { "export", "font.chs", "-o", "link.c" },
            R"(Cannot write file "link.c": it is the input file "font.chs".)" },
        { "a hard link to the input", { "export", "font.chs", "-o", "hard.c" },
            R"(Cannot write file "hard.c": it is the input file "font.chs".)" },
        { "the assignment file",
            { "export", "font.chs", "--assignment", "seg.sea", "-o", "seg.sea", "--layout",
                "word" },
            R"(Cannot write file "seg.sea": it is the assignment file "seg.sea".)" },
        { "render onto its input", { "render", "font.chs", "-o", "pic.png" },
            R"(Cannot write file "pic.png": it is the input file "font.chs".)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result = RunCli(c.arguments, { { "SOURCE_DATE_EPOCH", "0" } }, folder);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "vexilpad-cli: " + c.err + "\n");
        ExpectInputsUntouched(contents);
    }

    // A file of the same name elsewhere is another file.
    const CliResult other = RunCli({ "export", "sub/font.chs", "-o", "font.c" }, {}, folder);
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.err, "");
    EXPECT_NE(ReadBytes(Path("font.c")).find("const unsigned char charset[]"), std::string::npos);
}

TEST_F(CliSameFileTest, StandardOutputSentToTheInputIsRefused)
{
    // ">> font.chs": the shell does not empty the file first, so only the
    // program can keep it whole.
    const std::string input = Path("font.chs").toStdString();
    const pid_t pid = StartCli({ "export", Path("font.chs"), "-o", "-" }, Path("err.txt"), [&] {
        const int fd = ::open(input.c_str(), O_WRONLY | O_APPEND);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    });
    ASSERT_GT(pid, 0);
    const int status = WaitForCli(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadBytes(Path("err.txt")),
        "vexilpad-cli: Cannot write to standard output: it is the input file \"" + input + "\".\n");
    EXPECT_EQ(ReadBytes(Path("font.chs")), m_chs);

    // Sent to another file it is written as usual.
    const std::string table = Path("table.c").toStdString();
    const pid_t other = StartCli({ "export", Path("font.chs"), "-o", "-" }, Path("err.txt"), [&] {
        const int fd = ::open(table.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    });
    ASSERT_GT(other, 0);
    const int otherStatus = WaitForCli(other);
    EXPECT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0);
    EXPECT_EQ(ReadBytes(Path("err.txt")), "");
    EXPECT_NE(ReadBytes(Path("table.c")).find("const unsigned char charset[]"), std::string::npos);
}

} // namespace
