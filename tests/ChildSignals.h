#pragma once

// A child that a test forks or starts gets every signal at its default action
// and none blocked, whatever the test was started with. A background job of a
// shell without job control inherits SIGINT and SIGQUIT ignored, and exec
// keeps an ignored signal ignored: a child that a test expects such a signal
// to end would go on instead.

#include <csignal>

namespace vexil::test {

// In the child, after fork and before it goes on or calls exec; it calls only
// async-signal-safe functions, so a child of a program with threads may too.
inline void RestoreDefaultSignals()
{
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    // The ones that cannot be changed, or that the C library keeps for
    // itself, refuse; that is all right.
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

} // namespace vexil::test
