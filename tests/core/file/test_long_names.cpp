// Names near the file systems' limit of 255 units for one name (bytes on
// POSIX, UTF-16 units on Windows) still save: the temporary beside them gets a
// shorter name.

#include "TestFiles.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// The system's steps, recording the temporaries made; refusing them if asked.
class RecordingOps : public FileOps {
public:
    explicit RecordingOps(bool refuse = false)
        : m_refuse(refuse)
    {
    }
    std::vector<std::filesystem::path> created;

    int create(const std::filesystem::path& path, int& fd) override
    {
        created.push_back(path);
        if (m_refuse) {
            fd = -1;
            return SystemError::AccessDenied;
        }
        return FileOps::create(path, fd);
    }

private:
    bool m_refuse;
};

TEST(LongNames, NamesUpToTheLimitSave)
{
    for (std::size_t length : { 243u, 244u, 250u, 255u }) {
        SCOPED_TRACE(length);
        TempDir dir;
        const std::string name = std::string(length - 4, 'n') + ".chs";
        const auto target = dir / name;
        WriteFileAtomically(target, "old");
        RecordingOps ops;
        WriteFileAtomically(target, "new", ops);
        EXPECT_EQ(ReadBytes(target), "new");
        EXPECT_EQ(dir.list(), std::vector<std::string> { name });
        ASSERT_EQ(ops.created.size(), 1u);
        EXPECT_LE(ops.created.front().filename().native().size(), 255u);
    }
}

// The cut falls before a character of two units, never between them.
TEST(LongNames, TheTemporaryIsCutBetweenCharacters)
{
    // Units 242 and 243 are one character: U+00E9 in UTF-8, U+1D11E in UTF-16.
#ifdef _WIN32
    const std::string wide = "\xF0\x9D\x84\x9E";
#else
    const std::string wide = "\xC3\xA9";
#endif
    const std::string name = std::string(242, 'a') + wide + std::string(11, 'b');
    TempDir dir;
    const auto target = dir.path() / PathFromUtf8(name);
    ASSERT_EQ(target.filename().native().size(), 255u);
    RecordingOps ops(true);
    EXPECT_THROW(WriteFileAtomically(target, "new", ops), IoError);
    ASSERT_FALSE(ops.created.empty());
    const auto temporary = ops.created.front().filename();
    const auto kept = PathFromUtf8("." + std::string(242, 'a') + ".");
    EXPECT_EQ(temporary.native().size(), 254u);
    EXPECT_EQ(temporary.native().substr(0, kept.native().size()), kept.native());
    EXPECT_EQ(ops.created.front().parent_path(), dir.path());
}

} // namespace
