// Where a write lands on POSIX systems: symbolic links followed part by part
// with the kernel's rule for shared folders, names of open descriptors, and
// whether the user may write there.

#include "Errors.h"
#include "file/DescriptorNamesPosix.h"
#include "file/FilePlatform.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexil::platform {

namespace {

    // A whole number of decimal digits, as /proc names processes and descriptors.
    std::optional<long> Number(const std::filesystem::path& part)
    {
        const std::string text = part.native();
        long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
            return std::nullopt;
        return value;
    }

    // The kernel follows a link in a sticky, world-writable folder (such as
    // /tmp) only for the link's owner or the folder's owner, so that nobody can
    // plant a link there that redirects another user's write. The writer follows
    // links itself, so it keeps the same rule.
    bool MayFollowLink(const std::filesystem::path& link, const struct stat& linkInfo)
    {
        struct stat folder { };
        if (::stat(FolderOf(link).c_str(), &folder) != 0)
            return true; // the write itself will fail and say why
        const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
        return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid;
    }

    // What a link holds, as it is written.
    std::filesystem::path LinkTarget(
        const std::filesystem::path& requested, const std::filesystem::path& link, off_t size)
    {
        std::string target(static_cast<std::size_t>(std::max<off_t>(size, 0)) + 1, '\0');
        for (;;) {
            const ssize_t count = ::readlink(link.c_str(), target.data(), target.size());
            if (count < 0)
                Fail("create", requested, errno);
            if (static_cast<std::size_t>(count) < target.size()) {
                target.resize(static_cast<std::size_t>(count));
                break;
            }
            target.resize(target.size() * 2); // the link changed meanwhile
        }
        return std::filesystem::path(target);
    }

} // namespace

std::optional<long> DescriptorFolderOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> parts(folder.begin(), folder.end());
    const bool task = parts.size() == 6 && parts[3] == "task" && Number(parts[4]);
    if (parts.size() != 4 && !task)
        return std::nullopt;
    if (parts[0] != "/" || parts[1] != "proc" || parts.back() != "fd")
        return std::nullopt;
    return Number(parts[2]);
}

std::optional<int> OwnDescriptor(const std::filesystem::path& path)
{
    if (DescriptorFolderOf(path.parent_path()) != ::getpid())
        return std::nullopt;
    const auto number = Number(path.filename());
    if (!number || *number > 1 << 30)
        return std::nullopt;
    return static_cast<int>(*number);
}

WriteTarget ResolveWriteTarget(const std::filesystem::path& requested)
{
    // The same limit as the kernel's for one path.
    constexpr int MaxLinks = 40;
    int links = 0;
    // Resolved part by part, as the kernel does, so that every link on
    // the way is checked; what is resolved holds no link, so ".." is its
    // parent.
    std::filesystem::path resolved = requested.root_path();
    std::vector<std::filesystem::path> rest;
    const auto pushParts = [&rest](const std::filesystem::path& path) {
        const std::filesystem::path relative = path.relative_path();
        const std::vector<std::filesystem::path> parts(relative.begin(), relative.end());
        rest.insert(rest.end(), parts.rbegin(), parts.rend());
    };
    pushParts(requested);
    while (!rest.empty()) {
        const std::filesystem::path part = rest.back();
        rest.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (resolved.empty() || resolved.filename() == "..")
                resolved /= "..";
            else if (resolved != resolved.root_path())
                resolved = resolved.parent_path();
            continue;
        }
        const bool last = rest.empty();
        const std::filesystem::path current = resolved / part;
        const bool descriptor = last && DescriptorFolderOf(resolved).has_value();
        struct stat info { };
        if (::lstat(current.c_str(), &info) != 0) {
            if (descriptor && errno == ENOENT)
                Fail("open", requested, EBADF);
            // Nothing there: a new file, also the one a dangling link names.
            if (errno == ENOENT && last)
                return { current, TargetKind::Missing, {} };
            Fail("create", requested, errno);
        }
        // An open descriptor is not a link to its file: that may be a pipe,
        // a deleted file or one opened for appending.
        if (descriptor)
            return { current, TargetKind::Other, {} };
        if (S_ISLNK(info.st_mode)) {
            if (++links > MaxLinks)
                Fail("create", requested, ELOOP);
            if (!MayFollowLink(current, info)) {
                const std::string link = current == requested
                    ? std::string("a link")
                    : "the link \"" + DisplayPath(current) + "\"";
                throw IoError("Cannot create file \"" + DisplayPath(requested)
                    + "\": " + SystemErrorText(EACCES) + " (" + link
                    + " that another user made in a shared folder is not followed)");
            }
            const std::filesystem::path target = LinkTarget(requested, current, info.st_size);
            if (target.is_absolute())
                resolved = target.root_path();
            pushParts(target);
            continue;
        }
        if (!last) {
            if (!S_ISDIR(info.st_mode))
                Fail("create", requested, ENOTDIR);
            resolved = current;
            continue;
        }
        const TargetKind kind = S_ISDIR(info.st_mode) ? TargetKind::Folder
            : S_ISREG(info.st_mode)                   ? TargetKind::Regular
            : S_ISFIFO(info.st_mode)                  ? TargetKind::Pipe
                                                      : TargetKind::Other;
        return { current, kind, { info.st_uid, info.st_gid, info.st_mode } };
    }
    // The name ends in "." or "..".
    return { resolved.empty() ? std::filesystem::path(".") : resolved, TargetKind::Folder, {} };
}

int MayWrite(const std::filesystem::path& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool IsPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

bool IsFolderRefusingReplace(int error, const std::filesystem::path& folder)
{
    struct stat info { };
    return error == EPERM && ::stat(folder.c_str(), &info) == 0 && (info.st_mode & S_ISVTX);
}

} // namespace vexil::platform
