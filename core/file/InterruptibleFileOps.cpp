#include "file/InterruptibleFileOps.h"

// The steps that give up once an interruption is pending, on every system; how
// one is caught, noticed and let through is in InterruptibleFileOpsPosix.cpp
// and InterruptibleFileOpsWindows.cpp.

InterruptibleFileOps::~InterruptibleFileOps()
{
    release();
}

int InterruptibleFileOps::open(const std::filesystem::path& path, int& fd)
{
    // A device, pipe or FIFO is written into: there is no temporary to
    // remove, and opening a FIFO waits for its reader, so an interruption
    // acts at once from here on.
    release();
    return FileOps::open(path, fd);
}

int InterruptibleFileOps::write(int fd, const char* data, std::size_t size, std::size_t& written)
{
    if (interrupted()) {
        written = 0;
        return vexil::SystemError::Cancelled;
    }
    const int error = FileOps::write(fd, data, size, written);
    if (error != 0)
        forgiveSignalOf(error);
    return error;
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
