// The file layer's steps on POSIX systems.

#include "file/FileAccess.h"

#include "Errors.h"
#include "file/FilePlatform.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif
#ifdef VEXIL_WITH_LIBACL
#include <acl/libacl.h>
#include <sys/acl.h>
#endif

namespace vexil {

using platform::Fail;

std::string SystemErrorText(int error)
{
    std::string text = std::generic_category().message(error);
    // "ulimit -f" is the usual cause, and the reason nobody would guess.
    struct rlimit limit { };
    if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        text += " (files are limited to " + std::to_string(limit.rlim_cur) + " bytes here)";
    return text;
}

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

    // The process whose descriptors a folder such as /proc/1234/fd or
    // /proc/1234/task/1235/fd lists; /dev/fd and /proc/self/fd lead there.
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

    // The descriptor of this process that a name leads to, such as
    // /proc/1234/fd/1 for /dev/stdout: it is already open, as the shell or
    // the parent opened it, and is written into as it is.
    std::optional<int> OwnDescriptor(const std::filesystem::path& path)
    {
        if (DescriptorFolderOf(path.parent_path()) != ::getpid())
            return std::nullopt;
        const auto number = Number(path.filename());
        if (!number || *number > 1 << 30)
            return std::nullopt;
        return static_cast<int>(*number);
    }

} // namespace

namespace {

    class Descriptor {
    public:
        explicit Descriptor(int fd)
            : m_fd(fd)
        {
        }
        ~Descriptor()
        {
            if (m_fd >= 0)
                ::close(m_fd);
        }
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int release()
        {
            int fd = m_fd;
            m_fd = -1;
            return fd;
        }

    private:
        int m_fd;
    };

    // Opens a file for reading; a folder fails as it does for open(2) elsewhere.
    int OpenForReading(const std::filesystem::path& path, struct stat& info)
    {
        int fd;
        do
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            Fail("open", path, errno);
        Descriptor file(fd);
        if (::fstat(fd, &info) != 0)
            Fail("read", path, errno);
        if (S_ISDIR(info.st_mode))
            Fail("open", path, EISDIR);
        return file.release();
    }

} // namespace

FileReader::FileReader(const std::filesystem::path& path)
    : m_path(path)
{
    struct stat info { };
    m_fd = OpenForReading(path, info);
    if (info.st_size > 0)
        m_size = static_cast<std::size_t>(info.st_size);
}

FileReader::~FileReader()
{
    ::close(m_fd);
}

std::size_t FileReader::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, size);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            Fail("read", m_path, errno);
    }
}

int FileOps::create(const std::filesystem::path& path, int& fd)
{
    // Private until the content is complete: commit() gives the final mode.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return fd < 0 ? errno : 0;
}

int FileOps::open(const std::filesystem::path& path, int& fd)
{
    // A copy of an open descriptor shares its offset and append mode: the
    // bytes land where a redirect's would.
    if (const auto own = OwnDescriptor(path)) {
        fd = ::fcntl(*own, F_DUPFD_CLOEXEC, 0);
        return fd < 0 ? errno : 0;
    }
    // As a shell redirect opens it; a FIFO waits here for its reader.
    do
        fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? errno : 0;
}

int FileOps::write(int fd, const char* data, std::size_t size, std::size_t& written)
{
    const ssize_t count = ::write(fd, data, size);
    if (count < 0) {
        written = 0;
        return errno;
    }
    written = static_cast<std::size_t>(count);
    return 0;
}

int FileOps::flush(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int FileOps::close(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

int FileOps::rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

namespace {

    std::filesystem::path FolderOf(const std::filesystem::path& path)
    {
        std::filesystem::path folder = path.parent_path();
        return folder.empty() ? std::filesystem::path(".") : folder;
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

    // The umask without changing it, where the system tells it.
    mode_t CurrentUmask()
    {
#ifdef __linux__
        if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
            char line[256];
            unsigned mask = 0;
            bool found = false;
            while (!found && std::fgets(line, sizeof line, status))
                found = std::sscanf(line, "Umask: %o", &mask) == 1;
            std::fclose(status);
            if (found)
                return static_cast<mode_t>(mask);
        }
#endif
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mask;
    }

    // Gives the new file the old one's owner and group where the saver may, and
    // returns the mode it may have: the old mode, but group access no wider
    // than others had when the group could not be kept, so that nobody reads
    // the new content who could not read the old.
    mode_t KeepOwner(int fd, const AtomicFileWriter::OldFile& old)
    {
        const auto mode = static_cast<mode_t>(old.mode & 07777);
        const auto uid = static_cast<uid_t>(old.owner);
        const auto gid = static_cast<gid_t>(old.group);
        if (::fchown(fd, uid, gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), gid) == 0)
            return mode;
        const mode_t group = mode & S_IRWXG & ((mode & S_IRWXO) << 3);
        return static_cast<mode_t>((mode & ~(S_IRWXG | S_ISGID)) | group);
    }

    // The old file's extended attributes (user.*, and security.* where the
    // saver may set them), as cp -a keeps them. The ACL is KeepAcl's.
    void KeepAttributes(
        [[maybe_unused]] const std::filesystem::path& target, [[maybe_unused]] int fd)
    {
#ifdef __linux__
        std::vector<char> names;
        for (;;) {
            const ssize_t size = ::listxattr(target.c_str(), nullptr, 0);
            if (size <= 0)
                return;
            names.resize(static_cast<std::size_t>(size));
            const ssize_t got = ::listxattr(target.c_str(), names.data(), names.size());
            if (got >= 0) {
                names.resize(static_cast<std::size_t>(got));
                break;
            }
            if (errno != ERANGE)
                return; // the list grew meanwhile: ask again
        }
        std::vector<char> value;
        for (std::size_t at = 0; at < names.size();) {
            const std::string name(names.data() + at);
            at += name.size() + 1;
            if (name == "system.posix_acl_access" || name == "system.posix_acl_default")
                continue;
            const ssize_t size = ::getxattr(target.c_str(), name.c_str(), nullptr, 0);
            if (size < 0)
                continue;
            value.resize(static_cast<std::size_t>(size));
            const ssize_t got
                = ::getxattr(target.c_str(), name.c_str(), value.data(), value.size());
            // One that may not be set (security.* for most users) stays behind.
            if (got >= 0)
                ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(got), 0);
        }
#endif
    }

#ifdef VEXIL_WITH_LIBACL
    // What every entry of an ACL but the owner's allows at most, as mode bits
    // of one class.
    mode_t LeastAllowed(acl_t acl)
    {
        const auto bits = [](acl_entry_t entry) {
            acl_permset_t set = nullptr;
            if (acl_get_permset(entry, &set) != 0)
                return mode_t { 0 };
            return static_cast<mode_t>((acl_get_perm(set, ACL_READ) == 1 ? 4 : 0)
                | (acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0)
                | (acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0));
        };
        mode_t mask = 7;
        acl_entry_t entry = nullptr;
        for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
             which = ACL_NEXT_ENTRY) {
            acl_tag_t tag {};
            if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK)
                mask = bits(entry);
        }
        mode_t allowed = 7;
        for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
             which = ACL_NEXT_ENTRY) {
            acl_tag_t tag {};
            if (acl_get_tag_type(entry, &tag) != 0)
                return 0;
            if (tag == ACL_USER || tag == ACL_GROUP || tag == ACL_GROUP_OBJ)
                allowed &= bits(entry) & mask;
            else if (tag == ACL_OTHER)
                allowed &= bits(entry);
        }
        return allowed;
    }
#endif

    // Gives the new file the old one's ACL and returns the mode it may have:
    // when the ACL cannot be kept, nobody but the owner gets more than the
    // ACL's narrowest entry allowed, so that a user the ACL kept out stays out.
    mode_t KeepAcl(
        [[maybe_unused]] const std::filesystem::path& target, [[maybe_unused]] int fd, mode_t mode)
    {
#ifdef VEXIL_WITH_LIBACL
        acl_t acl = acl_get_file(target.c_str(), ACL_TYPE_ACCESS);
        if (!acl)
            return mode; // a file system without ACLs: the mode is all there is
        // Set also when it says no more than the mode: that replaces what the
        // temporary took from the folder's default ACL.
        const bool extended = acl_equiv_mode(acl, nullptr) != 0;
        if (acl_set_fd(fd, acl) != 0 && extended) {
            const mode_t allowed = LeastAllowed(acl);
            mode = static_cast<mode_t>((mode & ~(S_IRWXG | S_IRWXO))
                | (mode & S_IRWXG & (allowed << 3)) | (mode & S_IRWXO & allowed));
        }
        acl_free(acl);
#endif
        return mode;
    }

} // namespace

namespace platform {

    unsigned ProcessId()
    {
        return static_cast<unsigned>(::getpid());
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

    int SetFinalPermissions(int fd, const std::filesystem::path& target,
        const std::optional<AtomicFileWriter::OldFile>& old)
    {
        if (!old)
            return ::fchmod(fd, 0666 & ~CurrentUmask()) == 0 ? 0 : errno;
        // The owner first: changing it drops attributes such as file capabilities.
        mode_t mode = KeepOwner(fd, *old);
        KeepAttributes(target, fd);
        mode = KeepAcl(target, fd, mode);
        // After the ACL: the mode narrows its mask when the group was narrowed.
        return ::fchmod(fd, mode) == 0 ? 0 : errno;
    }

    void RemoveFile(const std::filesystem::path& path)
    {
        ::unlink(path.c_str());
    }

    void MakeRenameDurable(const std::filesystem::path& folder)
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    void StartWriteback([[maybe_unused]] int fd, [[maybe_unused]] std::size_t from,
        [[maybe_unused]] std::size_t size)
    {
#ifdef __linux__
        // Only a hint: the flush reports any error.
        ::sync_file_range(
            fd, static_cast<off_t>(from), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#endif
    }

} // namespace platform

// ---------------------------------------------------------------------------
// File identity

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
