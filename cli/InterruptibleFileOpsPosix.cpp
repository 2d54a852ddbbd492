#include "InterruptibleFileOps.h"

#include <cerrno>
#include <pthread.h>

// Holding back signals; the steps that check them are in InterruptibleFileOps.cpp.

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
