#pragma once

// Whole-file reading and atomic whole-file writing. Errors are IoError with
// messages such as: Cannot create file "/x/y.chs": Permission denied

#include "Errors.h"
#include "file/TextLines.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vexil {

// The system's error codes that the file layer tells apart or that tests
// inject: errno values on POSIX, Win32 error codes on Windows, where the file
// steps report those so that the cause is the system's own text.
namespace SystemError {
#ifdef _WIN32
    inline constexpr int NotFound = 2; // ERROR_FILE_NOT_FOUND
    inline constexpr int AccessDenied = 5; // ERROR_ACCESS_DENIED
    inline constexpr int ReadOnlyMedium = 19; // ERROR_WRITE_PROTECT
    inline constexpr int Exists = 80; // ERROR_FILE_EXISTS
    inline constexpr int NoSpace = 112; // ERROR_DISK_FULL
    inline constexpr int IsFolder = 336; // ERROR_DIRECTORY_NOT_SUPPORTED
    inline constexpr int Io = 1117; // ERROR_IO_DEVICE
    inline constexpr int Cancelled = 1223; // ERROR_CANCELLED
    inline constexpr int QuotaExceeded = 1816; // ERROR_NOT_ENOUGH_QUOTA
    inline constexpr int NotSameDevice = 17; // ERROR_NOT_SAME_DEVICE
    inline constexpr int BadHandle = 6; // ERROR_INVALID_HANDLE
    // Windows has no interrupted calls; no step ever reports this.
    inline constexpr int Interrupted = -1;
#else
    inline constexpr int NotFound = ENOENT;
    inline constexpr int AccessDenied = EACCES;
    inline constexpr int ReadOnlyMedium = EROFS;
    inline constexpr int Exists = EEXIST;
    inline constexpr int NoSpace = ENOSPC;
    inline constexpr int IsFolder = EISDIR;
    inline constexpr int Io = EIO;
    inline constexpr int Cancelled = ECANCELED;
    inline constexpr int QuotaExceeded = EDQUOT;
    inline constexpr int NotSameDevice = EXDEV;
    inline constexpr int BadHandle = EBADF;
    inline constexpr int Interrupted = EINTR;
#endif
} // namespace SystemError

// The system's text for one of those codes, in UTF-8, without a full stop or
// line end at its end: "No space left on device", "There is not enough space
// on the disk".
std::string SystemErrorText(int error);

// A path from UTF-8, as the command line and the charset files name them,
// whatever the system's code page.
std::filesystem::path PathFromUtf8(std::string_view utf8);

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

// What a new file keeps of the one it replaces. On Windows, mode holds the
// file attributes (hidden, archive...) and owner and group are unused: the
// file's permissions come from its folder there.
struct OldFile {
    unsigned owner;
    unsigned group;
    unsigned mode;
};

// The steps of an atomic write, every one that acts on a file, so that tests
// can record them or make any one of them fail. Each returns 0 on success or a
// SystemError code. A descriptor is a C runtime file descriptor on Windows
// too, made from the file's handle.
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
    // Starts writing the bytes from..from+size to the disk while the rest is
    // still being made; only a hint, its result is not looked at.
    virtual int startWriteback(int fd, std::size_t from, std::size_t size);
    // Gives the complete temporary what the old file at target had, or, when
    // there was none, the mode the umask gives a new file.
    virtual int keepAttributes(
        int fd, const std::filesystem::path& target, const std::optional<OldFile>& old);
    virtual int flush(int fd);
    virtual int close(int fd);
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Makes a rename in the folder durable where the system needs a step of
    // its own for it. Its result is not looked at: the file is replaced then.
    virtual int syncFolder(const std::filesystem::path& folder);
    // Removes a temporary that will not be used; its result is not looked at.
    virtual int remove(const std::filesystem::path& path);
    // False refuses a FIFO as a target: opening one waits until a program reads
    // it, which a window cannot do without hanging.
    virtual bool mayWaitForReader() const { return true; }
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
//   folder is refused, as the kernel refuses to follow it, wherever it is in
//   the path. On Linux the ACL and the extended attributes are kept too; when
//   the ACL cannot be, nobody but the owner gets more than its narrowest entry.
// - A device, FIFO or socket is written into directly, as a shell redirect
//   does: there is nothing to replace, flush or rename. So is a name for an
//   open descriptor (/dev/stdout, /dev/fd/3, /proc/self/fd/3): in its mode,
//   appending when it was opened for appending.
// - On Windows the temporary is shared with no other program until it is
//   complete; it then gets the old file's hidden, system, archive and
//   not-indexed attributes and replaces it with MoveFileExW, write-through.
//   Its permissions are the folder's inherited ones, as the old file's are
//   unless someone gave it permissions of its own. A read-only file is refused.
class AtomicFileWriter {
public:
    AtomicFileWriter(const std::filesystem::path& path, FileOps& ops);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Keeps the old file, its modification time too, when the new bytes
    // equal it: the temporary is removed instead of renamed. Call it before
    // the first write; a generated file then leaves a build's dependants be.
    void leaveUnchanged();

    void write(std::string_view bytes);
    // finish() and replace() in one.
    void commit();
    // Everything but the rename: the temporary complete and flushed, so that
    // replace() is all that is left. Throws and removes it like write().
    void finish();
    // The rename over the target, after finish().
    void replace();

    // The file that replace() replaces (a symbolic link followed).
    const std::filesystem::path& target() const { return m_path; }
    // After finish(): whether replace() will rename over an old file; false
    // for a new file, a device written into and an unchanged old file.
    bool replacesOldFile() const { return !m_direct && !m_unchanged && m_replaced.has_value(); }
    // Whether the target did not exist: replace() creates it.
    bool createsNewFile() const { return !m_direct && !m_replaced.has_value(); }
    // After finish(): whether the old file had the same bytes.
    bool unchanged() const { return m_unchanged; }

private:
    [[noreturn]] void failAndRemove(const char* action, int cause);
    void compareWithOld(std::string_view bytes);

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
    std::unique_ptr<FileReader> m_old; // read alongside while the bytes match
    bool m_unchanged = false;
    bool m_finished = false;
};

// What a program does with a file it opens.
enum class FileUse { Read, Write };

// Throws IoError when the file, its symbolic links followed, is a FIFO (named
// pipe): opening one waits for a program at its other end, which a window
// cannot do without hanging. "Cannot read file "NAME": It is a FIFO (named
// pipe), which would wait for a program to write it", and the other way round
// for Write. Anything else, a missing file too, is left to the open.
void RefuseFifo(const std::filesystem::path& path, FileUse use);

// Writes bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target. The target keeps its permissions. On any failure
// the temporary file is removed, the old target stays as it was, and IoError is
// thrown.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileOps& ops);

// The file name as error messages show it, in UTF-8 and in the system's form:
// backslashes on Windows, whatever separators it was given with.
std::string DisplayPath(const std::filesystem::path& path);

// ---------------------------------------------------------------------------
// File identity

// True when both names lead, after following symbolic links, to one existing
// regular file (same device and inode; on Windows, same volume serial number
// and file index): replacing one would destroy the other.
// False when either does not exist. Terminals, pipes and devices are left out:
// writing one of them destroys no content of the other.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// The same for an open descriptor, such as standard output sent to a file.
bool SameFile(int fd, const std::filesystem::path& b);
// True when the two names are one file, existing or not: SameFile, or both
// names made absolute are equal as the file system compares names: blind to
// case on Windows, and on macOS unless the volume keeps case; byte for byte
// elsewhere. For outputs that are not written yet.
bool SameFileOrName(const std::filesystem::path& a, const std::filesystem::path& b);

// The refusal of an output that is one of the inputs: "Cannot write OUTPUT:
// it is the ROLE "INPUT"." OUTPUT is `file "NAME"` or "to standard output",
// ROLE what the input is to the user ("input file", "assignment file").
IoError OutputIsInputError(
    const std::string& output, const std::string& role, const std::string& input);
// Throws that error, naming both files, when output and input are one file
// (SameFile): writing it would destroy the input.
void RefuseOutputOverInput(const std::filesystem::path& output, const std::string& role,
    const std::filesystem::path& input);

} // namespace vexil
