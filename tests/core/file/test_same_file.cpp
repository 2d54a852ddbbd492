// SameFile: whether writing one name would destroy the file behind another.

#include "TestFiles.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace vexil;
using namespace vexil::test;

namespace {

TEST(SameFile, NamesOfOneRegularFileMatchAndNothingElseDoes)
{
    TempDir dir;
    WriteBytes(dir / "font.chs", "x");
    WriteBytes(dir / "copy.chs", "x");
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(dir / "font.chs", dir / "link");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling");
    std::filesystem::create_hard_link(dir / "font.chs", dir / "hard");
    const auto font = dir / "font.chs";
    const struct {
        std::filesystem::path other;
        bool same;
    } cases[] = {
        { font, true },
        { dir / "sub" / ".." / "font.chs", true },
        { dir / "link", true },
        { dir / "hard", true },
        { dir / "copy.chs", false }, // equal content, another file
        { dir / "missing", false },
        { dir / "dangling", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.string());
        EXPECT_EQ(SameFile(font, c.other), c.same);
        EXPECT_EQ(SameFile(c.other, font), c.same);
    }
    EXPECT_FALSE(SameFile(dir / "missing", dir / "missing"));
    // A folder holds no content that a write could destroy.
    EXPECT_FALSE(SameFile(dir / "sub", dir / "sub"));

    const int fd = ::open((dir / "link").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(SameFile(fd, dir / "hard"));
    EXPECT_FALSE(SameFile(fd, dir / "copy.chs"));
    ::close(fd);
    EXPECT_FALSE(SameFile(fd, font)); // closed
}

// Outputs not written yet: one file when their names lead to one place.
// Linux keeps case, so names that differ in case are two files.
TEST(SameFile, NamesOfOneFileMatchWhetherOrNotItExists)
{
    TempDir dir;
    WriteBytes(dir / "font.chs", "x");
    std::filesystem::create_symlink(dir / "font.chs", dir / "link");
    std::filesystem::create_directory(dir / "sub");
    const struct {
        std::filesystem::path a;
        std::filesystem::path b;
        bool same;
    } cases[] = {
        { dir / "out.c", dir / "out.c", true },
        { dir / "sub" / ".." / "out.c", dir / "." / "out.c", true },
        { dir / "link", dir / "font.chs", true },
        { dir / "font.H", dir / "font.h", false },
        { dir / "FONT.C", dir / "font.c", false },
        { dir / "out.c", dir / "sub" / "out.c", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.string() + " " + c.b.string());
        EXPECT_EQ(SameFileOrName(c.a, c.b), c.same);
        EXPECT_EQ(SameFileOrName(c.b, c.a), c.same);
    }
    EXPECT_TRUE(SameFileOrName("out.c", std::filesystem::current_path() / "out.c"));
    // A backslash is a character of a Linux name, shown as it is.
    EXPECT_EQ(DisplayPath("a\\b/c.chs"), "a\\b/c.chs");
}

} // namespace
