// Ctrl-C, a kill or a closed terminal during a large export: the program ends
// by that signal, as the shell expects, and leaves neither a hidden temporary
// file nor a changed target.

#include "CliFiles.h"
#include "SpawnCli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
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

TEST_F(CliTest, AnInterruptedExportEndsByItsSignalAndLeavesNoTemporaryFile)
{
    const std::string old = "old table\r\n";
    std::size_t entries = 1 << 19;
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(strsignal(signal));
        bool interruptedWhileWriting = false;
        // A fast machine may finish a smaller export before the signal comes.
        for (int attempt = 0; attempt < 5 && !interruptedWhileWriting; ++attempt) {
            File("font.chs", LargeCharsetBytes(entries));
            File("font.c", old);
            const pid_t pid
                = StartCli({ "export", Path("font.chs"), "-o", Path("font.c") }, Path("err.txt"));
            ASSERT_GT(pid, 0);
            int status = 0;
            bool ended = false;
            bool sent = false;
            while (!sent && !(ended = Ended(pid, status))) {
                for (const QString& name : FolderContents()) {
                    if (name.startsWith(".font.c.") && name.endsWith(".tmp")) {
                        ::kill(pid, signal);
                        sent = true;
                        break;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!ended)
                status = WaitForCli(pid);
            const bool replaced = ReadBytes(Path("font.c")) != old;
            interruptedWhileWriting = sent && !replaced;
            if (interruptedWhileWriting) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
                    << "wait status " << status;
                EXPECT_EQ(ReadBytes(Path("err.txt")), "");
                EXPECT_EQ(FolderContents(), (QStringList { "err.txt", "font.c", "font.chs" }));
            }
            entries *= 2;
        }
        EXPECT_TRUE(interruptedWhileWriting) << "every export finished before its signal";
        entries /= 2;
    }
}

} // namespace
