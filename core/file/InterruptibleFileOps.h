#pragma once

// The file steps of atomic writes that a signal may end, so that Ctrl-C, a
// closed terminal, a kill or a session's end never leaves a large hidden
// temporary file beside the target.

#include "file/FileAccess.h"

#include <vector>

// While it exists, every signal whose default action would end the program
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGXFSZ...) is caught
// instead, those of them that still have that default action. Once one has
// come, write, flush and rename fail with ECANCELED, so the writer gives up and
// removes its temporary file (EINTR would only be retried). On destruction the
// signals get their default action back and the one that came is raised again:
// it ends the program then, as it would have at once, before any message about
// the cancelled write. Create it before the writer that uses it, so it is
// destroyed after it. A signal is caught for the whole process, whichever
// thread it comes to.
//
// SIGXFSZ is the exception: a file larger than the limit fails with "File too
// large" and the limit, and the program goes on to say so.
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

    // Gives the signals their default action back; one that came meanwhile
    // ends the program now. Whatever is written after this is not held back.
    void release();

private:
    bool interrupted() const;
    // A write that failed with an error its signal only announced: the
    // program goes on to report the error, so the signal is forgotten.
    static void forgiveSignalOf(int writeError);

    std::vector<int> m_caught;
};
