// Whether two names, or a descriptor and a name, are one file on Windows: the
// same volume serial number and file index, or names equal as NTFS compares
// them.

#include "file/FileAccess.h"

#include "file/HandlesWindows.h"

#include <string>
#include <windows.h>

namespace vexil {

using platform::Handle;
using platform::HandleOf;
using platform::OpenToInspect;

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

    // The name as the system resolves it: absolute, backslashes, "." and ".."
    // gone, trailing dots and spaces dropped.
    std::wstring FullName(const std::filesystem::path& path)
    {
        const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        std::wstring full(size, L'\0');
        const DWORD written
            = size ? ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr) : 0;
        if (written == 0 || written >= size)
            return path.lexically_normal().native();
        full.resize(written);
        return full;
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

// The ordinal comparison without case is the one the file systems make, with
// the system's upper-case table.
bool SameFileOrName(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (SameFile(a, b))
        return true;
    const std::wstring first = FullName(a);
    const std::wstring second = FullName(b);
    return ::CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
               static_cast<int>(second.size()), TRUE)
        == CSTR_EQUAL;
}

} // namespace vexil
