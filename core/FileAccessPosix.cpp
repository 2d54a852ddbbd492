// The file layer's steps on POSIX systems.

#include "FileAccess.h"

#include "Errors.h"
#include "FilePlatform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vexil {

using platform::Fail;

std::string SystemErrorText(int error)
{
    return std::generic_category().message(error);
}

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
        const std::filesystem::path next(target);
        return next.is_absolute() ? next : FolderOf(link) / next;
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
        std::filesystem::path current = requested;
        for (int links = 0;; ++links) {
            struct stat info { };
            if (::lstat(current.c_str(), &info) != 0) {
                // Nothing there: a new file, also the one a dangling link names.
                if (errno == ENOENT)
                    return { current, TargetKind::Missing, {} };
                Fail("create", requested, errno);
            }
            if (S_ISLNK(info.st_mode)) {
                if (links == MaxLinks)
                    Fail("create", requested, ELOOP);
                if (!MayFollowLink(current, info)) {
                    throw IoError("Cannot create file \"" + DisplayPath(requested)
                        + "\": " + SystemErrorText(EACCES)
                        + " (a link that another user made in a shared folder is not followed)");
                }
                current = LinkTarget(requested, current, info.st_size);
                continue;
            }
            const TargetKind kind = S_ISDIR(info.st_mode) ? TargetKind::Folder
                : S_ISREG(info.st_mode)                   ? TargetKind::Regular
                                                          : TargetKind::Other;
            return { current, kind, { info.st_uid, info.st_gid, info.st_mode } };
        }
    }

    int MayWrite(const std::filesystem::path& path)
    {
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    }

    bool IsPermissionError(int error)
    {
        return error == EACCES || error == EPERM;
    }

    int SetFinalPermissions(int fd, const std::optional<AtomicFileWriter::OldFile>& old)
    {
        const mode_t mode = old ? KeepOwner(fd, *old) : 0666 & ~CurrentUmask();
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
