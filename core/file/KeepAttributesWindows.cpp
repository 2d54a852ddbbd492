// What a new file keeps of the one it replaces on Windows: the attributes a
// user sets.

#include "file/FileAccess.h"

#include "file/HandlesWindows.h"

#include <windows.h>

namespace vexil {

int FileOps::keepAttributes(int fd, const std::filesystem::path&, const std::optional<OldFile>& old)
{
    // The permissions come from the folder, as the old file's did, unless
    // someone gave that one its own; the attributes a user sets (hidden,
    // not indexed...) are kept.
    if (!old)
        return 0;
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
        | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO info {};
    info.FileAttributes = (old->mode & Kept) ? (old->mode & Kept) : FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(platform::HandleOf(fd), FileBasicInfo, &info, sizeof info)
        ? 0
        : static_cast<int>(::GetLastError());
}

} // namespace vexil
