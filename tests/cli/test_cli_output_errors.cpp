// What vexilpad-cli says when its output cannot be written or its memory runs
// out, and that nothing a file or its name holds can steer the terminal.

#include "CliFiles.h"
#include "RunCli.h"
#include "SpawnCli.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>

namespace {

class CliOutputTest : public CliTest {
protected:
    // A charset whose list, check and export all print something.
    QString Charset()
    {
        return File("font.chs", CharsetFileBytes({ { 0x41, 0x0477 }, { 0x41, 1 } }));
    }

    // The commands that write to standard output.
    QList<QStringList> Commands()
    {
        const QString chs = Charset();
        return { { "list", chs }, { "check", chs }, { "export", chs, "-o", "-" }, { "--help" } };
    }
};

// The reading end of standard output's pipe already closed.
void ReaderGone()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    ::close(ends[0]);
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
}

TEST_F(CliOutputTest, AFailedStandardOutputNamesItsRealCause)
{
    const struct {
        const char* name;
        std::function<void()> setup;
        std::string err;
    } cases[] = {
        { "a full disk",
            [] {
                const int full = ::open("/dev/full", O_WRONLY);
                ::dup2(full, STDOUT_FILENO);
                ::close(full);
            },
            "Cannot write to standard output: No space left on device.\n" },
        { "a closed descriptor", [] { ::close(STDOUT_FILENO); },
            "Cannot write to standard output: Bad file descriptor.\n" },
        { "a reader gone, SIGPIPE ignored",
            [] {
                ReaderGone();
                ::signal(SIGPIPE, SIG_IGN);
            },
            "Cannot write to standard output: Broken pipe.\n" },
    };
    for (const auto& c : cases) {
        for (const QStringList& command : Commands()) {
            SCOPED_TRACE(c.name + (" " + command.front()).toStdString());
            const pid_t pid = StartCli(command, Path("err.txt"), c.setup);
            ASSERT_GT(pid, 0);
            const int status = WaitForCli(pid);
            ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(ReadBytes(Path("err.txt")), "vexilpad-cli: " + c.err);
        }
    }

    // With SIGPIPE at its default the program ends by it, like any other tool.
    for (const QStringList& command : Commands()) {
        SCOPED_TRACE(command.front().toStdString());
        const pid_t pid = StartCli(command, Path("err.txt"), ReaderGone);
        ASSERT_GT(pid, 0);
        const int status = WaitForCli(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "wait status " << status;
        EXPECT_EQ(ReadBytes(Path("err.txt")), "");
    }
}

// "-o /dev/stdout >> all.c", "-o /dev/fd/3 3>&1 | ..." and "-o >(...)" name a
// descriptor the shell opened: the output goes into it as into a redirect,
// appended where the shell appends, and the file behind it is never replaced.
TEST_F(CliOutputTest, AnOutputNamedByItsDescriptorGoesWhereTheShellOpenedIt)
{
    const QString chs = Charset();
    // Dated as StartCli dates it.
    const pid_t reference = StartCli({ "export", chs, "-o", Path("font.c") }, Path("err.txt"));
    ASSERT_GT(reference, 0);
    ASSERT_EQ(WaitForCli(reference), 0);
    ASSERT_EQ(RunCli({ "import", Path("font.c"), "-o", Path("plain.chs") }).status, 0);
    const std::string exported = ReadBytes(Path("font.c"));
    const std::string imported = ReadBytes(Path("plain.chs"));
    const struct {
        QStringList command;
        std::string made;
    } cases[] = {
        { { "export", chs, "-o", "/dev/stdout" }, exported },
        { { "import", Path("font.c"), "-o", "/dev/stdout" }, imported },
        { { "export", chs, "-o", "/proc/self/fd/1" }, exported },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        WriteBytes(Path("all.c"), "// keep\n");
        const std::string all = Path("all.c").toStdString();
        const pid_t pid = StartCli(c.command, Path("err.txt"), [&all] {
            const int appending = ::open(all.c_str(), O_WRONLY | O_APPEND);
            ::dup2(appending, STDOUT_FILENO);
            ::close(appending);
        });
        ASSERT_GT(pid, 0);
        const int status = WaitForCli(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        EXPECT_EQ(ReadBytes(Path("err.txt")).find("Cannot"), std::string::npos);
        EXPECT_EQ(ReadBytes(Path("all.c")), "// keep\n" + c.made);
    }

    // A pipe on descriptor 3, as a process substitution gives it.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int writeEnd = ends[1];
    const pid_t pid = StartCli(
        { "export", chs, "-o", "/dev/fd/3" }, Path("err.txt"), [writeEnd] { ::dup2(writeEnd, 3); });
    ASSERT_GT(pid, 0);
    ::close(ends[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(count));
    ::close(ends[0]);
    const int status = WaitForCli(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "wait status " << status << ": " << ReadBytes(Path("err.txt"));
    EXPECT_EQ(received, exported);
    EXPECT_EQ(
        FolderContents(), (QStringList { "all.c", "err.txt", "font.c", "font.chs", "plain.chs" }));
}

TEST_F(CliOutputTest, RunningOutOfMemorySaysSoAsTheEditorDoes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than RLIMIT_AS allows";
#endif
    // Four million entries take more memory than the limit leaves once the
    // program is loaded. (A picture too large for memory is refused with its
    // size by render itself.)
    std::string bytes = "VexilCharsetFile_V1.0\r\n[START]\r\n";
    for (int i = 0; i < 4'000'000; ++i)
        bytes += "0x41, 0x0477\r\n";
    const QString large = File("large.chs", bytes + "[END]\r\n");
    const struct {
        QStringList command;
        rlim_t limit;
    } cases[] = {
        { { "list", large }, 16 << 20 },
        { { "check", large }, 16 << 20 },
        { { "export", large, "-o", "-" }, 16 << 20 },
        { { "export", large, "-o", Path("large.c") }, 16 << 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        const rlim_t limit = c.limit;
        const pid_t pid = StartCli(c.command, Path("err.txt"), [limit] {
            const rlimit memory { limit, limit };
            ::setrlimit(RLIMIT_AS, &memory);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        });
        ASSERT_GT(pid, 0);
        const int status = WaitForCli(pid);
        ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(ReadBytes(Path("err.txt")), "vexilpad-cli: Out of memory.\n");
        EXPECT_EQ(FolderContents(), (QStringList { "err.txt", "large.chs" }));
    }
}

// No C0 control but the line ends, no DEL, no C1 control (UTF-8 C2 80 to C2 9F).
void ExpectNoControls(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "byte " << int(byte) << " at " << i;
        EXPECT_NE(byte, 0x7F) << "at " << i;
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            EXPECT_FALSE(next >= 0x80 && next <= 0x9F) << "C1 control at " << i;
        }
    }
}

TEST_F(CliOutputTest, ControlCharactersReachStandardErrorOnlyAsEscapes)
{
    // Set the window title, clear the screen, and the one-byte CSI of C1.
    const QString title = QString::fromUtf8("\x1B]0;owned\x07\x1B[2J.chs");
    const QString csi = QString::fromUtf8("a\xC2\x9B"
                                          "31mb.chs");
    const std::string folder = m_dir.path().toStdString();
    const struct {
        const char* name;
        QStringList arguments;
        int status;
        std::string contains;
    } cases[] = {
        { "a file name", { "list", Path(title) }, 1,
            "Cannot open file \"" + folder + "/\\x1B]0;owned\\x07\\x1B[2J.chs\": No such file" },
        { "a file name with C1", { "check", Path(csi) }, 2, "/a\\x9B31mb.chs\"" },
        { "a file's content",
            { "list",
                File("content.chs",
                    "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 12\x1B[2J\r\n[END]\r\n") },
            1, "'12\\x1B[2J'" },
        { "a command", { QString::fromUtf8("\x1B[2J") }, 2,
            "vexilpad-cli: unknown command \\x1B[2J\n" },
        { "an option of the companion", { "render", "x.chs", "-o", "x.png", "--scale", "\x7F" }, 2,
            "not '\\x7F'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result = RunCli(c.arguments, { { "SOURCE_DATE_EPOCH", "0" } });
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.contains), std::string::npos) << result.err;
        ExpectNoControls(result.err);
    }
}

} // namespace
