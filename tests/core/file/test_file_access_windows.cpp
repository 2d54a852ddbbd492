// The file layer's Windows steps: the same guarantees as on POSIX, with the
// system's own error texts, wide file names and Windows' idea of file identity.

#include "../../FaultyFileOps.h"
#include "Errors.h"
#include "TestFiles.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

using namespace vexil;
using namespace vexil::test;

namespace {

const std::string OldBytes = "old contents\r\nline 2\r\n";
const std::string NewBytes = "new contents, somewhat longer than the old ones\r\n";

std::string CaughtMessage(const std::filesystem::path& target, FileOps& ops)
{
    try {
        WriteFileAtomically(target, NewBytes, ops);
    } catch (const IoError& error) {
        return error.what();
    }
    return "no error";
}

TEST(WindowsFiles, SystemErrorTextsEndLikeThePosixOnes)
{
    for (int error : { SystemError::NotFound, SystemError::AccessDenied, SystemError::NoSpace,
             SystemError::IsFolder }) {
        const std::string text = SystemErrorText(error);
        SCOPED_TRACE(text);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '.');
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    }
    // The system's own text, not the number (Wine's texts differ from Windows').
    EXPECT_NE(SystemErrorText(SystemError::NotFound), "Error 2");
}

TEST(WindowsFiles, AFailingStepKeepsTheOldFileAndRemovesTheTemporary)
{
    const struct {
        const char* kind;
        int occurrence;
        int error;
    } cases[] = {
        { "create", 1, SystemError::AccessDenied },
        { "write", 1, SystemError::NoSpace },
        { "write", 3, SystemError::Io },
        { "flush", 1, SystemError::Io },
        { "close", 1, SystemError::QuotaExceeded },
        { "rename", 1, SystemError::NotSameDevice },
    };
    for (const auto& c : cases) {
        for (bool existing : { true, false }) {
            SCOPED_TRACE(testing::Message()
                << c.kind << " " << c.occurrence << (existing ? ", old file" : ", new file"));
            TempDir dir;
            const auto target = dir / "a.chs";
            if (existing)
                WriteBytes(target, OldBytes);
            FaultyFileOps ops(4);
            ops.failCall(c.kind, c.occurrence, c.error);
            const std::string message = CaughtMessage(target, ops);
            EXPECT_NE(message.find("\"" + DisplayPath(target) + "\": " + SystemErrorText(c.error)),
                std::string::npos)
                << message;
            if (std::string(c.kind) == "create") {
                EXPECT_NE(message.find(" in the folder \""), std::string::npos) << message;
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

TEST(WindowsFiles, AReadOnlyFileIsRefusedAndAHiddenOneStaysHidden)
{
    TempDir dir;
    const auto locked = dir / "locked.chs";
    WriteBytes(locked, OldBytes);
    ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    FileOps ops;
    EXPECT_EQ(CaughtMessage(locked, ops),
        "Cannot open file \"" + DisplayPath(locked)
            + "\": " + SystemErrorText(SystemError::AccessDenied));
    EXPECT_EQ(ReadBytes(locked), OldBytes);
    EXPECT_EQ(dir.list(), std::vector<std::string> { "locked.chs" });
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);

    const auto hidden = dir / "hidden.chs";
    WriteBytes(hidden, OldBytes);
    ASSERT_TRUE(::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
    WriteFileAtomically(hidden, NewBytes);
    EXPECT_EQ(ReadBytes(hidden), NewBytes);
    EXPECT_TRUE(::GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// Names outside every code page: UTF-8 in, UTF-16 on the disk, UTF-8 in messages.
TEST(WindowsFiles, NamesInUtf8ReachTheDiskAndTheMessages)
{
    TempDir dir;
    const std::string name = "Zeichens\xC3\xA4tze \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x94\xA4.chs";
    const auto target = dir.path() / PathFromUtf8(name);
    EXPECT_EQ(target.filename().wstring(), L"Zeichens\u00E4tze \u20AC \u03A9 \U0001F524.chs");
    WriteFileAtomically(target, OldBytes);
    WriteFileAtomically(target, NewBytes);
    EXPECT_EQ(ReadWholeFile(target), NewBytes);
    EXPECT_EQ(dir.list(), std::vector<std::string> { name });
    EXPECT_EQ(DisplayPath(target), DisplayPath(dir.path()) + "\\" + name);

    const auto missing = dir.path() / PathFromUtf8("fehlt-\xC3\xBC.chs");
    ExpectMissingFileError(missing, [&] { ReadWholeFile(missing); });
}

// Qt and the command line may hand over names with forward slashes; the
// messages show them as Windows writes them.
TEST(WindowsFiles, MessagesNamePathsWithBackslashes)
{
    EXPECT_EQ(DisplayPath(PathFromUtf8("Z:/Zeichens\xC3\xA4tze/sub/font.chs")),
        "Z:\\Zeichens\xC3\xA4tze\\sub\\font.chs");
    TempDir dir;
    const std::u8string folder = dir.path().generic_u8string();
    const auto missing = PathFromUtf8(std::string(folder.begin(), folder.end()) + "/missing.chs");
    try {
        ReadWholeFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find('/'), std::string::npos) << message;
        EXPECT_NE(message.find("\\missing.chs\": "), std::string::npos) << message;
    }
}

TEST(WindowsFiles, DevicesAndFoldersAreNoFilesToReplace)
{
    TempDir dir;
    WriteFileAtomically("NUL", NewBytes); // written into, as a redirect would
    EXPECT_TRUE(dir.list().empty());
    std::filesystem::create_directory(dir / "sub");
    FileOps ops;
    EXPECT_EQ(CaughtMessage(dir / "sub", ops),
        "Cannot create file \"" + DisplayPath(dir / "sub")
            + "\": " + SystemErrorText(SystemError::IsFolder));
    EXPECT_THROW(ReadWholeFile(dir / "sub"), IoError);
}

TEST(WindowsFiles, SameFileByVolumeAndIndex)
{
    TempDir dir;
    const auto font = dir / "font.chs";
    WriteBytes(font, "x");
    WriteBytes(dir / "copy.chs", "x");
    std::filesystem::create_directory(dir / "sub");
    ASSERT_TRUE(::CreateHardLinkW((dir / "hard").c_str(), font.c_str(), nullptr));
    const struct {
        std::filesystem::path other;
        bool same;
    } cases[] = {
        { font, true },
        { dir / "sub" / ".." / "font.chs", true },
        { dir / "FONT.CHS", true }, // names are case-blind here
        { dir / "hard", true },
        { dir / "copy.chs", false },
        { dir / "missing", false },
        { dir / "sub", false },
        { "NUL", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DisplayPath(c.other));
        EXPECT_EQ(SameFile(font, c.other), c.same);
        EXPECT_EQ(SameFile(c.other, font), c.same);
    }

    const int fd = ::_wopen(font.c_str(), _O_RDONLY | _O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(SameFile(fd, dir / "hard"));
    EXPECT_FALSE(SameFile(fd, dir / "copy.chs"));
    ::_close(fd);
}

// Outputs not written yet are one file when their names differ only in case,
// as NTFS compares them, or in the spelling of the same folder.
TEST(WindowsFiles, NamesDifferingInCaseAreOneFile)
{
    TempDir dir;
    WriteBytes(dir / "font.chs", "x");
    const struct {
        std::filesystem::path a;
        std::filesystem::path b;
        bool same;
    } cases[] = {
        { dir / "font.H", dir / "font.h", true },
        { dir / "FONT.C", dir / "font.c", true },
        { dir.path() / L"\u00DC.c", dir.path() / L"\u00FC.c", true }, // Ü, ü
        { (dir / "sub" / ".." / "OUT.c").generic_wstring(), dir / "out.c", true },
        { dir / "FONT.CHS", dir / "font.chs", true }, // existing
        { dir / "font.c", dir / "font.h", false },
        { dir / "font.c", dir / "sub" / "font.c", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DisplayPath(c.a) + " " + DisplayPath(c.b));
        EXPECT_EQ(SameFileOrName(c.a, c.b), c.same);
        EXPECT_EQ(SameFileOrName(c.b, c.a), c.same);
    }
    // Relative to the current folder.
    EXPECT_TRUE(SameFileOrName("Out.c", std::filesystem::current_path() / "out.C"));
}

// Opens the file for reading as a viewer might: without letting it be deleted,
// which is what replacing it does.
HANDLE HoldOpen(const std::filesystem::path& path)
{
    return ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WindowsFiles, AFileHeldOpenGetsAShortWhileBeforeTheSaveFails)
{
    TempDir dir;
    const auto target = dir / "a.chs";
    WriteBytes(target, OldBytes);

    // Let go of while the save waits: it succeeds.
    HANDLE held = HoldOpen(target);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread viewer([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        ::CloseHandle(held);
    });
    WriteFileAtomically(target, NewBytes);
    viewer.join();
    EXPECT_EQ(ReadBytes(target), NewBytes);
    EXPECT_EQ(dir.list(), std::vector<std::string> { "a.chs" });

    // Held for good: the save fails soon, the old file stays, nothing is left.
    held = HoldOpen(target);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    FileOps ops;
    const std::string message = CaughtMessage(target, ops);
    const auto waited = std::chrono::steady_clock::now() - start;
    ::CloseHandle(held);
    EXPECT_EQ(message.rfind("Cannot replace file \"" + DisplayPath(target) + "\": ", 0), 0u)
        << message;
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(ReadBytes(target), NewBytes);
    EXPECT_EQ(dir.list(), std::vector<std::string> { "a.chs" });
}

// Symbolic links stay links: the file they lead to is replaced, or created when
// they dangle. Windows makes them for users in developer mode; Wine 8's
// CreateSymbolicLinkW reports success and makes nothing (its own links are
// Unix links, which scripts/test-windows tries with vexilpad-cli).
TEST(WindowsFiles, ASymbolicLinkStaysALink)
{
    TempDir dir;
    const auto link = [&](const std::string& name, const wchar_t* to) {
        return ::CreateSymbolicLinkW(
                   (dir / name).c_str(), to, SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
            && ::GetFileAttributesW((dir / name).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    const auto isLink = [&](const std::string& name) {
        const DWORD attributes = ::GetFileAttributesW((dir / name).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    };
    WriteBytes(dir / "font.chs", OldBytes);
    if (!link("link.chs", L"font.chs") || !isLink("link.chs"))
        GTEST_SKIP() << "this system makes no symbolic links for this user";

    // One link and a chain of two, one of them absolute.
    ASSERT_TRUE(link("chain.chs", (dir / "link.chs").c_str()));
    WriteFileAtomically(dir / "link.chs", NewBytes);
    EXPECT_TRUE(isLink("link.chs"));
    EXPECT_EQ(ReadBytes(dir / "font.chs"), NewBytes);
    WriteFileAtomically(dir / "chain.chs", OldBytes);
    EXPECT_TRUE(isLink("chain.chs"));
    EXPECT_TRUE(isLink("link.chs"));
    EXPECT_EQ(ReadBytes(dir / "font.chs"), OldBytes);

    // A dangling link makes the file it names.
    std::filesystem::create_directory(dir / "sub");
    ASSERT_TRUE(::CreateSymbolicLinkW((dir / "dangling.chs").c_str(), L"sub\\new.chs",
        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE));
    WriteFileAtomically(dir / "dangling.chs", NewBytes);
    EXPECT_TRUE(isLink("dangling.chs"));
    EXPECT_EQ(ReadBytes(dir / "sub" / "new.chs"), NewBytes);

    // A loop is an error, and so is a chain longer than 40 links.
    ASSERT_TRUE(::CreateSymbolicLinkW(
        (dir / "loop.chs").c_str(), L"loop.chs", SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE));
    FileOps ops;
    EXPECT_EQ(CaughtMessage(dir / "loop.chs", ops).rfind("Cannot create file \"", 0), 0u);
    std::wstring previous = L"font.chs";
    for (int i = 0; i < 41; ++i) {
        const std::wstring name = L"l" + std::to_wstring(i);
        ASSERT_TRUE(::CreateSymbolicLinkW((dir.path() / name).c_str(), previous.c_str(),
            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE));
        previous = name;
    }
    WriteFileAtomically(dir.path() / L"l39", NewBytes);
    EXPECT_EQ(ReadBytes(dir / "font.chs"), NewBytes);
    EXPECT_EQ(CaughtMessage(dir.path() / L"l40", ops).rfind("Cannot create file \"", 0), 0u);
    EXPECT_EQ(ReadBytes(dir / "font.chs"), NewBytes);
}

} // namespace
