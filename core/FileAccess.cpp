#include "FileAccess.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vexil {

namespace {

    std::string Cause(int error)
    {
        return std::generic_category().message(error);
    }

    [[noreturn]] void Fail(const char* action, const std::filesystem::path& path, int error)
    {
        throw IoError(std::string("Cannot ") + action + " file \"" + DisplayPath(path)
            + "\": " + Cause(error));
    }

    // A name beside the target that no one else uses: ".name.XXXXXX.tmp".
    std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned attempt)
    {
        static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device device;
        std::minstd_rand generator(device() ^ (static_cast<unsigned>(::getpid()) << 8) ^ attempt);
        std::string suffix(6, 'x');
        for (char& c : suffix)
            c = alphabet[generator() % (sizeof(alphabet) - 1)];
        std::filesystem::path name = target;
        // Built step by step: GCC 12 warns falsely about one long concatenation.
        std::string file = ".";
        file += target.filename().string();
        file += '.';
        file += suffix;
        file += ".tmp";
        name.replace_filename(file);
        return name;
    }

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
        int get() const { return m_fd; }
        int release()
        {
            int fd = m_fd;
            m_fd = -1;
            return fd;
        }

    private:
        int m_fd;
    };

} // namespace

std::string DisplayPath(const std::filesystem::path& path)
{
    return path.string();
}

namespace {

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

std::string ReadWholeFile(const std::filesystem::path& path)
{
    FileReader file(path);
    std::string bytes;
    // The size is a hint only: a sparse file may claim far more than it holds.
    bytes.reserve(std::min<std::size_t>(file.size(), std::size_t { 1 } << 20));
    char buffer[65536];
    while (const std::size_t count = file.read(buffer, sizeof buffer))
        bytes.append(buffer, count);
    return bytes;
}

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

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    FileOps ops;
    WriteFileAtomically(path, bytes, ops);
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

} // namespace

namespace {

    // Where a write lands: the file itself, or what its links lead to.
    struct WriteTarget {
        std::filesystem::path path;
        bool exists = false;
        struct stat info { };
    };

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
                    return { current, false, {} };
                Fail("create", requested, errno);
            }
            if (!S_ISLNK(info.st_mode))
                return { current, true, info };
            if (links == MaxLinks)
                Fail("create", requested, ELOOP);
            if (!MayFollowLink(current, info)) {
                throw IoError("Cannot create file \"" + DisplayPath(requested)
                    + "\": " + Cause(EACCES) + " (a link that another user made in a shared folder "
                    + "is not followed)");
            }
            current = LinkTarget(requested, current, info.st_size);
        }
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

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& requested, FileOps& ops)
    : m_ops(ops)
    , m_requested(requested)
{
    if (requested.filename().empty())
        Fail("create", requested, EISDIR);
    const WriteTarget target = ResolveWriteTarget(requested);
    m_path = target.path;
    if (target.exists) {
        if (S_ISDIR(target.info.st_mode))
            Fail("create", requested, EISDIR);
        // A device, FIFO or socket is written into, never replaced by a file:
        // replacing /dev/null would break every program of the machine.
        if (!S_ISREG(target.info.st_mode)) {
            m_direct = true;
            m_committed = true; // no temporary to remove
            if (const int error = m_ops.open(m_path, m_fd); error != 0) {
                m_fd = -1;
                Fail("open", requested, error);
            }
            return;
        }
        // Renaming over a file needs only the folder's permission; a file that
        // its owner made read-only is not written, as a redirect would not.
        if (::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0)
            Fail("open", requested, errno);
        m_replaced = OldFile { target.info.st_uid, target.info.st_gid, target.info.st_mode };
    }

    int error = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        m_temporary = TemporaryName(m_path, attempt);
        error = m_ops.create(m_temporary, m_fd);
    }
    if (error != 0) {
        m_fd = -1;
        m_committed = true; // nothing of ours to remove
        // A save makes its new version beside the file, so a file that may be
        // written in a folder that may not be written still cannot be saved.
        if (error == EACCES || error == EPERM) {
            throw IoError("Cannot create file \"" + DisplayPath(requested) + "\": " + Cause(error)
                + " in the folder \"" + DisplayPath(FolderOf(m_path)) + "\"");
        }
        Fail("create", requested, error);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0)
        m_ops.close(m_fd);
    if (!m_committed)
        ::unlink(m_temporary.c_str());
}

void AtomicFileWriter::failAndRemove(const char* action, int cause)
{
    if (m_fd >= 0)
        m_ops.close(std::exchange(m_fd, -1));
    if (!m_direct)
        ::unlink(m_temporary.c_str());
    m_committed = true; // removed already
    Fail(action, m_requested, cause);
}

void AtomicFileWriter::write(std::string_view bytes)
{
    if (m_fd < 0)
        failAndRemove("write", EBADF);
    // Large files go out in chunks so a full disk is noticed at once.
    constexpr std::size_t chunk = 1 << 20;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::size_t size = std::min(chunk, bytes.size() - offset);
        std::size_t written = 0;
        const int error = m_ops.write(m_fd, bytes.data() + offset, size, written);
        if (error == EINTR)
            continue;
        if (error != 0 || written == 0)
            failAndRemove("write", error != 0 ? error : ENOSPC);
        offset += written;
    }
    m_written += bytes.size();
#ifdef __linux__
    // Starts the disk writing of what is there while the rest is still being
    // made, so that the flush at the end has little left to wait for. Only a
    // hint: the flush reports any error.
    constexpr std::size_t writebackStep = 4 << 20;
    if (!m_direct && m_written - m_writebackStart >= writebackStep) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_writebackStart),
            static_cast<off_t>(m_written - m_writebackStart), SYNC_FILE_RANGE_WRITE);
        m_writebackStart = m_written;
    }
#endif
}

void AtomicFileWriter::commit()
{
    if (m_fd < 0)
        failAndRemove("write", EBADF);
    int error;
    if (m_direct) {
        // A pipe or a device has nothing to flush or rename.
        if ((error = m_ops.close(std::exchange(m_fd, -1))) != 0)
            failAndRemove("write", error);
        return;
    }
    // The content is complete: now the file may get its final owner and mode,
    // before the flush makes them durable with it.
    const mode_t mode = m_replaced ? KeepOwner(m_fd, *m_replaced) : 0666 & ~CurrentUmask();
    if (::fchmod(m_fd, mode) != 0)
        failAndRemove("write", errno);
    if ((error = m_ops.flush(m_fd)) != 0)
        failAndRemove("write", error);
    if ((error = m_ops.close(std::exchange(m_fd, -1))) != 0)
        failAndRemove("write", error);
    if ((error = m_ops.rename(m_temporary, m_path)) != 0)
        failAndRemove("replace", error);
    m_committed = true;

    // Make the rename itself durable; a failure here changes nothing the user sees.
    const int dirFd = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileOps& ops)
{
    AtomicFileWriter file(path, ops);
    file.write(bytes);
    file.commit();
}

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
