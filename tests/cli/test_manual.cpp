// The manual, README.md and docs/*.md, as a reader follows it: every shell block
// is run by a listed test (most of them here), every fenced block says what it
// holds, and every relative link leads to a file and a heading that exist.

#include "CliFiles.h"
#include "DocBlocks.h"
#include "InstallBuild.h"
#include "RunTool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds the manual to what the built programs do. The DocumentedCommands table ties a shell block
// to the test that runs it; the first test checks that table in both directions, against the
// blocks and against the names registered with GoogleTest, so renaming a listed test means
// changing its entry too. The tests further down fetch their own blocks, lay out in a temporary
// folder the files those blocks expect, run the text through a shell and compare output and files
// with what the pages show. Commands that cannot run inside a test are taken apart with regular
// expressions, and the names in them are looked up.
const QString Source = QStringLiteral(VEXIL_SOURCE_DIR);
// Put in front of PATH by the tests below, so that a bare vexilpad-cli in a block is the program
// of this build and not one installed on the machine.
const QString CliFolder = QFileInfo(QStringLiteral(VEXIL_CLI_PATH)).path();

// Drops carriage returns anywhere in the text, so that CRLF output can be compared with the LF
// text of the pages. The argument is a copy; the caller's string stays as it is.
std::string WithoutCr(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// Names have the form Suite.Name, as the table and test filters write them. The total counts take
// in tests that a filter leaves out or that are disabled, so the set is the same when a single
// test is run by itself.
std::set<std::string> RegisteredTests()
{
    std::set<std::string> names;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            names.insert(std::string(suite.name()) + '.' + suite.GetTestInfo(t)->name());
    }
    return names;
}

TEST(Manual, EveryShellBlockIsRunByAListedTest)
{
    const std::set<std::string> tests = RegisteredTests();
    // One counter per table entry, at the same index as in DocumentedCommands.
    std::vector<int> used(std::size(DocumentedCommands), 0);
    for (const std::string& file : ManualFiles()) {
        for (const DocBlock& block : FencedBlocks(file, ManualText(file))) {
            SCOPED_TRACE(file + ':' + std::to_string(block.line));
            // Output, messages and file contents say so (text, c, cmake, make).
            EXPECT_FALSE(block.language.empty()) << "a fence without a language";
            // The check for a language above applies to all fences; the table is about shell
            // blocks alone, so text, c and the like stop here.
            if (!IsShellLanguage(block.language))
                continue;
            int listed = 0;
            for (std::size_t i = 0; i < std::size(DocumentedCommands); ++i) {
                if (Matches(block, DocumentedCommands[i])) {
                    ++listed;
                    ++used[i];
                }
            }
            // Exactly one entry must match. With none the block is untested; with two it would be
            // unclear which test owns it.
            EXPECT_EQ(listed, 1) << "no test, or more than one, is listed for\n" << block.text;
        }
    }
    // The other direction: an entry whose block was removed or reworded, or whose test was
    // renamed, fails here. One entry may serve several blocks, so the count needs to be above
    // zero, not equal to one.
    for (std::size_t i = 0; i < std::size(DocumentedCommands); ++i) {
        const DocumentedCommand& command = DocumentedCommands[i];
        SCOPED_TRACE(command.test);
        EXPECT_GT(used[i], 0) << "no block of " << command.file << " begins with " << command.first;
        EXPECT_TRUE(tests.count(command.test)) << "no such test";
    }
}

// The anchor GitHub gives a heading: lower case, punctuation dropped, blanks
// as hyphens.
std::string Anchor(const std::string& heading)
{
    // Blanks are turned into hyphens one by one, so a dropped character between two blanks leaves
    // two hyphens: "Build & install" becomes "build--install".
    std::string anchor;
    for (const char c : heading) {
        // isalnum and tolower are defined for unsigned char values and EOF; a plain char from a
        // UTF-8 sequence can be negative.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_')
            anchor += static_cast<char>(std::tolower(u));
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

// Walks the page line by line and flips inBlock at each fence, indented or not, because a shell
// comment inside a block begins with # just like a heading. Headings count only when the # is in
// the first column. Headings with equal text share one entry of the set.
std::set<std::string> Anchors(const std::string& markdown)
{
    std::set<std::string> anchors;
    std::istringstream lines(markdown);
    bool inBlock = false;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 3, "```") == 0)
            inBlock = !inBlock;
        else if (!inBlock && line.rfind('#', 0) == 0)
            anchors.insert(Anchor(line.substr(line.find_first_not_of('#') + 1)));
    }
    return anchors;
}

TEST(Manual, EveryRelativeLinkLeadsToAFileAndAHeadingThatExist)
{
    // Captures what stands between "](" and ")", with no blank or closing bracket inside. Images
    // match as well, since they end in the same form.
    const std::regex link(R"(\]\(([^)\s]+)\))");
    int links = 0;
    for (const std::string& file : ManualFiles()) {
        const std::string text = ManualText(file);
        // Relative links are resolved from the folder of the page that holds them, not from the
        // top of the checkout.
        const QString folder = QFileInfo(Source + '/' + QString::fromStdString(file)).path();
        for (auto m = std::sregex_iterator(text.begin(), text.end(), link);
             m != std::sregex_iterator(); ++m) {
            const std::string target = (*m)[1];
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
                continue;
            SCOPED_TRACE(file + ": " + target);
            ++links;
            const std::size_t hash = target.find('#');
            // Without a # the position is npos and substr returns the whole target. For "#heading"
            // the path is empty, and the link is looked up in the page itself.
            const std::string path = target.substr(0, hash);
            const QString resolved = path.empty()
                ? Source + '/' + QString::fromStdString(file)
                : QDir::cleanPath(folder + '/' + QString::fromStdString(path));
            EXPECT_TRUE(QFileInfo::exists(resolved)) << resolved.toStdString();
            // A missing file has been reported by the line above; going on would add a second,
            // misleading failure about its headings.
            if (!QFileInfo::exists(resolved))
                continue;
            // cleanPath has already folded the ".." parts, so a link that climbs out of the source
            // folder no longer begins with it, even if a file happens to exist there.
            EXPECT_TRUE(resolved.startsWith(Source + '/')) << "outside the checkout";
            if (hash != std::string::npos) {
                const std::set<std::string> anchors = Anchors(ReadBytes(resolved));
                EXPECT_TRUE(anchors.count(target.substr(hash + 1))) << "no such heading";
            }
        }
    }
    // Guards the test itself: if the expression or the list of pages stopped matching, the loops
    // would check nothing and pass.
    EXPECT_GT(links, 20);
}

// The front page's two commands: the first runs as written (here without a
// display, which it asks for before it builds anything), and the second is
// what CI runs.
TEST(RunScript, TheFrontPagesCommandsAreTheScripts)
{
    std::istringstream lines(TheBlockOfThisTest());
    std::vector<std::string> commands;
    for (std::string line; std::getline(lines, line);)
        commands.push_back(line.substr(0, line.find(" #")));
    ASSERT_EQ(commands.size(), 2u);
    // The last character that is not a blank must be at index 10, the end of the 11 characters of
    // scripts/run. This catches an argument added after the script's name.
    EXPECT_EQ(commands[0].find_last_not_of(' '), std::string("scripts/run").size() - 1);
    const QString run = QString::fromStdString(commands[0]).trimmed();
    // Empty values hide the display of the machine that runs the tests, so the script takes its
    // refusal path there as well. It starts in the source folder because the command is a relative
    // path.
    const CliResult result = RunTool("sh", { "-c", run }, Source,
        { { "DISPLAY", "" }, { "WAYLAND_DISPLAY", "" }, { "QT_QPA_PLATFORM", "" } });
    EXPECT_EQ(result.status, 1);
    // rfind with position 0 can match only at the start, so comparing it with 0 tests for a
    // prefix. The same idiom is used throughout these tests.
    EXPECT_EQ(result.err.rfind("scripts/run: the editor needs a display", 0), 0u) << result.err;

    const std::string test = QString::fromStdString(commands[1]).trimmed().toStdString();
    EXPECT_EQ(test, "scripts/test");
    // The newlines on both sides require the whole line to be this command, so extra arguments in
    // the CI script would fail.
    EXPECT_NE(ReadBytes(Source + "/.ci/run").find("\nexec " + test + "\n"), std::string::npos);
}

using DocCommands = CliTest;

// The tour of the commands, in a folder with the starter charset and a board:
// each line runs, and importing the exported table gives the charset back.
TEST_F(DocCommands, TheCommandLineTourRunsAndGivesTheCharsetBack)
{
    const QString block = QString::fromStdString(TheBlockOfThisTest());
    ASSERT_TRUE(QFile::copy(VEXIL_EXAMPLES_DIR "/ascii.chs", Path("font.chs")));
    ASSERT_TRUE(QFile::copy(VEXIL_EXAMPLES_DIR "/boards/ht16k33-backpack.sea", Path("board.sea")));
    // With -e the shell stops at the first command that fails, so status 0 speaks for the lines
    // before the last one too.
    const CliResult run = RunTool("sh", { "-ec", block }, Path(""),
        { { "PATH", CliFolder + ':' + qEnvironmentVariable("PATH") } });
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.rfind("0\t0x20\t0x0000\n1\t0x21 (!)\t0x0100\n", 0), 0u) << run.out;
    EXPECT_EQ(ReadBytes(Path("copy.chs")), ReadBytes(Path("font.chs")));
    // size() is 0 for a file that does not exist, so this covers a missing file as well as an
    // empty one.
    for (const char* made : { "font.c", "font.svg", "hello.png" })
        EXPECT_GT(QFileInfo(Path(made)).size(), 0) << made;

    // The header file-formats.md shows is the one this tour writes.
    const std::string formats = ManualText("docs/file-formats.md");
    std::string shown;
    for (const DocBlock& b : FencedBlocks("docs/file-formats.md", formats)) {
        if (b.language == "c" && b.text.rfind("#ifndef FONT_H\n", 0) == 0)
            shown = b.text;
    }
    // An empty string would turn the search below into one for a single newline, which nearly any
    // header satisfies.
    ASSERT_FALSE(shown.empty());
    // The newline in front makes the shown text start at the beginning of a line, while the real
    // header may have other lines before it.
    EXPECT_NE(WithoutCr(ReadBytes(Path("font.h"))).find("\n" + shown), std::string::npos);
}

// Each layout's example is the output of the command above it, for the
// charset that file-formats.md shows.
TEST_F(DocCommands, TheLayoutExamplesAreWhatExportWrites)
{
    const std::string formats = ManualText("docs/file-formats.md");
    const std::vector<DocBlock> blocks = FencedBlocks("docs/file-formats.md", formats);
    std::string chs;
    for (const DocBlock& b : blocks) {
        if (b.text.rfind("VexilCharsetFile_V1.0\n", 0) == 0)
            chs = b.text;
    }
    ASSERT_FALSE(chs.empty());
    // The page's text has LF line ends; the charset file is written with CRLF, so each newline is
    // expanded on the way.
    std::string crlf;
    for (const char c : chs)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    File("two.chs", crlf);

    const std::vector<DocBlock> mine = BlocksOfThisTest();
    ASSERT_EQ(mine.size(), 5u);
    for (const DocBlock& command : mine) {
        SCOPED_TRACE(command.text);
        // mine holds this test's commands without their neighbours, so the command is found again
        // by line number in the full list of blocks. With the command at index 6, its expected
        // output is the block at index 7.
        std::size_t next = 0;
        while (next < blocks.size() && blocks[next].line != command.line)
            ++next;
        // Fails both when the command was not found and when it is the last block, before next + 1
        // is used as an index.
        ASSERT_LT(next + 1, blocks.size());
        EXPECT_EQ(blocks[next + 1].language, "c");
        const CliResult run = RunTool("sh", { "-ec", QString::fromStdString(command.text) },
            Path(""), { { "PATH", CliFolder + ':' + qEnvironmentVariable("PATH") } });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(WithoutCr(run.out), blocks[next + 1].text);
    }
}

// The import example from the top of a checkout: what it says on standard
// error is what the comments show, and the editor opens the charset.
TEST_F(DocCommands, TheImportExampleRunsAndTheEditorOpensItsCharset)
{
    const std::string block = TheBlockOfThisTest();
    // The block names its files relative to the top of a checkout, so the same folders are rebuilt
    // here and the text runs unchanged.
    ASSERT_TRUE(QDir().mkpath(Path("examples/import")));
    ASSERT_TRUE(QDir().mkpath(Path("examples/boards")));
    ASSERT_TRUE(
        QFile::copy(VEXIL_EXAMPLES_DIR "/import/font14.h", Path("examples/import/font14.h")));
    ASSERT_TRUE(QFile::copy(VEXIL_EXAMPLES_DIR "/boards/ht16k33-backpack.sea",
        Path("examples/boards/ht16k33-backpack.sea")));
    // Collects the lines beginning with "# ", without that mark, as the expected messages. To the
    // shell they are comments, so the block needs no editing before it runs. An empty result is
    // refused below, since an empty prefix would match any output.
    std::string said;
    std::istringstream lines(block);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# ", 0) == 0)
            said += line.substr(2) + '\n';
    }
    ASSERT_FALSE(said.empty());

    const QString path = CliFolder + ':' + QFileInfo(QStringLiteral(VEXIL_EDITOR_PATH)).path() + ':'
        + qEnvironmentVariable("PATH");
    // Qt's offscreen platform lets the editor open its window on a machine without a display.
    const CliResult run = RunTool("sh", { "-ec", QString::fromStdString(block) }, Path(""),
        { { "PATH", path }, { "QT_QPA_PLATFORM", "offscreen" }, { "VEXIL_QUIT_WHEN_IDLE", "1" } });
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
    EXPECT_TRUE(QFileInfo::exists(Path("examples/import/font14.chs")));
}

// The lines that put vexilpad-cli on the PATH, from the top of a checkout
// whose release build holds it: bash then finds the program and completes it.
TEST_F(DocCommands, ThePathLinesFindTheProgramAndItsCompletion)
{
    const std::string block = TheBlockOfThisTest();
    const QString checkout = Path("checkout");
    ASSERT_TRUE(QDir().mkpath(checkout + "/build/release"));
    // Links stand in for a real checkout, so the block's relative paths lead to this build's
    // program and the source's packaging folder.
    ASSERT_TRUE(QFile::link(CliFolder, checkout + "/build/release/cli"));
    ASSERT_TRUE(QFile::link(Source + "/packaging", checkout + "/packaging"));
    // The two queries are appended to the block because PATH and completions set there last only
    // as long as that shell. Startup files are left out, as they could supply either one
    // themselves.
    const CliResult run = RunTool("bash",
        { "--norc", "--noprofile", "-ec",
            QString::fromStdString(block) + "command -v vexilpad-cli\ncomplete -p vexilpad-cli\n" },
        checkout, { { "PATH", PathWithoutTheProgram() } });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::istringstream out(run.out);
    std::string found;
    std::string completion;
    std::getline(out, found);
    std::getline(out, completion);
    // Canonical paths see through the link and prove it is the same program. The prefix check
    // after it uses the path as found, to prove that bash reached it through the checkout's
    // folder.
    EXPECT_EQ(QFileInfo(QString::fromStdString(found)).canonicalFilePath(),
        QFileInfo(QStringLiteral(VEXIL_CLI_PATH)).canonicalFilePath());
    EXPECT_EQ(found.rfind(checkout.toStdString() + "/build/release/cli/", 0), 0u) << found;
    EXPECT_NE(completion.find(" vexilpad-cli"), std::string::npos) << completion;
}

// The install is tried in a temporary prefix, the way a user installs with
// --prefix; the lines that undo it, there instead of /usr/local, leave no file
// and no folder of ours behind.
TEST_F(DocCommands, TheUninstallLinesRemoveWhatTheInstallPut)
{
    std::string block = TheBlockOfThisTest();
    const QString prefix = Path("prefix");
    const Installed installed = InstallBuild(prefix, Path(""));
    ASSERT_EQ(installed.install.status, 0) << installed.install.out << installed.install.err;
    ASSERT_TRUE(QDir().mkpath(Path("build/release")));
    // The manifest is placed where a release build would leave it, relative to the folder the
    // block runs in.
    WriteBytes(Path("build/release/install_manifest.txt"), installed.manifest);
    ASSERT_TRUE(QFileInfo::exists(prefix + "/bin/vexilpad-cli"));

    // sudo as a program that runs its command, for xargs to start.
    ASSERT_TRUE(QDir().mkpath(Path("bin")));
    File("bin/sudo", "#!/bin/sh\nexec \"$@\"\n");
    ASSERT_TRUE(QFile::setPermissions(Path("bin/sudo"), QFile::ReadOwner | QFile::ExeOwner));
    for (std::size_t at; (at = block.find("/usr/local")) != std::string::npos;)
        block.replace(at, 10, prefix.toStdString());
    const CliResult undo = RunTool("sh", { "-ec", QString::fromStdString(block) }, Path(""),
        { { "PATH", Path("bin") + ':' + qEnvironmentVariable("PATH") } });
    ASSERT_EQ(undo.status, 0) << undo.out << undo.err;

    // Paths are stored relative to the prefix, so its own name cannot affect the checks. Shared
    // folders such as bin may stay; a file, or a folder with vexilpad in its name in any case, may
    // not.
    QStringList left;
    QDirIterator it(prefix, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        left.append(it.next().mid(prefix.size() + 1));
    for (const QString& entry : left) {
        EXPECT_TRUE(QFileInfo(prefix + '/' + entry).isDir())
            << "a file is left: " << entry.toStdString();
        EXPECT_FALSE(entry.contains("vexilpad", Qt::CaseInsensitive))
            << "a folder of ours is left: " << entry.toStdString();
    }
}

// firmware.md's cross builds: under a toolchain file that confines find_package
// to the target's root, the package is not found through the PATH, and
// Vexilpad_DIR finds it; the build machine's program then writes the table.
TEST_F(DocCommands, ACrossBuildFindsThePackageByItsFolder)
{
    const QString project = Path("cross");
    ASSERT_TRUE(QDir().mkpath(project + "/font"));
    ASSERT_TRUE(QDir().mkpath(Path("target-root")));
    // The find root is an empty folder and packages are looked up ONLY beneath it, which is what
    // makes the first configure fail. The STATIC_LIBRARY setting lets CMake test the compiler
    // without linking an executable for a system that has no runtime here.
    WriteBytes(project + "/toolchain.cmake",
        "set(CMAKE_SYSTEM_NAME Generic)\n"
        "set(CMAKE_FIND_ROOT_PATH \""
            + Path("target-root").toStdString()
            + "\")\n"
              "set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)\n"
              "set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)\n"
              "set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)\n"
              "set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)\n"
              "set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)\n");
    WriteBytes(project + "/CMakeLists.txt",
        "cmake_minimum_required(VERSION 3.20)\nproject(cross C)\n"
        "find_package(Vexilpad 1.0 REQUIRED)\n"
        "add_library(firmware STATIC main.c)\n"
        "vexilpad_add_charset(firmware CHARSET font/font.chs NAME font14)\n");
    WriteBytes(project + "/main.c", "#include \"font.h\"\nunsigned count = FONT14_COUNT;\n");
    WriteBytes(project + "/font/font.chs", CharsetFileBytes({ { 0x41, 0x0477 } }));
    const QString cmake = QStringLiteral(VEXIL_CMAKE_COMMAND);
    // Shared by both configures. They differ in build folder, b1 and b2, so nothing cached by the
    // failed one reaches the other.
    const QStringList configure { "-S", project, "-G", VEXIL_CMAKE_GENERATOR,
        "-DCMAKE_TOOLCHAIN_FILE=" + project + "/toolchain.cmake" };
    const CliResult throughPath = RunTool(cmake, configure + QStringList { "-B", Path("b1") },
        project, { { "PATH", CliFolder + ':' + qEnvironmentVariable("PATH") } });
    EXPECT_NE(throughPath.status, 0);
    // Makes sure the configure failed for want of the package and not over some other error.
    EXPECT_NE(throughPath.err.find("provided by \"Vexilpad\""), std::string::npos)
        << throughPath.err;

    // The program's folder is kept off PATH here, so success must come from Vexilpad_DIR.
    const CliResult named = RunTool(cmake,
        configure + QStringList { "-B", Path("b2"), "-DVexilpad_DIR=" + CliFolder }, project,
        { { "PATH", PathWithoutTheProgram() } });
    ASSERT_EQ(named.status, 0) << named.out << named.err;
    const CliResult build = RunTool(
        cmake, { "--build", Path("b2") }, project, { { "SOURCE_DATE_EPOCH", "1268670067" } });
    ASSERT_EQ(build.status, 0) << build.out << build.err;
    // The one glyph written above, 0x41 with 0x0477, appears in the table as its code followed by
    // the high byte 0x04 and the low byte 0x77.
    EXPECT_NE(ReadBytes(Path("b2/vexilpad_charsets/firmware/font.c")).find("0x41, 0x04, 0x77"),
        std::string::npos);
}

// The lines that build, test and install cannot run inside the test run (they
// build everything, run the tests, or need root): each preset, script, test
// program and test they name exists.
TEST_F(DocCommands, TheBuildAndInstallLinesNamePresetsAndFilesThatExist)
{
    const QJsonObject presets = QJsonDocument::fromJson(
        QByteArray::fromStdString(ReadBytes(Source + "/CMakePresets.json")))
                                    .object();
    // kind is the name of a list in the presets file. A list that is absent reads as an empty
    // array, so the answer is false and the caller's check fails.
    const auto named = [&](const char* kind, const std::string& name) {
        for (const QJsonValue& preset : presets.value(QLatin1String(kind)).toArray()) {
            if (preset.toObject().value("name").toString().toStdString() == name)
                return true;
        }
        return false;
    };
    // Each preset builds into build/PRESET; this test's build is one of them.
    EXPECT_NE(ReadBytes(Source + "/CMakePresets.json").find("\"${sourceDir}/build/${presetName}\""),
        std::string::npos);
    const QString build = QStringLiteral(VEXIL_BUILD_DIR);
    const std::string preset = QFileInfo(build).fileName().toStdString();
    // The last folder of the build path is taken as the preset's name, which holds only if the
    // build lies in build/PRESET of this source tree.
    ASSERT_EQ(QFileInfo(build).canonicalFilePath(),
        QFileInfo(Source + "/build/" + QString::fromStdString(preset)).canonicalFilePath());
    const std::set<std::string> tests = RegisteredTests();
    // Turns a test filter into a regular expression: "Manual.Every*" becomes "Manual\.Every.*".
    // Dots are escaped first, since the ".*" put in for a star has a dot of its own. The search
    // may match any part of a name.
    const auto anyTest = [&](const std::string& pattern) {
        const std::regex wildcard(std::regex_replace(
            std::regex_replace(pattern, std::regex(R"(\.)"), R"(\.)"), std::regex(R"(\*)"), ".*"));
        for (const std::string& test : tests) {
            if (std::regex_search(test, wildcard))
                return true;
        }
        return false;
    };

    const std::vector<DocBlock> mine = BlocksOfThisTest();
    ASSERT_EQ(mine.size(), 3u);
    // Group 1 is the tool, which selects the list of presets, and group 2 the preset: "cmake
    // --build --preset release" asks for release among buildPresets.
    const std::regex presetWord(R"((cmake --build|cmake|ctest) --preset (\S+))");
    const std::regex script(R"(\bscripts/[a-z-]+)");
    // Group 1 is the preset's folder and group 2 the rest, if any: "build/release/cli/tool" gives
    // "release" and "/cli/tool".
    const std::regex folder(R"(\bbuild/(\w+)(/[\w/.-]+)?)");
    const std::regex filter(R"((-R|--gtest_filter=) ?'([^']+)')");
    int presetsNamed = 0;
    int filters = 0;
    for (const DocBlock& block : mine) {
        SCOPED_TRACE(block.file);
        const std::string& text = block.text;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), presetWord);
             m != std::sregex_iterator(); ++m) {
            const std::string tool = (*m)[1];
            const char* kind = tool == "ctest" ? "testPresets"
                : tool == "cmake"              ? "configurePresets"
                                               : "buildPresets";
            EXPECT_TRUE(named(kind, (*m)[2])) << kind << ' ' << (*m)[2];
            ++presetsNamed;
        }
        for (auto m = std::sregex_iterator(text.begin(), text.end(), script);
             m != std::sregex_iterator(); ++m) {
            const QFileInfo file(Source + '/' + QString::fromStdString(m->str()));
            EXPECT_TRUE(file.isFile() && file.isExecutable()) << m->str();
        }
        for (auto m = std::sregex_iterator(text.begin(), text.end(), folder);
             m != std::sregex_iterator(); ++m) {
            EXPECT_TRUE(named("configurePresets", (*m)[1])) << m->str();
            // A program of this test's own build is there.
            const std::string inside = (*m)[2];
            // Folders of other presets may not have been built on this machine, so files are
            // looked for in this test's own build alone.
            if ((*m)[1] == preset && !inside.empty()) {
                EXPECT_TRUE(QFileInfo::exists(build + QString::fromStdString(inside))) << m->str();
            }
        }
        for (auto m = std::sregex_iterator(text.begin(), text.end(), filter);
             m != std::sregex_iterator(); ++m) {
            EXPECT_TRUE(anyTest((*m)[2])) << "no test matches " << (*m)[2];
            ++filters;
        }
    }
    // Exact counts show when an expression no longer recognises a line. Adding or removing such a
    // line in the manual means changing the number here.
    EXPECT_EQ(presetsNamed, 14);
    EXPECT_EQ(filters, 2);
    // The package's name, as cpack gives it on this machine.
    const CliResult arch = RunTool("dpkg", { "--print-architecture" }, Source);
    // The architecture is known only where dpkg answers; elsewhere the package name is not
    // checked.
    if (arch.status == 0) {
        // dpkg's answer ends in a newline, which is cut off: "amd64" gives a name ending in
        // "_amd64.deb".
        const std::string deb = "build/package/vexilpad_" VEXIL_VERSION "_"
            + arch.out.substr(0, arch.out.find('\n')) + ".deb";
        // Depends on the order of the blocks: the second one must be the one that names the
        // package.
        EXPECT_NE(mine[1].text.find(deb), std::string::npos) << deb;
    }
}

} // namespace
