// Where a write lands on Windows: symbolic links followed one by one, devices
// and pipes told from files on a disk, and whether the user may write there.

#include "Errors.h"
#include "file/FilePlatform.h"
#include "file/HandlesWindows.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

#include <winioctl.h>

namespace vexil::platform {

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
        if (!::GetFileInformationByHandleEx(entry.get(), FileAttributeTagInfo, &tag, sizeof tag))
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

} // namespace vexil::platform
