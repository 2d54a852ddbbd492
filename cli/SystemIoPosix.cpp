// The output layer on POSIX systems: raw descriptor I/O, and no console that
// would take characters rather than bytes.

#include "SystemIo.h"

#include "SystemIoPlatform.h"

#include <cerrno>
#include <unistd.h>

namespace sysio {

namespace platform {

    bool IsConsole(int)
    {
        return false;
    }

    int NothingWrittenError()
    {
        return EIO;
    }

} // namespace platform

int Output::writeConsoleText(std::string_view utf8) const
{
    return writeAllBytes(utf8); // the same bytes either way
}

int Output::writeCharacters(const wchar_t*, std::size_t, std::size_t& written) const
{
    written = 0; // no console to write characters to
    return EINVAL;
}

void PrepareStandardStreams()
{
}

long long WriteSome(int fd, const char* data, std::size_t size)
{
    return ::write(fd, data, size);
}

long long ReadSome(int fd, char* data, std::size_t size)
{
    return ::read(fd, data, size);
}

} // namespace sysio
