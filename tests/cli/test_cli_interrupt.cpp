// Ctrl-C, a kill or a closed terminal during a large export or render: the
// program ends by that signal, as the shell expects, and leaves neither a
// hidden temporary file nor a changed target.

#include "CliFiles.h"
#include "SpawnCli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

// A charset file of count entries, written without the editor's formatting
// helpers for speed.
std::string LargeCharsetBytes(std::size_t count)
{
    std::string bytes = "VexilCharsetFile_V1.0\r\n[START]\r\n";
    bytes.reserve(bytes.size() + count * 14 + 8);
    for (std::size_t i = 0; i < count; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "0x%.2X, 0x%.4X\r\n", static_cast<unsigned>(i & 0xFF),
            static_cast<unsigned>(i & 0x3FFF));
        bytes += line;
    }
    return bytes + "[END]\r\n";
}

void NoCoreDump()
{
    const struct rlimit none {
        0, 0
    };
    ::setrlimit(RLIMIT_CORE, &none);
}

class CliInterruptTest : public CliTest {
protected:
    // Runs the command on a charset of entries (doubled whenever the program
    // finished before its signal came) and sends each signal as soon as the
    // target's temporary file exists.
    void ExpectCleanInterrupts(
        const QStringList& command, const QString& target, std::size_t entries)
    {
        const std::string old = "old content\r\n";
        const QString temporaryStart = '.' + target + '.';
        // Every signal that ends a program by default and may come from
        // outside; SIGQUIT's core dump is turned off for the test.
        for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                 SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF, SIGRTMIN + 3 }) {
            SCOPED_TRACE(strsignal(signal));
            bool interruptedWhileWriting = false;
            for (int attempt = 0; attempt < 5 && !interruptedWhileWriting; ++attempt) {
                File("font.chs", LargeCharsetBytes(entries));
                File(target, old);
                const pid_t pid = StartCli(command, Path("err.txt"), NoCoreDump);
                ASSERT_GT(pid, 0);
                int status = 0;
                bool ended = false;
                bool sent = false;
                while (!sent && !(ended = Ended(pid, status))) {
                    for (const QString& name : FolderContents()) {
                        if (name.startsWith(temporaryStart) && name.endsWith(".tmp")) {
                            ::kill(pid, signal);
                            sent = true;
                            break;
                        }
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (!ended)
                    status = WaitForCli(pid);
                interruptedWhileWriting = sent && ReadBytes(Path(target)) == old;
                if (interruptedWhileWriting) {
                    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
                        << "wait status " << status;
                    EXPECT_EQ(ReadBytes(Path("err.txt")), "");
                    QStringList expected { "err.txt", "font.chs", target };
                    expected.sort();
                    EXPECT_EQ(FolderContents(), expected);
                } else {
                    entries *= 2;
                }
            }
            EXPECT_TRUE(interruptedWhileWriting) << "every run finished before its signal";
        }
    }
};

TEST_F(CliInterruptTest, AnInterruptedExportEndsByItsSignalAndLeavesNoTemporaryFile)
{
    ExpectCleanInterrupts({ "export", Path("font.chs"), "-o", Path("font.c") }, "font.c", 1 << 19);
}

// A source and its header, signalled at moments spread over the whole export,
// the renames at its end too: both files are old or both are new, never one
// of each, and nothing is left beside them.
TEST_F(CliInterruptTest, AnInterruptedPairLeavesBothOldOrBothNew)
{
    using Clock = std::chrono::steady_clock;
    const std::string oldSource = "old source\r\n";
    const std::string oldHeader = "// ---------------------------------\r\n"
                                  "// Exported charset from \"Vexilpad\"\r\n"
                                  "// ---------------------------------\r\n"
                                  "old header\r\n";
    File("font.chs", LargeCharsetBytes(1 << 17));
    const QStringList command { "export", Path("font.chs"), "-o", Path("font.c"), "--header",
        Path("font.h") };
    const auto start = Clock::now();
    ASSERT_EQ(WaitForCli(StartCli(command, Path("err.txt"))), 0) << ReadBytes(Path("err.txt"));
    const Clock::duration whole = Clock::now() - start;
    int interrupted = 0;
    int finished = 0;
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(strsignal(signal));
        for (int step = 0; step <= 24; ++step) {
            SCOPED_TRACE(step);
            File("font.c", oldSource);
            File("font.h", oldHeader);
            const pid_t pid = StartCli(command, Path("err.txt"), NoCoreDump);
            ASSERT_GT(pid, 0);
            // From the start to a little past the usual end, the last steps
            // closest together.
            const double share = step < 16 ? step / 16.0 : 0.9 + (step - 16) * 0.025;
            std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(whole * share));
            ::kill(pid, signal);
            const int status = WaitForCli(pid);
            const std::string source = ReadBytes(Path("font.c"));
            const std::string header = ReadBytes(Path("font.h"));
            if (source == oldSource) {
                EXPECT_EQ(header, oldHeader);
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
                    << "wait status " << status;
                ++interrupted;
            } else {
                EXPECT_NE(header, oldHeader);
                EXPECT_NE(header.find("#define CHARSET_COUNT 131072"), std::string::npos);
                ++finished;
            }
            EXPECT_EQ(
                FolderContents(), (QStringList { "err.txt", "font.c", "font.chs", "font.h" }));
        }
    }
    EXPECT_GT(interrupted, 0);
    EXPECT_GT(finished, 0);
}

TEST_F(CliInterruptTest, AnInterruptedRenderEndsByItsSignalAndLeavesNoTemporaryFile)
{
    // SVG: the most bytes to write for the time spent drawing.
    ExpectCleanInterrupts({ "render", Path("font.chs"), "-o", Path("pic.svg") }, "pic.svg", 1000);
}

// Signals are held only while the file is written: Ctrl-C while a large PNG is
// drawn ends the program at once, not once the picture is done.
TEST_F(CliInterruptTest, ARenderEndsAtOnceWhileItDraws)
{
    using Clock = std::chrono::steady_clock;
    const QStringList command { "render", Path("font.chs"), "-o", Path("pic.png") };
    // A picture that takes three seconds or more to make, drawing the first
    // quarter or so of that time, encoding the rest.
    std::size_t entries = 1000;
    Clock::duration whole {};
    while (whole < std::chrono::seconds(3) && entries < (1u << 18)) {
        entries *= 2;
        File("font.chs", LargeCharsetBytes(entries));
        const auto start = Clock::now();
        const pid_t pid = StartCli(command, Path("err.txt"));
        ASSERT_GT(pid, 0);
        ASSERT_EQ(WaitForCli(pid), 0) << ReadBytes(Path("err.txt"));
        whole = Clock::now() - start;
    }
    QFile::remove(Path("pic.png"));
    const pid_t pid = StartCli(command, Path("err.txt"));
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(whole / 10);
    const auto sent = Clock::now();
    ::kill(pid, SIGINT);
    const int status = WaitForCli(pid);
    EXPECT_LT(Clock::now() - sent, whole / 6) << "held back while drawing";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "wait status " << status;
    EXPECT_EQ(ReadBytes(Path("err.txt")), "");
    EXPECT_EQ(FolderContents(), (QStringList { "err.txt", "font.chs" }));
}

// A file size limit ("ulimit -f") that the export passes: the temporary is
// removed and the message names the file and the limit, instead of an end by
// SIGXFSZ without a word.
TEST_F(CliInterruptTest, AFileSizeLimitIsNamedAndLeavesNoTemporaryFile)
{
    File("font.chs", LargeCharsetBytes(1 << 14));
    File("font.c", "old content\r\n");
    const pid_t pid
        = StartCli({ "export", Path("font.chs"), "-o", Path("font.c") }, Path("err.txt"), [] {
              const struct rlimit limit {
                  100000, 100000
              };
              ::setrlimit(RLIMIT_FSIZE, &limit);
          });
    ASSERT_GT(pid, 0);
    const int status = WaitForCli(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    EXPECT_EQ(ReadBytes(Path("err.txt")),
        "vexilpad-cli: Cannot write file \"" + Path("font.c").toStdString()
            + "\": File too large (files are limited to 100000 bytes here)\n");
    EXPECT_EQ(ReadBytes(Path("font.c")), "old content\r\n");
    EXPECT_EQ(FolderContents(), (QStringList { "err.txt", "font.c", "font.chs" }));
}

// A FIFO is written into with no temporary file, and opening it waits for a
// reader: Ctrl-C must end that wait, not be held back.
TEST_F(CliInterruptTest, AnExportWaitingForTheReaderOfAFifoEndsAtOnce)
{
    File("font.chs", LargeCharsetBytes(4));
    ASSERT_EQ(::mkfifo(Path("pipe.c").toStdString().c_str(), 0644), 0);
    const pid_t pid
        = StartCli({ "export", Path("font.chs"), "-o", Path("pipe.c") }, Path("err.txt"));
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, SIGINT);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    bool ended = false;
    while (!(ended = Ended(pid, status)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!ended) {
        ::kill(pid, SIGKILL);
        WaitForCli(pid);
    }
    ASSERT_TRUE(ended) << "still waiting after SIGINT";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "wait status " << status;
}

} // namespace
