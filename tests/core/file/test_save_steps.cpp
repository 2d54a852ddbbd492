// The steps of a save in their order, every one through FileOps: the content
// complete, with the old file's attributes, and on the disk before it takes
// the old file's place; the folder made durable after; a temporary that
// cannot be finished removed.

#include "Errors.h"
#include "TestFiles.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// The system's steps, each recorded by its kind (several writes in a row as
// one "write"); the first step of one kind fails if asked.
class RecordingOps : public FileOps {
public:
    std::vector<std::string> steps;
    std::filesystem::path created;
    std::filesystem::path keptFor;
    bool keptOld = false;
    std::filesystem::path renamedFrom;
    std::filesystem::path renamedTo;
    std::filesystem::path syncedFolder;
    std::filesystem::path removed;

    void failFirst(std::string kind) { m_failKind = std::move(kind); }

    int create(const std::filesystem::path& path, int& fd) override
    {
        created = path;
        if (fails("create")) {
            fd = -1;
            return SystemError::Io;
        }
        return FileOps::create(path, fd);
    }
    int open(const std::filesystem::path& path, int& fd) override
    {
        if (fails("open")) {
            fd = -1;
            return SystemError::Io;
        }
        return FileOps::open(path, fd);
    }
    int write(int fd, const char* data, std::size_t size, std::size_t& written) override
    {
        if (fails("write")) {
            written = 0;
            return SystemError::Io;
        }
        return FileOps::write(fd, data, size, written);
    }
    int startWriteback(int fd, std::size_t from, std::size_t size) override
    {
        return fails("startWriteback") ? SystemError::Io : FileOps::startWriteback(fd, from, size);
    }
    int keepAttributes(
        int fd, const std::filesystem::path& target, const std::optional<OldFile>& old) override
    {
        keptFor = target;
        keptOld = old.has_value();
        return fails("keepAttributes") ? SystemError::Io : FileOps::keepAttributes(fd, target, old);
    }
    int flush(int fd) override { return fails("flush") ? SystemError::Io : FileOps::flush(fd); }
    int close(int fd) override
    {
        // The descriptor is gone either way.
        const int result = FileOps::close(fd);
        return fails("close") ? SystemError::Io : result;
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        renamedFrom = from;
        renamedTo = to;
        return fails("rename") ? SystemError::Io : FileOps::rename(from, to);
    }
    int syncFolder(const std::filesystem::path& folder) override
    {
        syncedFolder = folder;
        return fails("syncFolder") ? SystemError::Io : FileOps::syncFolder(folder);
    }
    int remove(const std::filesystem::path& path) override
    {
        removed = path;
        return fails("remove") ? SystemError::Io : FileOps::remove(path);
    }

private:
    bool fails(const char* kind)
    {
        if (kind != std::string_view("write") || steps.empty() || steps.back() != kind)
            steps.emplace_back(kind);
        if (kind != m_failKind)
            return false;
        m_failKind.clear();
        return true;
    }

    std::string m_failKind;
};

using Steps = std::vector<std::string>;

const Steps WholeSave { "create", "write", "keepAttributes", "flush", "close", "rename",
    "syncFolder" };

} // namespace

TEST(SaveSteps, ASaveTakesItsStepsInOrder)
{
    struct Case {
        const char* name;
        bool oldFile;
        std::size_t size;
        const char* failing; // the step that fails, or empty
        Steps steps;
        bool saved;
    };
    const std::size_t large = std::size_t { 5 } << 20; // past the first writeback
    const Case cases[] = {
        { "new file", false, 100, "", WholeSave, true },
        { "over an old file", true, 100, "", WholeSave, true },
        { "large file", false, large, "",
            { "create", "write", "startWriteback", "keepAttributes", "flush", "close", "rename",
                "syncFolder" },
            true },
        // The file is in its place then: the folder's sync only makes that last.
        { "failing folder sync", true, 100, "syncFolder", WholeSave, true },
        { "failing hint", false, large, "startWriteback",
            { "create", "write", "startWriteback", "keepAttributes", "flush", "close", "rename",
                "syncFolder" },
            true },
        { "failing create", true, 100, "create", { "create" }, false },
        { "failing write", true, 100, "write", { "create", "write", "close", "remove" }, false },
        { "failing attributes", true, 100, "keepAttributes",
            { "create", "write", "keepAttributes", "close", "remove" }, false },
        { "failing flush", true, 100, "flush",
            { "create", "write", "keepAttributes", "flush", "close", "remove" }, false },
        { "failing close", true, 100, "close",
            { "create", "write", "keepAttributes", "flush", "close", "remove" }, false },
        { "failing rename", true, 100, "rename",
            { "create", "write", "keepAttributes", "flush", "close", "rename", "remove" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto target = dir / "a.chs";
        if (c.oldFile)
            WriteBytes(target, "old\r\n");
        const std::string bytes(c.size, 'x');
        RecordingOps ops;
        ops.failFirst(c.failing);
        bool saved = true;
        try {
            WriteFileAtomically(target, bytes, ops);
        } catch (const IoError&) {
            saved = false;
        }
        EXPECT_EQ(ops.steps, c.steps);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(dir.list(), std::vector<std::string> { "a.chs" }) << "a temporary stayed";
        if (c.saved) {
            EXPECT_EQ(ReadBytes(target), bytes);
            // The names as the writer resolved them, which may differ in form.
            EXPECT_TRUE(std::filesystem::equivalent(ops.keptFor, target));
            EXPECT_EQ(ops.keptOld, c.oldFile);
            EXPECT_EQ(ops.renamedFrom, ops.created);
            EXPECT_TRUE(std::filesystem::equivalent(ops.renamedTo, target));
            EXPECT_TRUE(std::filesystem::equivalent(ops.syncedFolder, dir.path()));
        } else if (c.oldFile) {
            EXPECT_EQ(ReadBytes(target), "old\r\n");
        }
        if (ops.steps.back() == "remove") {
            EXPECT_EQ(ops.removed, ops.created);
        }
    }
}

// A device is written into, as a redirect writes it: nothing to keep, flush,
// rename or remove.
TEST(SaveSteps, ADeviceIsOpenedWrittenAndClosed)
{
#ifdef _WIN32
    const std::filesystem::path device = "NUL";
#else
    const std::filesystem::path device = "/dev/null";
#endif
    RecordingOps ops;
    WriteFileAtomically(device, "bytes\r\n", ops);
    EXPECT_EQ(ops.steps, (Steps { "open", "write", "close" }));
}
