// The output layer on Windows: the C runtime's descriptors, standard input and
// output in binary mode, and text on a console as UTF-16 characters.

#include "SystemIo.h"

#include "SystemIoPlatform.h"
#include "file/WideText.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace sysio {

namespace {

    HANDLE HandleOf(int fd)
    {
        return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    }

    // WriteConsoleW takes a limited amount at once.
    constexpr std::size_t ConsolePiece = 8192;

} // namespace

namespace platform {

    bool IsConsole(int fd)
    {
        DWORD mode = 0;
        const HANDLE handle = HandleOf(fd);
        return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
    }

    int NothingWrittenError()
    {
        return ERROR_WRITE_FAULT;
    }

} // namespace platform

int Output::writeConsoleText(std::string_view utf8) const
{
    const std::wstring text = vexil::WideFromUtf8(utf8);
    std::wstring_view rest = text;
    while (!rest.empty()) {
        std::size_t size = std::min(rest.size(), ConsolePiece);
        // A surrogate pair stays in one piece.
        if (size < rest.size() && rest[size - 1] >= 0xD800 && rest[size - 1] <= 0xDBFF)
            --size;
        std::size_t written = 0;
        if (const int error = writeCharacters(rest.data(), size, written); error != 0)
            return error;
        if (written == 0)
            return platform::NothingWrittenError();
        rest.remove_prefix(written);
    }
    return 0;
}

int Output::writeCharacters(const wchar_t* text, std::size_t size, std::size_t& written) const
{
    DWORD count = 0;
    if (!::WriteConsoleW(HandleOf(m_fd), text, static_cast<DWORD>(size), &count, nullptr)) {
        written = 0;
        return static_cast<int>(::GetLastError());
    }
    written = count;
    return 0;
}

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

} // namespace sysio
