// Whether two names, or a descriptor and a name, are one file on Windows: the
// same volume serial number and file index.

#include "file/FileAccess.h"

#include "file/HandlesWindows.h"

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
