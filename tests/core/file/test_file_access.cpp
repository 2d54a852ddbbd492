/*
 * Saves files through FileOps objects that fail or shorten chosen calls, then looks at the folder
 * to see what is left on disk. FailingOps turns a Step and an errno value into such an object, the
 * save reports the failure as an IoError, and the tests compare its text, the target's bytes and
 * the folder's listing. A save creates a temporary file, writes, flushes and closes it and then
 * renames it over the target, so the old bytes must survive a failure at any of these steps.
 * Further tests cover permissions, reading whole files and the writers of two file formats.
 */
#include "../../FaultyFileOps.h"
#include "Errors.h"
#include "TestFiles.h"
#include "file/FileAccess.h"
#include "formats/AssignmentFile.h"
#include "formats/CharsetFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// A step of writing a file: the occurrence-th call of a kind of FaultyFileOps.
struct Step {
    const char* kind;
    // Counted from 1, so { "write", 1 } is the very first write.
    int occurrence;
};

// Fails the step with the error, writing a few bytes at a time so that a write
// can also fail after others succeeded.
FaultyFileOps FailingOps(Step step, int error)
{
    FaultyFileOps ops(4);
    ops.failCall(step.kind, step.occurrence, error);
    return ops;
}

constexpr Step Create { "create", 1 };
constexpr Step FirstWrite { "write", 1 };
// At 4 bytes a call the 49 bytes of NewBytes take 13 writes, so this one fails with 8 bytes
// already in the temporary file.
constexpr Step LaterWrite { "write", 3 };
constexpr Step Flush { "flush", 1 };
constexpr Step Close { "close", 1 };
constexpr Step Rename { "rename", 1 };

// Short writes and an interrupted call, both of which a correct loop rides out.
class ChoppyOps : public FileOps {
public:
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override
    {
        // The second call is interrupted before it writes anything; the others take at most 3
        // bytes. The result is an errno value, and the count goes back through written, which is
        // set to 0 here so that the caller does not skip bytes.
        if (++m_calls == 2) {
            written = 0;
            return EINTR;
        }
        // The template argument is spelled out because size and the literal 3 have different
        // types, which std::min would not accept.
        return FileOps::write(fd, data, std::min<std::size_t>(size, 3), written);
    }

private:
    int m_calls = 0;
};

mode_t ModeOf(const std::filesystem::path& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Keeps the permission bits and drops the file type that st_mode also holds.
    return info.st_mode & 07777;
}

// The umask belongs to the whole process, so it is put back in the destructor, also when a save
// throws, and later tests are not affected.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : m_old(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// The CRLF line ends would show up in the comparisons if any step translated line breaks.
const std::string OldBytes = "old contents\r\nline 2\r\n";
const std::string NewBytes = "new contents, somewhat longer than the old ones\r\n";

} // namespace

TEST(AtomicWrite, ReplacesTheFileAndLeavesNothingElse)
{
    TempDir dir;
    const auto target = dir / "a.chs";
    WriteBytes(target, OldBytes);
    WriteFileAtomically(target, NewBytes);
    EXPECT_EQ(ReadBytes(target), NewBytes);
    EXPECT_EQ(dir.list(), std::vector<std::string> { "a.chs" });

    // Empty contents are a valid save: the file is replaced by an empty one and not left alone.
    WriteFileAtomically(target, "");
    EXPECT_EQ(ReadBytes(target), "");
}

TEST(AtomicWrite, ShortAndInterruptedWritesStillWriteEverything)
{
    TempDir dir;
    const auto target = dir / "a.chs";
    ChoppyOps ops;
    WriteFileAtomically(target, NewBytes, ops);
    EXPECT_EQ(ReadBytes(target), NewBytes);
}

TEST(AtomicWrite, AFailingStepKeepsTheOldFileAndRemovesTheTemporary)
{
    struct Case {
        Step step;
        int error;
    };
    const Case cases[] = {
        { Create, EACCES },
        { FirstWrite, ENOSPC },
        { LaterWrite, EIO },
        { Flush, EIO },
        { Close, EDQUOT },
        { Rename, EXDEV },
    };
    for (const Case& c : cases) {
        // Without an old file, a failed save must leave the folder empty, not even a partly
        // written target.
        for (bool existing : { true, false }) {
            SCOPED_TRACE(testing::Message() << c.step.kind << " " << c.step.occurrence
                                            << (existing ? ", old file" : ", new file"));
            TempDir dir;
            const auto target = dir / "a.chs";
            if (existing)
                WriteBytes(target, OldBytes);
            FaultyFileOps ops = FailingOps(c.step, c.error);
            try {
                WriteFileAtomically(target, NewBytes, ops);
                // ADD_FAILURE does not return, so the state of the folder is still checked below.
                ADD_FAILURE() << "no error";
            } catch (const IoError& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find("\"" + DisplayPath(target) + "\": "), std::string::npos)
                    << message;
                EXPECT_NE(message.find(std::strerror(c.error)), std::string::npos) << message;
                // A save writes beside the file first, so a refusal there
                // is the folder's.
                if (std::string_view(c.step.kind) == Create.kind) {
                    // The comparison above goes through string_view because == on two const char*
                    // would compare addresses. EACCES can be written out here since it is the
                    // error of the one Create case.
                    EXPECT_EQ(message,
                        "Cannot create file \"" + DisplayPath(target)
                            + "\": " + std::strerror(EACCES) + " in the folder \""
                            + DisplayPath(dir.path()) + "\"");
                }
            }
            if (existing) {
                EXPECT_EQ(ReadBytes(target), OldBytes);
                EXPECT_EQ(dir.list(), std::vector<std::string> { "a.chs" });
            } else {
                EXPECT_TRUE(dir.list().empty());
            }
        }
    }
}

// A writer abandoned half-way, as when making the text fails, leaves no trace.
TEST(AtomicWrite, AWriterLeftWithoutCommitRemovesItsTemporaryFile)
{
    TempDir dir;
    const auto target = dir / "a.c";
    WriteBytes(target, OldBytes);
    {
        // ops is declared first and so outlives file, whose destructor removes the temporary file.
        FileOps ops;
        AtomicFileWriter file(target, ops);
        file.write(NewBytes);
        // The two names are the target and the temporary file, which lies in the same folder so
        // that the final rename stays within one file system.
        EXPECT_EQ(dir.list().size(), 2u);
    }
    EXPECT_EQ(ReadBytes(target), OldBytes);
    EXPECT_EQ(dir.list(), std::vector<std::string> { "a.c" });

    FileOps ops;
    AtomicFileWriter file(target, ops);
    file.write(NewBytes.substr(0, 10));
    file.write(NewBytes.substr(10));
    file.commit();
    EXPECT_EQ(ReadBytes(target), NewBytes);
    // file is still in scope here, so it is commit and not the destructor that leaves the target
    // alone in the folder.
    EXPECT_EQ(dir.list(), std::vector<std::string> { "a.c" });
}

TEST(AtomicWrite, MissingFolderNamesTheFile)
{
    TempDir dir;
    const auto target = dir / "no-such-folder" / "a.chs";
    try {
        WriteFileAtomically(target, NewBytes);
        FAIL() << "no error";
    } catch (const IoError& e) {
        // A folder that does not exist gives the short message, without the part about the folder
        // that a refused permission adds.
        EXPECT_EQ(std::string(e.what()),
            "Cannot create file \"" + DisplayPath(target) + "\": " + std::strerror(ENOENT));
    }
    EXPECT_TRUE(dir.list().empty());
}

TEST(AtomicWrite, PermissionsFollowTheUmaskOrTheOldFile)
{
    TempDir dir;
    {
        // A new file starts from 0666, and a umask of 027 takes that to 0640.
        ScopedUmask mask(027);
        WriteFileAtomically(dir / "new.chs", NewBytes);
    }
    EXPECT_EQ(ModeOf(dir / "new.chs"), 0640u);

    const auto existing = dir / "old.chs";
    WriteBytes(existing, OldBytes);
    // None of these modes is 0644, which a new file would get under the umask 022, so a match
    // shows that the mode was taken from the old file.
    for (mode_t mode : { mode_t(0640), mode_t(0604), mode_t(0600) }) {
        ASSERT_EQ(::chmod(existing.c_str(), mode), 0);
        ScopedUmask mask(022);
        WriteFileAtomically(existing, NewBytes);
        EXPECT_EQ(ModeOf(existing), mode);
        EXPECT_EQ(ReadBytes(existing), NewBytes);
    }
}

TEST(ReadWholeFile, ReadsBytesAndNamesAMissingFile)
{
    TempDir dir;
    // The length is given because the literal contains a zero byte, at which the plain constructor
    // would stop.
    std::string bytes("a\r\nb\x1A\0c", 7);
    bytes += std::string(200000, 'z');
    WriteBytes(dir / "f.bin", bytes);
    EXPECT_EQ(ReadWholeFile(dir / "f.bin"), bytes);

    const auto missing = dir / "missing.chs";
    ExpectMissingFileError(missing, [&] { ReadWholeFile(missing); });
    // On POSIX systems a folder can be opened for reading and only the read itself fails, so this
    // reaches a different error from the missing file.
    EXPECT_THROW(ReadWholeFile(dir.path()), IoError);
}

// A charset save that fails at any step leaves the old file as it was, and the
// assignment writer goes through the same atomic path.
TEST(AtomicWrite, FailedSavesOfBothFileKindsKeepTheOldFile)
{
    for (Step step : { Create, LaterWrite, Flush, Close, Rename }) {
        SCOPED_TRACE(testing::Message() << step.kind << " " << step.occurrence);
        TempDir dir;
        const auto chs = dir / "set.chs";
        const auto sea = dir / "map.sea";
        WriteBytes(chs, OldBytes);
        WriteBytes(sea, OldBytes);

        Charset charset;
        charset.append({ 0x41, 0x0477 });
        FaultyFileOps charsetOps = FailingOps(step, EIO);
        EXPECT_THROW(WriteCharsetFile(chs, charset, charsetOps), IoError);
        EXPECT_EQ(ReadBytes(chs), OldBytes);

        // The second save gets its own object, so its calls are counted from the beginning again
        // and the same step fails.
        FaultyFileOps assignmentOps = FailingOps(step, EIO);
        EXPECT_THROW(WriteAssignmentFile(sea, DefaultAssignment, assignmentOps), IoError);
        EXPECT_EQ(ReadBytes(sea), OldBytes);
        EXPECT_EQ(dir.list(), (std::vector<std::string> { "map.sea", "set.chs" }));
    }
}
