// Whether two names, or a descriptor and a name, are one file on POSIX
// systems: the same device and inode.

#include "file/FileAccess.h"

#include <sys/stat.h>

namespace vexil {

namespace {

    bool SameRegularFile(const struct stat& a, const std::filesystem::path& b)
    {
        struct stat other { };
        return S_ISREG(a.st_mode) && ::stat(b.c_str(), &other) == 0 && S_ISREG(other.st_mode)
            && a.st_dev == other.st_dev && a.st_ino == other.st_ino;
    }

} // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct stat info { };
    return ::stat(a.c_str(), &info) == 0 && SameRegularFile(info, b);
}

bool SameFile(int fd, const std::filesystem::path& b)
{
    struct stat info { };
    return ::fstat(fd, &info) == 0 && SameRegularFile(info, b);
}

} // namespace vexil
