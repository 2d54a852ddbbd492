#include "file/InterruptibleFileOps.h"

// The steps that give up once an interruption is pending, on every system; how
// one is caught, noticed and let through is in InterruptibleFileOpsPosix.cpp
// and InterruptibleFileOpsWindows.cpp.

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
