// The file steps themselves on POSIX systems: the system's error texts,
// reading a file, and the default steps of FileOps but keepAttributes (in
// KeepAttributesPosix.cpp).

#include "file/FileAccess.h"

#include "Errors.h"
#include "file/DescriptorNamesPosix.h"
#include "file/FilePlatform.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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
    if (const auto own = platform::OwnDescriptor(path)) {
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

int FileOps::startWriteback(
    [[maybe_unused]] int fd, [[maybe_unused]] std::size_t from, [[maybe_unused]] std::size_t size)
{
#ifdef __linux__
    // Only a hint: the flush reports any error.
    if (::sync_file_range(
            fd, static_cast<off_t>(from), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE)
        != 0)
        return errno;
#endif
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

int FileOps::syncFolder(const std::filesystem::path& folder)
{
    // The new name is in the folder's entries, which fsync of the file left
    // alone.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int FileOps::remove(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

namespace platform {

    unsigned ProcessId()
    {
        return static_cast<unsigned>(::getpid());
    }

} // namespace platform

} // namespace vexil
