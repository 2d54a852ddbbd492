/*
 * Wraps the raw read and write calls of each system behind one interface. Output::write is the
 * loop that turns partial writes into complete ones: it picks UTF-16 characters for text on a
 * Windows console and plain bytes otherwise, and calls writeCharacters or writeBytes until nothing
 * is left or an error comes back. Those two make a single system call each at most and can be
 * overridden. WriteSome and ReadSome also make one call, so their callers must handle short counts
 * and interruptions.
 */
#include "SystemIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace sysio {

namespace {

#ifdef _WIN32
    HANDLE HandleOf(int fd)
    {
        return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    }

    bool IsConsole(int fd)
    {
        // GetConsoleMode succeeds only on a console handle, so a file or a pipe is reported as no
        // console.
        DWORD mode = 0;
        const HANDLE handle = HandleOf(fd);
        return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
    }

    // Bytes that are no UTF-8 become U+FFFD, as everywhere else on Windows.
    std::wstring WideFromUtf8(std::string_view utf8)
    {
        std::wstring wide;
        while (!utf8.empty()) {
            const int size = static_cast<int>(std::min<std::size_t>(utf8.size(), INT_MAX / 2));
            // This call only measures; the second one fills the space just added at the end.
            const int count = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
            const std::size_t at = wide.size();
            wide.resize(at + static_cast<std::size_t>(std::max(count, 0)));
            ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data() + at, count);
            utf8.remove_prefix(static_cast<std::size_t>(size));
        }
        return wide;
    }

    // WriteConsoleW takes a limited amount at once.
    constexpr std::size_t ConsolePiece = 8192;
#endif

} // namespace

Output::Output(int fd)
#ifdef _WIN32
    : Output(fd, IsConsole(fd))
#else
    : Output(fd, false)
#endif
{
}

Output::Output(int fd, bool console)
    : m_fd(fd)
    , m_console(console)
{
}

int Output::write(std::string_view bytes, OutputKind kind) const
{
#ifdef _WIN32
    if (m_console && kind == OutputKind::Text) {
        const std::wstring text = WideFromUtf8(bytes);
        std::wstring_view rest = text;
        while (!rest.empty()) {
            // Only a full piece of 8192 can be shorter than the rest, so giving up one unit for a
            // split pair never leaves a size of zero.
            std::size_t size = std::min(rest.size(), ConsolePiece);
            // A surrogate pair stays in one piece.
            if (size < rest.size() && rest[size - 1] >= 0xD800 && rest[size - 1] <= 0xDBFF)
                --size;
            std::size_t written = 0;
            if (const int error = writeCharacters(rest.data(), size, written); error != 0)
                return error;
            // Success with nothing written could repeat this loop forever, so it counts as a
            // failure.
            if (written == 0)
                return ERROR_WRITE_FAULT;
            rest.remove_prefix(written);
        }
        return 0;
    }
#else
    static_cast<void>(kind); // the same bytes either way
#endif
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int error = writeBytes(bytes.data(), bytes.size(), written);
#ifndef _WIN32
        // A signal that arrives before any byte is written makes the call fail with EINTR; the
        // same bytes are tried again.
        if (error == EINTR)
            continue;
#endif
        if (error != 0)
            return error;
        if (written == 0) {
#ifdef _WIN32
            return ERROR_WRITE_FAULT;
#else
            return EIO;
#endif
        }
        // A pipe may take only a part: of 100 bytes with 60 written, the next round sends the last
        // 40.
        bytes.remove_prefix(written);
    }
    return 0;
}

#ifdef _WIN32

int Output::writeBytes(const char* data, std::size_t size, std::size_t& written) const
{
    // WriteFile rather than the C runtime, whose errno would turn a closed
    // pipe or a full disk into "Invalid argument".
    DWORD count = 0;
    // WriteFile takes a 32-bit count, so one call asks for at most 1 GiB and the loop in write
    // sends the rest.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::WriteFile(HandleOf(m_fd), data, wanted, &count, nullptr)) {
        written = 0;
        return static_cast<int>(::GetLastError());
    }
    written = count;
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
    // The runtime takes an unsigned size but returns an int, so a larger request is capped at
    // INT_MAX and comes back as a short count.
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

long long ReadSome(int fd, char* data, std::size_t size)
{
    return ::_read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

#else

int Output::writeBytes(const char* data, std::size_t size, std::size_t& written) const
{
    const ssize_t count = ::write(m_fd, data, size);
    if (count < 0) {
        written = 0;
        return errno;
    }
    written = static_cast<std::size_t>(count);
    return 0;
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

#endif

void WriteMessage(std::string_view utf8)
{
    // Nothing is left to tell the user of a message that cannot be written.
    static_cast<void>(Output(StandardError).write(utf8, OutputKind::Text));
}

} // namespace sysio
