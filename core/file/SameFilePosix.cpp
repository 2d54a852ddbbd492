// Whether two names, or a descriptor and a name, are one file on POSIX
// systems: the same device and inode, or names equal as the folder's file
// system compares them.

#include "file/FileAccess.h"

#include "Utilities.h"

#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vexil {

namespace {

    bool SameRegularFile(const struct stat& a, const std::filesystem::path& b)
    {
        struct stat other { };
        return S_ISREG(a.st_mode) && ::stat(b.c_str(), &other) == 0 && S_ISREG(other.st_mode)
            && a.st_dev == other.st_dev && a.st_ino == other.st_ino;
    }

    // Without a current folder the names are compared as they were given.
    std::filesystem::path FullName(const std::filesystem::path& path)
    {
        std::error_code error;
        std::filesystem::path full = std::filesystem::absolute(path, error);
        return (error ? path : full).lexically_normal();
    }

    // APFS and HFS+ ignore case unless formatted otherwise; a folder that
    // does not answer is taken to be on such a volume. Linux file systems
    // keep case.
    bool IgnoresCase([[maybe_unused]] const std::filesystem::path& name)
    {
#ifdef __APPLE__
        const std::filesystem::path folder = name.parent_path();
        return ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_CASE_SENSITIVE) != 1;
#else
        return false;
#endif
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

bool SameFileOrName(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (SameFile(a, b))
        return true;
    const std::filesystem::path first = FullName(a);
    const std::filesystem::path second = FullName(b);
    return first == second
        || (IgnoresCase(first)
            // Only ASCII letters are folded: names that differ in other
            // letters' case are taken to be two.
            && AsciiEqualIgnoringCase(first.native(), second.native()));
}

} // namespace vexil
