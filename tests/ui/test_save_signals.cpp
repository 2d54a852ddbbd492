// The editor's saves and a signal that ends it (SIGTERM at the end of a
// session, SIGHUP when its terminal goes): the temporary file is removed and
// the editor ends by the signal, the old file as it was. And a FIFO, which
// would hang the window until something read it, is refused.

#include "../ChildSignals.h"
#include "CSourceExportDlg.h"
#include "WidgetInput.h"
#include "test_main_window.h"

#include <QDir>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using SaveSignals = MainWindowTest;

QStringList FolderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_F(SaveSignals, ASignalDuringASaveRemovesTheTemporaryAndEndsTheEditor)
{
    const QString target = folder.filePath("font.chs");
    std::size_t entries = 1 << 20;
    for (const int signal : { SIGTERM, SIGHUP, SIGQUIT }) {
        SCOPED_TRACE(strsignal(signal));
        bool interrupted = false;
        for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
            {
                QFile old(target);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
                old.write("old\r\n");
            }
            while (charset.size() < entries)
                charset.append({ static_cast<std::uint8_t>(charset.size()), 0x0477 });
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Only the save, in the child, which then ends without a word.
                vexil::test::RestoreDefaultSignals();
                const struct rlimit none {
                    0, 0
                };
                ::setrlimit(RLIMIT_CORE, &none);
                saveAs(target);
                ::_exit(dialogs.errors.isEmpty() ? 0 : 3);
            }
            bool sent = false;
            int status = 0;
            while (!sent && ::waitpid(child, &status, WNOHANG) == 0) {
                for (const QString& name : FolderEntries(folder.path())) {
                    if (name.startsWith(".font.chs.") && name.endsWith(".tmp")) {
                        ::kill(child, signal);
                        sent = true;
                    }
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (sent)
                ::waitpid(child, &status, 0);
            QFile written(target);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            interrupted = sent && written.readAll() == "old\r\n";
            if (interrupted) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
                    << "wait status " << status;
                EXPECT_EQ(FolderEntries(folder.path()), QStringList { "font.chs" });
            } else {
                entries *= 2;
            }
        }
        EXPECT_TRUE(interrupted) << "every save finished before its signal";
    }
}

// Opens the FIFO for reading after a while, so that a window that waits for a
// reader fails its test instead of hanging it.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString& fifo)
        : m_thread([this, path = fifo.toStdString()] {
            for (int i = 0; i < 100 && !m_done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (m_done)
                return;
            const int fd = ::open(path.c_str(), O_RDONLY);
            char buffer[4096];
            while (::read(fd, buffer, sizeof buffer) > 0) { }
            ::close(fd);
        })
    {
    }
    ~FifoWatchdog()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done { false };
    std::thread m_thread;
};

TEST_F(SaveSignals, AFifoIsRefusedAsATargetWithoutWaiting)
{
    const QString fifo = folder.filePath("pipe.chs");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    const QString message = "Cannot write file \"" + fifo
        + "\": It is a FIFO (named pipe), which would wait for a program to read it.";
    addCharacter("0x41", 0x0477);
    {
        FifoWatchdog watchdog(fifo);
        saveAs(fifo);
    }
    EXPECT_EQ(dialogs.errors, QStringList { message });
    EXPECT_TRUE(window->CharsetChanged());

    // The export and the assignment from the export dialog.
    Tdlg_cSourceFileExport dialog(charset, dialogs);
    ShowActive(dialog);
    for (const char* button : { "bbtn_startExport", "bbtn_assignmentSave" }) {
        SCOPED_TRACE(button);
        dialogs.errors.clear();
        dialogs.fileAnswers.push_back(fifo);
        FifoWatchdog watchdog(fifo);
        QTest::mouseClick(ChildNamed<QPushButton>(dialog, button), Qt::LeftButton);
        EXPECT_EQ(dialogs.errors, QStringList { message });
    }
    struct stat info { };
    ASSERT_EQ(::stat(fifo.toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

} // namespace
