#include "SystemIo.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace sysio {

#ifdef _WIN32

void PrepareStandardStreams()
{
    ::_setmode(StandardInput, _O_BINARY);
    ::_setmode(StandardOutput, _O_BINARY);
}

long long WriteSome(int fd, const char* data, std::size_t size)
{
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

long long ReadSome(int fd, char* data, std::size_t size)
{
    return ::_read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

void WriteMessage(std::string_view utf8)
{
    const HANDLE console = reinterpret_cast<HANDLE>(::_get_osfhandle(StandardError));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && ::GetConsoleMode(console, &mode)) {
        const int size = static_cast<int>(utf8.size());
        const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        std::wstring text(static_cast<std::size_t>(std::max(wide, 0)), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), wide);
        DWORD written = 0;
        ::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

#else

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

void WriteMessage(std::string_view utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

#endif

} // namespace sysio
