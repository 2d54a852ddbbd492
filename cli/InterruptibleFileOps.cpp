#include "InterruptibleFileOps.h"

// The steps that give up once an interruption is pending, on every system; how
// one is held back and noticed is in InterruptibleFileOpsPosix.cpp and
// InterruptibleFileOpsWindows.cpp.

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
