// The file layer's steps on Windows. Paths are wide there already; the file
// steps report Win32 error codes, so that messages carry the system's own text.
// Descriptors are C runtime descriptors made from the handles, so that FileOps
// keeps one interface on every system.

#include "file/FileAccess.h"

#include "Errors.h"
#include "file/FilePlatform.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

#include <winioctl.h>

namespace vexil {

using platform::Fail;

namespace {

    std::string Utf8FromWide(const wchar_t* text, int size)
    {
        const int bytes
            = ::WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
        if (bytes > 0)
            ::WideCharToMultiByte(CP_UTF8, 0, text, size, utf8.data(), bytes, nullptr, nullptr);
        return utf8;
    }

    HANDLE HandleOf(int fd)
    {
        return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    }

    // A handle that closes itself.
    class Handle {
    public:
        explicit Handle(HANDLE handle)
            : m_handle(handle)
        {
        }
        ~Handle()
        {
            if (valid())
                ::CloseHandle(m_handle);
        }
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
        HANDLE get() const { return m_handle; }
        HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

    private:
        HANDLE m_handle;
    };

    // Opens the file only to ask about it; folders too, and files that others
    // hold open.
    HANDLE OpenToInspect(const std::filesystem::path& path)
    {
        return ::CreateFileW(path.c_str(), 0,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }

    // A descriptor for the handle, which it then owns; -1 when the C runtime
    // has no room left.
    int Adopt(Handle& handle, int flags, int& error)
    {
        const int fd
            = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), flags | _O_BINARY);
        if (fd < 0) {
            error = ERROR_TOO_MANY_OPEN_FILES;
            return -1;
        }
        handle.release();
        error = 0;
        return fd;
    }

} // namespace

std::string SystemErrorText(int error)
{
    wchar_t* buffer = nullptr;
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (size > 0 && buffer)
        text = Utf8FromWide(buffer, static_cast<int>(size));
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

namespace {

    // Opens the entry itself, a symbolic link rather than what it leads to.
    HANDLE OpenEntry(const std::filesystem::path& path)
    {
        return ::CreateFileW(path.c_str(), 0,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    }

    // A name of the NT object space (\??\C:\x, \??\UNC\server\share) or of the
    // \\?\ form, as the other file calls and the messages take it.
    std::filesystem::path Win32Path(std::wstring name)
    {
        for (const std::wstring_view prefix : { L"\\??\\", L"\\\\?\\" }) {
            if (!name.starts_with(prefix))
                continue;
            const std::wstring_view rest = std::wstring_view(name).substr(prefix.size());
            if (rest.starts_with(L"UNC\\"))
                return L"\\\\" + std::wstring(rest.substr(4));
            if (rest.size() >= 2 && rest[1] == L':')
                return std::wstring(rest);
            return L"\\\\?\\" + std::wstring(rest); // a volume by its GUID
        }
        return name;
    }

    // The layout of a symbolic link's reparse data, which the SDK keeps in a
    // driver header.
    struct SymbolicLinkData {
        DWORD tag;
        WORD dataLength;
        WORD reserved;
        WORD substituteOffset;
        WORD substituteLength;
        WORD printOffset;
        WORD printLength;
        ULONG flags;
    };
    constexpr ULONG SymbolicLinkRelative = 1;

    // Where one symbolic link leads, relative to the link's folder or not.
    std::filesystem::path LinkTarget(
        const std::filesystem::path& requested, const std::filesystem::path& link, HANDLE entry)
    {
        alignas(SymbolicLinkData) char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
        DWORD size = 0;
        if (!::DeviceIoControl(
                entry, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof buffer, &size, nullptr))
            Fail("create", requested, static_cast<int>(::GetLastError()));
        SymbolicLinkData data {};
        if (size < sizeof data)
            Fail("create", requested, ERROR_INVALID_REPARSE_DATA);
        std::memcpy(&data, buffer, sizeof data);
        const std::size_t names = size - sizeof data;
        if (data.tag != IO_REPARSE_TAG_SYMLINK
            || std::size_t { data.substituteOffset } + data.substituteLength > names
            || data.substituteLength % sizeof(wchar_t) != 0)
            Fail("create", requested, ERROR_INVALID_REPARSE_DATA);
        std::wstring target(data.substituteLength / sizeof(wchar_t), L'\0');
        std::memcpy(
            target.data(), buffer + sizeof data + data.substituteOffset, data.substituteLength);
        if (data.flags & SymbolicLinkRelative) {
            std::filesystem::path folder = link.parent_path();
            return (folder.empty() ? std::filesystem::path(target) : folder / target)
                .lexically_normal();
        }
        return Win32Path(std::move(target));
    }

    // The file's own name, all links and junctions followed; fallback where
    // the file system cannot tell.
    std::filesystem::path FinalPath(HANDLE file, const std::filesystem::path& fallback)
    {
        std::wstring name(MAX_PATH, L'\0');
        for (;;) {
            const DWORD size = ::GetFinalPathNameByHandleW(file, name.data(),
                static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (size == 0)
                return fallback;
            if (size < name.size()) {
                name.resize(size);
                return Win32Path(std::move(name));
            }
            name.resize(size);
        }
    }

} // namespace

namespace platform {

    unsigned ProcessId()
    {
        return static_cast<unsigned>(::GetCurrentProcessId());
    }

    WriteTarget ResolveWriteTarget(const std::filesystem::path& requested)
    {
        // The same limit as on POSIX; Windows itself stops at 63.
        constexpr int MaxLinks = 40;
        std::filesystem::path current = requested;
        for (int links = 0;; ++links) {
            Handle entry(OpenEntry(current));
            if (!entry.valid()) {
                const DWORD error = ::GetLastError();
                // Nothing there: a new file, also the one a dangling link names.
                if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                    return { current, TargetKind::Missing, {} };
                Fail("create", requested, static_cast<int>(error));
            }
            // NUL, CON and pipes are no files on a disk: they are written into.
            if (::GetFileType(entry.get()) != FILE_TYPE_DISK)
                return { current, TargetKind::Other, {} };
            FILE_ATTRIBUTE_TAG_INFO tag {};
            if (!::GetFileInformationByHandleEx(
                    entry.get(), FileAttributeTagInfo, &tag, sizeof tag))
                Fail("create", requested, static_cast<int>(::GetLastError()));
            // Other reparse points (junctions, files kept in the cloud) are
            // followed by the system as it opens them.
            if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                || tag.ReparseTag != IO_REPARSE_TAG_SYMLINK)
                break;
            if (links == MaxLinks)
                Fail("create", requested, ERROR_CANT_RESOLVE_FILENAME);
            current = LinkTarget(requested, current, entry.get());
        }

        Handle file(OpenToInspect(current));
        if (!file.valid())
            Fail("create", requested, static_cast<int>(::GetLastError()));
        if (::GetFileType(file.get()) != FILE_TYPE_DISK)
            return { current, TargetKind::Other, {} };
        BY_HANDLE_FILE_INFORMATION info {};
        if (!::GetFileInformationByHandle(file.get(), &info))
            Fail("create", requested, static_cast<int>(::GetLastError()));
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return { current, TargetKind::Folder, {} };
        // The file that was opened, whatever led there: Wine's links, for one,
        // are no reparse points but Unix links that only the opening follows.
        return { FinalPath(file.get(), current), TargetKind::Regular,
            { 0, 0, static_cast<unsigned>(info.dwFileAttributes) } };
    }

    int MayWrite(const std::filesystem::path& path)
    {
        // The read-only attribute binds administrators too; the file's
        // permissions answer when it is opened for writing, which changes
        // nothing in the file.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return ERROR_ACCESS_DENIED;
        Handle file(::CreateFileW(path.c_str(), FILE_WRITE_DATA,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr));
        return file.valid() ? 0 : static_cast<int>(::GetLastError());
    }

    bool IsPermissionError(int error)
    {
        return error == ERROR_ACCESS_DENIED;
    }

    bool IsFolderRefusingReplace(int, const std::filesystem::path&)
    {
        return false;
    }

    int SetFinalPermissions(
        int fd, const std::filesystem::path&, const std::optional<AtomicFileWriter::OldFile>& old)
    {
        // The permissions come from the folder, as the old file's did, unless
        // someone gave that one its own; the attributes a user sets (hidden,
        // not indexed...) are kept.
        if (!old)
            return 0;
        constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
            | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        FILE_BASIC_INFO info {};
        info.FileAttributes = (old->mode & Kept) ? (old->mode & Kept) : FILE_ATTRIBUTE_NORMAL;
        return ::SetFileInformationByHandle(HandleOf(fd), FileBasicInfo, &info, sizeof info)
            ? 0
            : static_cast<int>(::GetLastError());
    }

    void RemoveFile(const std::filesystem::path& path)
    {
        ::DeleteFileW(path.c_str());
    }

    void MakeRenameDurable(const std::filesystem::path&)
    {
        // MOVEFILE_WRITE_THROUGH did it.
    }

    void StartWriteback(int, std::size_t, std::size_t)
    {
        // Windows writes back on its own; the flush waits for the rest.
    }

} // namespace platform

// ---------------------------------------------------------------------------
// File identity

namespace {

    // The volume and index of a regular file on a disk.
    bool RegularFileId(HANDLE file, BY_HANDLE_FILE_INFORMATION& info)
    {
        return file != INVALID_HANDLE_VALUE && ::GetFileType(file) == FILE_TYPE_DISK
            && ::GetFileInformationByHandle(file, &info)
            && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool SameRegularFile(HANDLE a, const std::filesystem::path& b)
    {
        BY_HANDLE_FILE_INFORMATION first {};
        BY_HANDLE_FILE_INFORMATION second {};
        Handle other(OpenToInspect(b));
        return RegularFileId(a, first) && RegularFileId(other.get(), second)
            && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber
            && first.nFileIndexHigh == second.nFileIndexHigh
            && first.nFileIndexLow == second.nFileIndexLow;
    }

} // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    Handle file(OpenToInspect(a));
    return file.valid() && SameRegularFile(file.get(), b);
}

bool SameFile(int fd, const std::filesystem::path& b)
{
    return SameRegularFile(HandleOf(fd), b);
}

} // namespace vexil
