#include "FileAccess.h"

#include "Errors.h"

#include <cerrno>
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
    bytes.reserve(file.size());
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
    // 0666 lets the umask decide, as for any new file the user makes.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& requested, FileOps& ops)
    : m_ops(ops)
{
    // Through a symbolic link the file it points to is replaced, not the link.
    std::error_code ignored;
    m_path = std::filesystem::is_symlink(requested, ignored)
        ? std::filesystem::weakly_canonical(requested, ignored)
        : requested;
    if (m_path.filename().empty())
        Fail("create", m_path, EISDIR);

    // An existing target passes its permissions on to the new file.
    struct stat existing { };
    const bool replacing = ::stat(m_path.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
        Fail("create", m_path, EISDIR);

    int error = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        m_temporary = TemporaryName(m_path, attempt);
        error = m_ops.create(m_temporary, m_fd);
    }
    if (error != 0) {
        m_fd = -1;
        m_committed = true; // nothing of ours to remove
        Fail("create", m_path, error);
    }
    if (replacing && ::fchmod(m_fd, existing.st_mode & 07777) != 0)
        failAndRemove("create", errno);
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
    ::unlink(m_temporary.c_str());
    m_committed = true; // removed already
    Fail(action, m_path, cause);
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
    if (m_written - m_writebackStart >= writebackStep) {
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
    if ((error = m_ops.flush(m_fd)) != 0)
        failAndRemove("write", error);
    if ((error = m_ops.close(std::exchange(m_fd, -1))) != 0)
        failAndRemove("write", error);
    if ((error = m_ops.rename(m_temporary, m_path)) != 0)
        failAndRemove("replace", error);
    m_committed = true;

    // Make the rename itself durable; a failure here changes nothing the user sees.
    std::filesystem::path folder = m_path.parent_path();
    if (folder.empty())
        folder = ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
