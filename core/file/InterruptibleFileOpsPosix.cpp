#include "file/InterruptibleFileOps.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>

// Catching signals; the steps that check them are in InterruptibleFileOps.cpp.

namespace {

// The signals that end a program by default and may come from outside at any
// time; faults such as SIGSEGV are left alone, a handler could not go on.
std::vector<int> EndingSignals()
{
    std::vector<int> signals { SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
        SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF };
#ifdef __linux__
    signals.insert(signals.end(), { SIGIO, SIGPWR, SIGSTKFLT });
#endif
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
#endif
    return signals;
}

// The signal that came, 0 when none: a handler may share nothing else. Constant
// initialised, so the handler never waits for its construction.
std::atomic<int>& CaughtSignal()
{
    static std::atomic<int> caught { 0 };
    return caught;
}

extern "C" void Catch(int signal)
{
    int none = 0;
    CaughtSignal().compare_exchange_strong(none, signal);
}

} // namespace

InterruptibleFileOps::InterruptibleFileOps()
{
    CaughtSignal() = 0;
    sigset_t blocked;
    pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
    for (const int signal : EndingSignals()) {
        // An ignored or handled signal, or one the caller blocks, must keep
        // doing what it does.
        struct sigaction action { };
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler != SIG_DFL
            || (action.sa_flags & SA_SIGINFO) || sigismember(&blocked, signal) == 1)
            continue;
        struct sigaction caught { };
        caught.sa_handler = Catch;
        caught.sa_flags = SA_RESTART;
        sigfillset(&caught.sa_mask);
        if (sigaction(signal, &caught, nullptr) == 0)
            m_caught.push_back(signal);
    }
}

void InterruptibleFileOps::release()
{
    if (m_caught.empty())
        return;
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : m_caught)
        sigaction(signal, &standard, nullptr);
    m_caught.clear();
    if (const int signal = CaughtSignal().exchange(0); signal != 0)
        raise(signal);
}

bool InterruptibleFileOps::interrupted() const
{
    return !m_caught.empty() && CaughtSignal() != 0;
}

void InterruptibleFileOps::forgiveSignalOf(int writeError)
{
    // Past the file size limit: the write fails and says so, the program goes
    // on to report it rather than end without a word.
    if (writeError == EFBIG) {
        int limit = SIGXFSZ;
        CaughtSignal().compare_exchange_strong(limit, 0);
    }
}
