#pragma once

// The file steps of the command line's atomic writes, so that Ctrl-C, a closed
// terminal or a kill never leaves a large hidden temporary file beside the
// target.

#include "FileAccess.h"

#ifndef _WIN32
#include <csignal>
#endif

// While it exists, SIGINT, SIGTERM and SIGHUP are held back, those of them that
// would end the program (default action, not blocked already). Once one of
// them is pending, write, flush and rename fail with ECANCELED, so the writer
// gives up and removes its temporary file (EINTR would only be retried). On
// destruction the signals are let through again: a pending one ends the program
// then, as it would have at once, before any message about the cancelled write.
// Create it before the writer that uses it, so it is destroyed after it.
//
// Windows has no such signals: there, Ctrl-C and Ctrl-Break are held back the
// same way by a console handler, and a pending one ends the program on
// destruction with the status of a Ctrl-C. Closing the console window or
// logging off still ends the program at once, as Windows allows no delay there
// that would be worth the cleanup.
class InterruptibleFileOps : public vexil::FileOps {
public:
    InterruptibleFileOps();
    ~InterruptibleFileOps() override;
    InterruptibleFileOps(const InterruptibleFileOps&) = delete;
    InterruptibleFileOps& operator=(const InterruptibleFileOps&) = delete;

    int open(const std::filesystem::path& path, int& fd) override;
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override;
    int flush(int fd) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;

private:
    bool interrupted() const;

#ifndef _WIN32
    sigset_t m_held;
    sigset_t m_previous;
#endif
};
