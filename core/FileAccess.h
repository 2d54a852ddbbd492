#pragma once

// Whole-file reading and atomic whole-file writing. Errors are IoError with
// messages such as: Cannot create file "/x/y.chs": Permission denied

#include "TextLines.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexil {

std::string ReadWholeFile(const std::filesystem::path& path);

// A file opened for reading piece by piece; errors name the file.
class FileReader : public ByteSource {
public:
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    std::size_t read(char* buffer, std::size_t size) override;
    // The size when the file was opened; a hint, the file may change.
    std::size_t size() const { return m_size; }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    std::size_t m_size = 0;
};

// The steps of an atomic write, so that tests can make any one of them fail.
// Each returns 0 on success or an errno value.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Creates a new file exclusively, readable by its owner alone; returns a
    // descriptor in fd.
    virtual int create(const std::filesystem::path& path, int& fd);
    // Opens an existing file that is not a regular one (a device, a FIFO) for
    // writing into it.
    virtual int open(const std::filesystem::path& path, int& fd);
    virtual int write(int fd, const char* data, std::size_t size, std::size_t& written);
    virtual int flush(int fd);
    virtual int close(int fd);
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
};

// A file written piece by piece to a temporary file beside the target, which
// takes the target's place only on commit(): flushed to disk, then renamed over
// it. A failure throws IoError and removes the temporary file; so does
// destruction before commit(). The old target stays as it was in both cases.
//
// - The temporary is readable by its owner alone until it is complete; then it
//   gets the old file's mode, owner and group (as far as the saver may set them;
//   group access is narrowed when the group cannot be kept), or for a new file
//   the mode the umask gives.
// - A symbolic link stays: the file it leads to is replaced, or created when the
//   link dangles. A link that another user planted in a sticky, world-writable
//   folder is refused, as the kernel refuses to follow it.
// - A device, FIFO or socket is written into directly, as a shell redirect
//   does: there is nothing to replace, flush or rename.
class AtomicFileWriter {
public:
    struct OldFile {
        unsigned owner;
        unsigned group;
        unsigned mode;
    };

    AtomicFileWriter(const std::filesystem::path& path, FileOps& ops);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    void commit();

private:
    [[noreturn]] void failAndRemove(const char* action, int cause);

    FileOps& m_ops;
    std::filesystem::path m_requested; // as the user named it, for messages
    std::filesystem::path m_path; // the file that is written or replaced
    std::filesystem::path m_temporary;
    int m_fd = -1;
    bool m_committed = false;
    bool m_direct = false; // written into, no temporary
    std::optional<OldFile> m_replaced;
    std::size_t m_written = 0;
    std::size_t m_writebackStart = 0;
};

// Writes bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target. The target keeps its permissions. On any failure
// the temporary file is removed, the old target stays as it was, and IoError is
// thrown.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileOps& ops);

// The file name as error messages show it.
std::string DisplayPath(const std::filesystem::path& path);

// ---------------------------------------------------------------------------
// File identity

// True when both names lead, after following symbolic links, to one existing
// regular file (same device and inode): replacing one would destroy the other.
// False when either does not exist. Terminals, pipes and devices are left out:
// writing one of them destroys no content of the other.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// The same for an open descriptor, such as standard output sent to a file.
bool SameFile(int fd, const std::filesystem::path& b);

} // namespace vexil
