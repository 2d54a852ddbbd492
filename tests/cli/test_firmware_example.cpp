// examples/firmware builds as it stands, with make and with CMake, with the
// host compiler at its strictest C99, and runs; docs/firmware.md's recipes are
// its files.
// The font table's date is read when the table is generated: the time of the
// last commit, or the current time, said, outside a git checkout.

#include "CliFiles.h"
#include "DocBlocks.h"
#include "RunCli.h"
#include "RunTool.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString Example = QStringLiteral(VEXIL_EXAMPLES_DIR "/firmware");
const QString StrictC = QStringLiteral("-std=c99 -Wall -Wextra -Wpedantic -Werror");

class FirmwareExample : public CliTest {
protected:
    // A copy of the example, outside any git checkout.
    void SetUp() override
    {
        CliTest::SetUp();
        m_project = Path("firmware");
        ASSERT_TRUE(QDir().mkpath(m_project + "/font"));
        for (const char* name : { "font/display.chs", "font/board.sea", "font-table", "font.h",
                 "main.c", "Makefile", "CMakeLists.txt" }) {
            ASSERT_TRUE(QFile::copy(Example + '/' + name, m_project + '/' + name)) << name;
        }
    }
    // The date line of the generated table.
    static std::string DateLine(const QString& table)
    {
        const auto lines = CrLfLines(ReadBytes(table));
        return lines.size() > 3 ? lines[3] : std::string();
    }
    // The program prints the number of entries, then the word of each digit.
    static void ExpectRuns(const QString& program)
    {
        const CliResult run = RunTool(program, {}, QFileInfo(program).path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("95 characters in the font\n'V' 0x3088\n", 0), 0u) << run.out;
    }
    void Commit(const QString& date)
    {
        const std::vector<std::pair<QString, QString>> identity { { "GIT_AUTHOR_NAME", "A" },
            { "GIT_AUTHOR_EMAIL", "a@example.org" }, { "GIT_COMMITTER_NAME", "A" },
            { "GIT_COMMITTER_EMAIL", "a@example.org" }, { "GIT_COMMITTER_DATE", date },
            { "GIT_AUTHOR_DATE", date } };
        ASSERT_EQ(RunTool("git", { "add", "-A" }, m_project).status, 0);
        const CliResult commit = RunTool("git",
            { "-c", "commit.gpgsign=false", "commit", "-q", "--allow-empty", "-m", "step" },
            m_project, identity);
        ASSERT_EQ(commit.status, 0) << commit.err;
    }

    QString m_project;
};

TEST_F(FirmwareExample, BuildsWithMakeFromThePathOrTheVariableAndRuns)
{
    // vexilpad-cli found on the PATH, as after an installation.
    const QString path
        = QFileInfo(QStringLiteral(VEXIL_CLI_PATH)).path() + ':' + qEnvironmentVariable("PATH");
    const CliResult make
        = RunTool("make", { "CFLAGS=" + StrictC }, m_project, { { "PATH", path } });
    ASSERT_EQ(make.status, 0) << make.out << make.err;
    // Outside a git checkout the current time is a stated choice.
    EXPECT_NE(make.err.find("font-table: not in a git checkout: build/font.c is dated with the "
                            "current time\n"),
        std::string::npos)
        << make.err;
    EXPECT_EQ(DateLine(m_project + "/build/font.c").substr(0, 3), "// ");
    EXPECT_NE(DateLine(m_project + "/build/font.c").find(" UTC"), std::string::npos);
    ExpectRuns(m_project + "/build/firmware");

    // A date given by the caller wins.
    ASSERT_TRUE(QFile::remove(m_project + "/build/font.c"));
    const CliResult pinned = RunTool("make", { "CFLAGS=" + StrictC }, m_project,
        { { "PATH", path }, { "SOURCE_DATE_EPOCH", "1268670067" } });
    ASSERT_EQ(pinned.status, 0) << pinned.err;
    EXPECT_EQ(pinned.err, "");
    EXPECT_EQ(DateLine(m_project + "/build/font.c"), "// 15 Mar 2010 16:21:07 UTC");

    // Named by the variable, with none on the PATH; with neither, the cause.
    const QString bare = PathWithoutTheProgram();
    ASSERT_TRUE(QFile::remove(m_project + "/build/font.c"));
    const CliResult named = RunTool("make", { "CFLAGS=" + StrictC, "VEXILPAD_CLI=" VEXIL_CLI_PATH },
        m_project, { { "PATH", bare }, { "SOURCE_DATE_EPOCH", "1268670067" } });
    ASSERT_EQ(named.status, 0) << named.err;
    ExpectRuns(m_project + "/build/firmware");
    ASSERT_TRUE(QFile::remove(m_project + "/build/font.c"));
    const CliResult missing = RunTool("make", { "CFLAGS=" + StrictC }, m_project,
        { { "PATH", bare }, { "SOURCE_DATE_EPOCH", "1268670067" } });
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("font-table: vexilpad-cli is neither on the PATH nor in "
                               "build/release/cli (scripts/run --build-only builds it)"),
        std::string::npos)
        << missing.err;
}

TEST_F(FirmwareExample, BuildsWithCMakeAndDatesTheTableWithTheCommitOfEachGeneration)
{
    ASSERT_EQ(RunTool("git", { "init", "-q" }, m_project).status, 0);
    Commit("@1268670067 +0000");
    const QString build = m_project + "/build";
    const QString table = build + "/vexilpad_charsets/firmware/display.c";
    // The package is found beside the program that VEXILPAD_CLI names.
    const CliResult configure = RunTool("cmake",
        { "-S", ".", "-B", build, "-DVEXILPAD_CLI=" VEXIL_CLI_PATH, "-DCMAKE_C_FLAGS=" + StrictC },
        m_project);
    ASSERT_EQ(configure.status, 0) << configure.out << configure.err;
    const CliResult first = RunTool("cmake", { "--build", build }, m_project);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(DateLine(table), "// 15 Mar 2010 16:21:07 UTC");
    ExpectRuns(build + "/firmware");

    // A later commit changes the charset: the same build folder, not
    // configured again, dates the new table with the new commit.
    QFile chs(m_project + "/font/display.chs");
    ASSERT_TRUE(chs.open(QIODevice::Append));
    chs.write("; a note after the end\r\n");
    chs.close();
    Commit("@1700000000 +0000");
    const CliResult second = RunTool("cmake", { "--build", build }, m_project);
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(DateLine(table), "// 14 Nov 2023 22:13:20 UTC");
    ExpectRuns(build + "/firmware");
}

// The manual's lines for the example, as they stand, right after scripts/run's
// build and nothing else: no PATH or variable names vexilpad-cli, and both
// recipes find the one in the checkout's release build.
TEST_F(FirmwareExample, TheManualsLinesRunAfterScriptsRunsBuildAlone)
{
    if (QStandardPaths::findExecutable("dpkg-query").isEmpty())
        GTEST_SKIP() << "scripts/run sets up a Debian machine";
    const QString source = QStringLiteral(VEXIL_SOURCE_DIR);
    const CliResult run = RunTool(source + "/scripts/run", { "--build-only" }, source, {}, 1800000);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string release = source.toStdString() + "/build/release";
    EXPECT_NE(run.out.find("The editor:       " + release + "/app/vexilpad\n"), std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find("The command line: " + release + "/cli/vexilpad-cli\n"), std::string::npos)
        << run.out;

    // A checkout of the example beside that build.
    const QString checkout = Path("checkout");
    ASSERT_TRUE(QDir().mkpath(checkout + "/examples"));
    ASSERT_TRUE(QDir().mkpath(checkout + "/build"));
    ASSERT_TRUE(QDir().rename(m_project, checkout + "/examples/firmware"));
    ASSERT_TRUE(QFile::link(source + "/build/release", checkout + "/build/release"));

    const std::string lines = TheBlockOfThisTest();
    ASSERT_NE(lines.find("make"), std::string::npos);

    const CliResult recipes = RunTool("sh", { "-ec", QString::fromStdString(lines) }, checkout,
        { { "PATH", PathWithoutTheProgram() } });
    ASSERT_EQ(recipes.status, 0) << recipes.out << recipes.err;
    // make's program, then CMake's.
    const std::string ran = "95 characters in the font\n'V' 0x3088\n";
    const std::size_t first = recipes.out.find(ran);
    ASSERT_NE(first, std::string::npos) << recipes.out;
    EXPECT_NE(recipes.out.find(ran, first + 1), std::string::npos) << recipes.out;
    EXPECT_TRUE(QFileInfo::exists(checkout + "/examples/firmware/build/cmake/firmware"));
}

// The script's arguments are names, whatever they look like; and a checkout
// that git will not read (another user's, not a safe.directory) is said to be
// the reason for the current time.
TEST_F(FirmwareExample, TheScriptTakesAnyNameAndSaysWhyItUsesTheCurrentTime)
{
    ASSERT_TRUE(QFile::copy(m_project + "/font/display.chs", m_project + "/--help"));
    const std::vector<std::pair<QString, QString>> environment { { "VEXILPAD_CLI", VEXIL_CLI_PATH },
        { "GIT_CONFIG_GLOBAL", "/dev/null" }, { "GIT_CONFIG_NOSYSTEM", "1" } };
    QString why = "not in a git checkout";
    if (::geteuid() == 0) {
        ASSERT_EQ(RunTool("git", { "init", "-q" }, m_project).status, 0);
        Commit("@1268670067 +0000");
        ASSERT_EQ(RunTool("chown", { "-R", "nobody", m_project }, m_project).status, 0);
        why = "git does not read this checkout of another user (see git's safe.directory)";
    } else {
        std::printf("  as root, the checkout of another user is tried too\n");
    }
    const CliResult table = RunTool(
        m_project + "/font-table", { "--help", "font/board.sea", "out.c" }, m_project, environment);
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, "");
    EXPECT_EQ(
        table.err, "font-table: " + why.toStdString() + ": out.c is dated with the current time\n");
    EXPECT_NE(DateLine(m_project + "/out.c").find(" UTC"), std::string::npos);
    EXPECT_NE(ReadBytes(m_project + "/out.c").find("font14[] ="), std::string::npos);
}

// docs/firmware.md shows the example's build files as they are, so its recipes
// build.
TEST(FirmwareExampleDocs, TheRecipesAreTheExamplesFiles)
{
    const std::string manual = ManualText("docs/firmware.md");
    const struct {
        const char* file;
        const char* fence;
    } shown[] = { { "Makefile", "```make\n" }, { "CMakeLists.txt", "```cmake\n" },
        { "font-table", "```sh\n" } };
    for (const auto& s : shown) {
        SCOPED_TRACE(s.file);
        const std::string text = ReadBytes(Example + '/' + s.file);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(manual.find(s.fence + text + "```\n"), std::string::npos);
    }
    // The script is the shell block listed for this test.
    EXPECT_EQ(TheBlockOfThisTest(), ReadBytes(Example + "/font-table"));
}

} // namespace
