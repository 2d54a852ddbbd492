// What a save does to each kind of target: the file is replaced atomically, a
// link stays a link, a device or FIFO is written into, anything else is an
// error that names the file and the cause, and nothing else in the folder
// changes.

#include "Errors.h"
#include "TestFiles.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace fs = std::filesystem;

namespace {

const std::string OldBytes = "old\r\n";
const std::string NewBytes = "new contents\r\n";
// The user and group that root tests hand files to or run as.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

bool IsRoot()
{
    return ::geteuid() == 0;
}

struct stat LinkStat(const fs::path& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// The message of the write, or "" when it succeeded.
std::string TryWrite(const fs::path& target, const std::string& bytes = NewBytes)
{
    try {
        WriteFileAtomically(target, bytes);
        return {};
    } catch (const IoError& error) {
        return error.what();
    }
}

std::string Quoted(const fs::path& path)
{
    return "\"" + DisplayPath(path) + "\"";
}

// Runs fn in a child process as user and group nobody and returns what it
// returned; for the rules that root is exempt from.
std::string AsNobody(const std::function<std::string()>& fn)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result;
        if (::setgroups(0, nullptr) != 0 || ::setgid(NoGroup) != 0 || ::setuid(Nobody) != 0)
            result = "cannot become nobody";
        else
            result = fn();
        const ssize_t ignored = ::write(pipeFds[1], result.data(), result.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    ssize_t count;
    while ((count = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(count));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

struct TargetCase {
    const char* name;
    // Makes the target "t" (and whatever it needs) in the folder.
    std::function<void(const fs::path& dir)> make;
    // Empty when the write succeeds; otherwise the message with DIR standing
    // for the folder.
    std::string error;
    // Checks the folder afterwards, beyond the common checks.
    std::function<void(const fs::path& dir)> check;
    bool needsRoot = false;
};

std::string Expand(std::string text, const fs::path& dir)
{
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
        text.replace(at, 3, DisplayPath(dir));
    return text;
}

} // namespace

TEST(WriteTargets, EachKindOfTarget)
{
    const std::string loop = std::strerror(ELOOP);
    const std::vector<TargetCase> cases = {
        { "regular file", [](const fs::path& d) { WriteBytes(d / "t", OldBytes); }, "",
            [](const fs::path& d) { EXPECT_EQ(ReadBytes(d / "t"), NewBytes); } },
        { "symlink: the file it leads to is replaced, the link stays",
            [](const fs::path& d) {
                WriteBytes(d / "real", OldBytes);
                fs::create_symlink("real", d / "t");
            },
            "",
            [](const fs::path& d) {
                EXPECT_TRUE(fs::is_symlink(d / "t"));
                EXPECT_EQ(fs::read_symlink(d / "t"), "real");
                EXPECT_EQ(ReadBytes(d / "real"), NewBytes);
            } },
        { "chain of links into another folder",
            [](const fs::path& d) {
                fs::create_directory(d / "sub");
                WriteBytes(d / "sub" / "real", OldBytes);
                fs::create_symlink("real", d / "sub" / "hop");
                fs::create_symlink("sub/hop", d / "t");
            },
            "",
            [](const fs::path& d) {
                EXPECT_EQ(ReadBytes(d / "sub" / "real"), NewBytes);
                EXPECT_TRUE(fs::is_symlink(d / "sub" / "hop"));
            } },
        { "dangling symlink: the file it names is created",
            [](const fs::path& d) { fs::create_symlink("made", d / "t"); }, "",
            [](const fs::path& d) {
                EXPECT_TRUE(fs::is_symlink(d / "t"));
                EXPECT_EQ(ReadBytes(d / "made"), NewBytes);
            } },
        { "dangling symlink into a missing folder",
            [](const fs::path& d) { fs::create_symlink("gone/made", d / "t"); },
            "Cannot create file \"DIR/t\": " + std::string(std::strerror(ENOENT)),
            [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "t")); } },
        { "symlink loop",
            [](const fs::path& d) {
                fs::create_symlink("u", d / "t");
                fs::create_symlink("t", d / "u");
            },
            "Cannot create file \"DIR/t\": " + loop, {} },
        { "link to itself", [](const fs::path& d) { fs::create_symlink("t", d / "t"); },
            "Cannot create file \"DIR/t\": " + loop, {} },
        { "FIFO: written into, stays a FIFO",
            [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "t").c_str(), 0644), 0); }, "",
            [](const fs::path& d) { EXPECT_TRUE(S_ISFIFO(LinkStat(d / "t").st_mode)); } },
        { "character device: written into, stays the device",
            [](const fs::path& d) {
                ASSERT_EQ(::mknod((d / "t").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            },
            "",
            [](const fs::path& d) {
                const struct stat info = LinkStat(d / "t");
                EXPECT_TRUE(S_ISCHR(info.st_mode));
                EXPECT_EQ(info.st_rdev, makedev(1, 3));
            },
            true },
        { "socket: refused as a shell redirect refuses it",
            [](const fs::path& d) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                std::strncpy(address.sun_path, (d / "t").c_str(), sizeof address.sun_path - 1);
                ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                ::close(fd);
            },
            "Cannot open file \"DIR/t\": " + std::string(std::strerror(ENXIO)),
            [](const fs::path& d) { EXPECT_TRUE(S_ISSOCK(LinkStat(d / "t").st_mode)); } },
        { "directory", [](const fs::path& d) { fs::create_directory(d / "t"); },
            "Cannot create file \"DIR/t\": " + std::string(std::strerror(EISDIR)),
            [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "t")); } },
        { "file of another owner: owner, group and mode kept",
            [](const fs::path& d) {
                WriteBytes(d / "t", OldBytes);
                ASSERT_EQ(::chown((d / "t").c_str(), Nobody, NoGroup), 0);
                ASSERT_EQ(::chmod((d / "t").c_str(), 0640), 0);
            },
            "",
            [](const fs::path& d) {
                const struct stat info = LinkStat(d / "t");
                EXPECT_EQ(info.st_uid, Nobody);
                EXPECT_EQ(info.st_gid, NoGroup);
                EXPECT_EQ(info.st_mode & 07777, 0640u);
                EXPECT_EQ(ReadBytes(d / "t"), NewBytes);
            },
            true },
    };

    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !IsRoot()) {
            std::printf("  skipped without root: %s\n", c.name);
            continue;
        }
        TempDir dir;
        c.make(dir.path());
        const auto before = dir.list();
        std::string received;
        std::thread reader;
        if (S_ISFIFO(LinkStat(dir / "t").st_mode)) {
            reader = std::thread([&] {
                const int fd = ::open((dir / "t").c_str(), O_RDONLY);
                char buffer[256];
                ssize_t count;
                while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
                    received.append(buffer, static_cast<std::size_t>(count));
                ::close(fd);
            });
        }
        EXPECT_EQ(TryWrite(dir / "t"), Expand(c.error, dir.path()));
        if (reader.joinable()) {
            reader.join();
            EXPECT_EQ(received, NewBytes);
        }
        // No temporary left, nothing else made (a dangling link's file aside).
        auto after = dir.list();
        std::erase(after, "made");
        EXPECT_EQ(after, before);
        if (c.check)
            c.check(dir.path());
    }
}

TEST(WriteTargets, TheTemporaryIsPrivateUntilComplete)
{
    TempDir dir;
    const auto target = dir / "shared.chs";
    WriteBytes(target, OldBytes);
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    FileOps ops;
    AtomicFileWriter file(target, ops);
    file.write(NewBytes);
    const auto names = dir.list();
    ASSERT_EQ(names.size(), 2u);
    const fs::path temporary = dir / (names[0] == "shared.chs" ? names[1] : names[0]);
    EXPECT_EQ(LinkStat(temporary).st_mode & 07777, 0600u);
    file.commit();
    EXPECT_EQ(LinkStat(target).st_mode & 07777, 0644u);
    EXPECT_EQ(ReadBytes(target), NewBytes);
}

// A link that someone else planted in /tmp-like folders would let them redirect
// root's write anywhere; the kernel refuses to follow such links, and so does
// the writer, which follows links itself.
TEST(WriteTargets, ALinkOfAnotherUserInAStickyFolderIsNotFollowed)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make a link of another user";
    TempDir dir;
    const auto shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_directory(dir / "private");
    const auto secret = dir / "private" / "file";
    WriteBytes(secret, OldBytes);

    const auto planted = shared / "font.c";
    fs::create_symlink(secret, planted);
    ASSERT_EQ(::lchown(planted.c_str(), Nobody, NoGroup), 0);
    EXPECT_EQ(TryWrite(planted),
        "Cannot create file " + Quoted(planted) + ": " + std::strerror(EACCES)
            + " (a link that another user made in a shared folder is not followed)");
    EXPECT_EQ(ReadBytes(secret), OldBytes);
    EXPECT_EQ(fs::read_symlink(planted), secret);

    // The folder's owner's own link, and links in folders that are not shared, are followed.
    const auto own = shared / "own.c";
    fs::create_symlink(secret, own);
    EXPECT_EQ(TryWrite(own), "");
    EXPECT_EQ(ReadBytes(secret), NewBytes);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    EXPECT_EQ(TryWrite(planted, "again"), "");
    EXPECT_EQ(ReadBytes(secret), "again");
}

// The same rule for a link among the folders of the path: shared/sub leading
// into root's private folder would let its maker choose where root writes.
TEST(WriteTargets, APlantedLinkToAFolderOnTheWayIsNotFollowed)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make a link of another user";
    TempDir dir;
    const auto shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_directory(dir / "private");
    const auto sub = shared / "sub";
    fs::create_symlink(dir / "private", sub);
    ASSERT_EQ(::lchown(sub.c_str(), Nobody, NoGroup), 0);
    // Reached also through a link of root's own and a ".." on the way.
    fs::create_symlink("shared", dir / "via");
    for (const fs::path& requested :
        { sub / "font.c", dir / "via" / ".." / "via" / "sub" / "font.c" }) {
        SCOPED_TRACE(requested);
        EXPECT_EQ(TryWrite(requested),
            "Cannot create file " + Quoted(requested) + ": " + std::strerror(EACCES) + " (the link "
                + Quoted(sub) + " that another user made in a shared folder is not followed)");
        EXPECT_FALSE(fs::exists(dir / "private" / "font.c"));
    }
    // The folder's owner's own link on the way is followed.
    ASSERT_EQ(::lchown(sub.c_str(), 0, 0), 0);
    EXPECT_EQ(TryWrite(sub / "font.c"), "");
    EXPECT_EQ(ReadBytes(dir / "private" / "font.c"), NewBytes);
}

// A name for an open descriptor (the shell's redirect, a pipe, a process
// substitution) is written into as it is open: appended to when it appends,
// and never replaced by a file of the name its link shows.
TEST(WriteTargets, ADescriptorNamedAsAFileIsWrittenIntoAsItIsOpen)
{
    for (const std::string prefix : { "/dev/fd/", "/proc/self/fd/" }) {
        SCOPED_TRACE(prefix);
        TempDir dir;
        // Opened for appending, as ">> all.c" opens it.
        const auto all = dir / "all.c";
        WriteBytes(all, "// keep\n");
        const ino_t inode = LinkStat(all).st_ino;
        const int appending = ::open(all.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(appending, 0);
        EXPECT_EQ(TryWrite(prefix + std::to_string(appending)), "");
        EXPECT_EQ(TryWrite(prefix + std::to_string(appending), "more\n"), "");
        ::close(appending);
        EXPECT_EQ(ReadBytes(all), "// keep\n" + NewBytes + "more\n");
        EXPECT_EQ(LinkStat(all).st_ino, inode);

        // A pipe, whose link names no file at all.
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        EXPECT_EQ(TryWrite(prefix + std::to_string(pipeFds[1])), "");
        ::close(pipeFds[1]);
        char buffer[64] {};
        EXPECT_EQ(::read(pipeFds[0], buffer, sizeof buffer), static_cast<ssize_t>(NewBytes.size()));
        EXPECT_EQ(std::string(buffer), NewBytes);
        ::close(pipeFds[0]);

        // A deleted file: its link shows "gone.c (deleted)", which must not be made.
        const auto gone = dir / "gone.c";
        const int deleted = ::open(gone.c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(deleted, 0);
        ASSERT_EQ(::unlink(gone.c_str()), 0);
        EXPECT_EQ(TryWrite(prefix + std::to_string(deleted)), "");
        char back[64] {};
        EXPECT_EQ(::pread(deleted, back, sizeof back, 0), static_cast<ssize_t>(NewBytes.size()));
        EXPECT_EQ(std::string(back), NewBytes);
        ::close(deleted);
        EXPECT_EQ(dir.list(), std::vector<std::string> { "all.c" });

        // A number that is no open descriptor, and one open for reading only.
        const int reading = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(reading, 0);
        const std::string name = prefix + std::to_string(reading);
        EXPECT_EQ(TryWrite(name), "Cannot write file \"" + name + "\": " + std::strerror(EBADF));
        ::close(reading);
        EXPECT_EQ(TryWrite(name), "Cannot open file \"" + name + "\": " + std::strerror(EBADF));
    }
}

// Runs a command of the acl or attr packages; false when it is not there.
bool Tool(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ToolOutput(const std::string& command)
{
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

// A file's ACL and extended attributes are part of who may read it and what
// it is: a replaced file keeps them as cp -a would.
TEST(WriteTargets, AReplacedFileKeepsItsAclAndExtendedAttributes)
{
    if (!Tool("command -v setfacl && command -v getfacl && command -v setfattr"))
        GTEST_SKIP() << "needs setfacl, getfacl and setfattr (packages acl and attr)";
    TempDir dir;
    const auto file = dir / "font.c";
    WriteBytes(file, OldBytes);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    const std::string quoted = "'" + file.native() + "'";
    if (!Tool("setfacl -m u:nobody:---,g:nogroup:rw " + quoted))
        GTEST_SKIP() << "the temporary folder's file system keeps no ACLs";
    ASSERT_TRUE(Tool("setfattr -n user.origin -v board7 " + quoted));
    const bool security = IsRoot() && Tool("setfattr -n security.vexil -v label " + quoted);
    const std::string acl = ToolOutput("getfacl -cp " + quoted);

    EXPECT_EQ(TryWrite(file), "");
    EXPECT_EQ(ReadBytes(file), NewBytes);
    EXPECT_EQ(ToolOutput("getfacl -cp " + quoted), acl);
    EXPECT_NE(acl.find("user:nobody:---"), std::string::npos) << acl;
    EXPECT_EQ(
        ToolOutput("getfattr --absolute-names --only-values -n user.origin " + quoted), "board7");
    if (security) {
        EXPECT_EQ(ToolOutput("getfattr --absolute-names --only-values -n security.vexil " + quoted),
            "label");
    }
    EXPECT_EQ(LinkStat(file).st_mode & 07777, 0664u); // the mask shows as the group's

    // The user the ACL keeps out still may not read it, though others may.
    if (IsRoot()) {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        EXPECT_EQ(AsNobody([&] {
            const int fd = ::open(file.c_str(), O_RDONLY);
            const std::string result = fd < 0 ? std::strerror(errno) : "read";
            if (fd >= 0)
                ::close(fd);
            return result;
        }),
            std::strerror(EACCES));
    }
}

// The rules root is exempt from, checked as an ordinary user.
TEST(WriteTargets, PermissionsOfAnOrdinaryUser)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to run as another user";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);

    // A file the user may write, in a folder the user may not: the save cannot
    // make its new version beside it, and says that the folder is the cause.
    const auto locked = dir / "locked";
    fs::create_directory(locked);
    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
    const auto writable = locked / "w.chs";
    WriteBytes(writable, OldBytes);
    ASSERT_EQ(::chown(writable.c_str(), Nobody, NoGroup), 0);
    EXPECT_EQ(AsNobody([&] { return TryWrite(writable); }),
        "Cannot create file " + Quoted(writable) + ": " + std::strerror(EACCES) + " in the folder "
            + Quoted(locked));
    EXPECT_EQ(ReadBytes(writable), OldBytes);

    // A read-only file is not replaced, though the folder would allow it.
    const auto open = dir / "open";
    fs::create_directory(open);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const auto readOnly = open / "r.chs";
    WriteBytes(readOnly, OldBytes);
    ASSERT_EQ(::chown(readOnly.c_str(), Nobody, NoGroup), 0);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    EXPECT_EQ(AsNobody([&] { return TryWrite(readOnly); }),
        "Cannot open file " + Quoted(readOnly) + ": " + std::strerror(EACCES));
    EXPECT_EQ(ReadBytes(readOnly), OldBytes);

    // Root's file that others may write: the new file is the saver's, and its
    // group may read no more than others could, since the group is not kept.
    const auto rootFile = open / "root.chs";
    WriteBytes(rootFile, OldBytes);
    ASSERT_EQ(::chmod(rootFile.c_str(), 0676), 0);
    EXPECT_EQ(AsNobody([&] { return TryWrite(rootFile); }), "");
    const struct stat info = LinkStat(rootFile);
    EXPECT_EQ(info.st_uid, Nobody);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    EXPECT_EQ(ReadBytes(rootFile), NewBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(open), fs::directory_iterator()), 2);

    // In a sticky folder only a file's owner may replace it: the refusal is
    // the folder's, though the file may be written, and says so.
    const auto sticky = dir / "sticky";
    fs::create_directory(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    const auto others = sticky / "others.chs";
    WriteBytes(others, OldBytes);
    ASSERT_EQ(::chmod(others.c_str(), 0666), 0);
    EXPECT_EQ(AsNobody([&] { return TryWrite(others); }),
        "Cannot replace file " + Quoted(others) + ": " + std::strerror(EPERM) + " in the folder "
            + Quoted(sticky));
    EXPECT_EQ(ReadBytes(others), OldBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(sticky), fs::directory_iterator()), 1);
}
