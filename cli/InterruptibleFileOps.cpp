#include "InterruptibleFileOps.h"

#include <cerrno>
#include <pthread.h>

// The Windows form is in InterruptibleFileOpsWindows.cpp.

namespace {

constexpr int Interrupting[] = { SIGINT, SIGTERM, SIGHUP };

} // namespace

InterruptibleFileOps::InterruptibleFileOps()
{
    sigemptyset(&m_held);
    pthread_sigmask(SIG_SETMASK, nullptr, &m_previous);
    for (const int signal : Interrupting) {
        // An ignored or handled signal, or one the caller blocks, must keep
        // doing what it does; a blocked ignored signal would still be pending.
        struct sigaction action { };
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_DFL
            && sigismember(&m_previous, signal) == 0)
            sigaddset(&m_held, signal);
    }
    pthread_sigmask(SIG_BLOCK, &m_held, nullptr);
}

InterruptibleFileOps::~InterruptibleFileOps()
{
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

bool InterruptibleFileOps::interrupted() const
{
    sigset_t pending;
    if (sigpending(&pending) != 0)
        return false;
    for (const int signal : Interrupting)
        if (sigismember(&m_held, signal) == 1 && sigismember(&pending, signal) == 1)
            return true;
    return false;
}

int InterruptibleFileOps::open(const std::filesystem::path& path, int& fd)
{
    // A device or FIFO is written into: there is no temporary to remove, and
    // opening a FIFO waits for its reader, so the signals keep their default
    // action from here on.
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    sigemptyset(&m_held);
    return FileOps::open(path, fd);
}

int InterruptibleFileOps::write(int fd, const char* data, std::size_t size, std::size_t& written)
{
    if (interrupted()) {
        written = 0;
        return vexil::SystemError::Cancelled;
    }
    return FileOps::write(fd, data, size, written);
}

int InterruptibleFileOps::flush(int fd)
{
    // Not worth waiting for the disk when the result will be thrown away.
    return interrupted() ? vexil::SystemError::Cancelled : FileOps::flush(fd);
}

int InterruptibleFileOps::rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A signal that came during the flush still keeps the old target.
    return interrupted() ? vexil::SystemError::Cancelled : FileOps::rename(from, to);
}
