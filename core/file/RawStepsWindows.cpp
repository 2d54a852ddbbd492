// The file steps themselves on Windows: the system's error texts, reading a
// file, and the default steps of FileOps but keepAttributes (in
// KeepAttributesWindows.cpp). The steps report Win32 error codes, so that
// messages carry the system's own text; descriptors are C runtime descriptors
// made from the handles, so that FileOps keeps one interface on every system.

#include "file/FileAccess.h"

#include "Errors.h"
#include "file/FilePlatform.h"
#include "file/HandlesWindows.h"
#include "file/WideText.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace vexil {

using platform::Adopt;
using platform::Fail;
using platform::Handle;
using platform::HandleOf;

std::string SystemErrorText(int error)
{
    wchar_t* buffer = nullptr;
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (size > 0 && buffer)
        text = Utf8FromWide(std::wstring_view(buffer, size));
    ::LocalFree(buffer);
    // The system's texts end in a full stop and CR LF; the messages add their
    // own ending, as for the POSIX texts.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text.empty() ? "Error " + std::to_string(error) : text;
}

FileReader::FileReader(const std::filesystem::path& path)
    : m_path(path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        Fail("open", path, SystemError::IsFolder);
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        Fail("open", path, static_cast<int>(::GetLastError()));
    LARGE_INTEGER size {};
    if (::GetFileType(file.get()) == FILE_TYPE_DISK && ::GetFileSizeEx(file.get(), &size)
        && size.QuadPart > 0)
        m_size = static_cast<std::size_t>(size.QuadPart);
    int error = 0;
    m_fd = Adopt(file, _O_RDONLY, error);
    if (m_fd < 0)
        Fail("open", path, error);
}

FileReader::~FileReader()
{
    ::_close(m_fd);
}

std::size_t FileReader::read(char* buffer, std::size_t size)
{
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (::ReadFile(HandleOf(m_fd), buffer, wanted, &count, nullptr))
        return count;
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
        return 0;
    Fail("read", m_path, static_cast<int>(error));
}

namespace {

    // Opens path for writing with the given sharing and disposition, as a C
    // runtime descriptor in fd; returns 0 or the Win32 error.
    int OpenForWriting(const std::filesystem::path& path, DWORD share, DWORD disposition, int& fd)
    {
        Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr, disposition,
            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            fd = -1;
            return static_cast<int>(::GetLastError());
        }
        int error = 0;
        fd = Adopt(file, _O_WRONLY, error);
        return error;
    }

} // namespace

int FileOps::create(const std::filesystem::path& path, int& fd)
{
    // Nobody else opens it until it is complete: it is shared with no one.
    return OpenForWriting(path, 0, CREATE_NEW, fd);
}

int FileOps::open(const std::filesystem::path& path, int& fd)
{
    // A device (NUL, CON) or a named pipe, written as a redirect writes it.
    return OpenForWriting(path, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, fd);
}

int FileOps::write(int fd, const char* data, std::size_t size, std::size_t& written)
{
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::WriteFile(HandleOf(fd), data, wanted, &count, nullptr)) {
        written = 0;
        return static_cast<int>(::GetLastError());
    }
    written = count;
    return 0;
}

int FileOps::flush(int fd)
{
    return ::FlushFileBuffers(HandleOf(fd)) ? 0 : static_cast<int>(::GetLastError());
}

int FileOps::close(int fd)
{
    return ::_close(fd) == 0 ? 0 : SystemError::BadHandle;
}

int FileOps::rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // One step that either replaces the file or leaves it, and returns only
    // when the new name is on the disk. A program that holds the old file open
    // without letting it be deleted (a viewer, a virus scanner, the indexer)
    // often lets go within moments: it gets a short while before the save fails.
    constexpr ULONGLONG RetryFor = 200; // ms
    constexpr DWORD RetryStep = 20; // ms
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        if (::MoveFileExW(
                from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = ::GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED
            || error == ERROR_LOCK_VIOLATION;
        if (!held || ::GetTickCount64() - start >= RetryFor)
            return static_cast<int>(error);
        ::Sleep(RetryStep);
    }
}

int FileOps::startWriteback(int, std::size_t, std::size_t)
{
    // Windows writes back on its own; the flush waits for the rest.
    return 0;
}

int FileOps::syncFolder(const std::filesystem::path&)
{
    // MOVEFILE_WRITE_THROUGH did it.
    return 0;
}

int FileOps::remove(const std::filesystem::path& path)
{
    return ::DeleteFileW(path.c_str()) ? 0 : static_cast<int>(::GetLastError());
}

namespace platform {

    unsigned ProcessId()
    {
        return static_cast<unsigned>(::GetCurrentProcessId());
    }

} // namespace platform

} // namespace vexil
