// find_package(Vexilpad) and vexilpad_add_charset as a firmware project uses
// them: through an installation in a temporary prefix and through the build
// tree. C and C++ consumers use the table from another translation unit under
// strict warnings, an edit of the charset regenerates it, configuring again
// does not, and a mistake in the call stops the configuration with its cause.

#include "CliFiles.h"
#include "InstallBuild.h"
#include "RunCli.h"
#include "RunTool.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const QString CMake = QStringLiteral(VEXIL_CMAKE_COMMAND);

struct Consumer {
    const char* name;
    bool installed; // through cmake --install, or the build tree
    const char* languages;
    const char* extension;
    const char* flags;
    const char* options; // vexilpad_add_charset's, after CHARSET
    const char* firstWord; // an expression of the first entry's segment word
    const char* text; // in the source as the call gave it
    bool lf = false; // NEWLINE LF
};

const Consumer Consumers[] = {
    { "installed, C", true, "C", "c", "-std=c99 -Wall -Wextra -Wpedantic -Werror",
        "LAYOUT code-data LOW_BYTE_FIRST NAME font14 ASSIGNMENT board.sea "
        "PRECEDING \"/* before; \\\"quoted\\\" ]] \\${x} */\" SUCCEEDING \"\"",
        "font14_data[0]", "\r\n/* before; \"quoted\" ]] ${x} */\r\n" },
    // Without C the source is C++, where only the header gives the arrays
    // external linkage.
    // Texts that start with a line break, end with ']' and hold what CMake
    // would otherwise read as its own.
    { "build tree, C++", false, "CXX", "cpp", "-std=c++17 -Wall -Wextra -Wpedantic -Werror",
        "NAME font14 STDINT ATTRIBUTE \"__attribute__((aligned(4)))\" NEWLINE LF "
        "PRECEDING \"\\n/* $<0:x> \\\"q\\\" ; \\${y} */\" SUCCEEDING \"#define BRACKET ]\"",
        "(unsigned)(font14[1] << 8 | font14[2])",
        "data low-byte\n\n/* $<0:x> \"q\" ; ${y} */\nconst uint8_t font14[] "
        "__attribute__((aligned(4))) "
        "=\n",
        true },
};

// Segment a on bit 15 instead of 0: 'A' 0x0477 is 0x8476, and low byte first
// the table holds 0x7684.
const char* Board = "Vexil_SegmentAssignment_V1.0\r\na=15\r\nb=1\r\nc=2\r\nd=3\r\ne=4\r\nf=5\r\n"
                    "g=6\r\nh=7\r\nj=8\r\nk=9\r\nm=10\r\nn=11\r\np=12\r\nr=13\r\n";

class CMakePackage : public CliTest {
protected:
    // A consumer project whose program prints the number of entries and the
    // first entry's word, read in a file of its own.
    QString WriteConsumer(const Consumer& consumer)
    {
        const QString project = Path("consumer");
        EXPECT_TRUE(QDir().mkpath(project));
        const std::string extension = consumer.extension;
        WriteBytes(project + "/CMakeLists.txt",
            std::string("cmake_minimum_required(VERSION 3.20)\nproject(consumer LANGUAGES ")
                + consumer.languages + ")\nfind_package(Vexilpad 1.0 REQUIRED CONFIG)\n"
                + "add_executable(show main." + extension + " first." + extension + ")\n"
                + "vexilpad_add_charset(show CHARSET font/font.chs " + consumer.options + ")\n");
        const std::string include
            = extension == "c" ? "#include <stdio.h>\n" : "#include <cstdio>\n";
        WriteBytes(project + "/main." + consumer.extension,
            "#include \"font.h\"\n" + include
                + "unsigned first_word(void);\n"
                  "int main(void)\n{\n    printf(\"%d %04X\\n\", FONT14_COUNT, first_word());\n"
                  "    return 0;\n}\n");
        WriteBytes(project + "/first." + consumer.extension,
            std::string("#include \"font.h\"\nunsigned first_word(void);\n"
                        "unsigned first_word(void)\n{\n    return ")
                + consumer.firstWord + ";\n}\n");
        EXPECT_TRUE(QDir().mkpath(project + "/font"));
        WriteBytes(project + "/font/font.chs", CharsetFileBytes({ { 0x41, 0x0477 }, { 0x42, 1 } }));
        WriteBytes(project + "/board.sea", Board);
        return project;
    }

    // A temporary installation's prefix, or the build tree's folder that holds
    // vexilpad-cli and the package.
    QString PackagePrefix(bool installed)
    {
        if (!installed)
            return QFileInfo(QStringLiteral(VEXIL_CLI_PATH)).path();
        const QString prefix = Path("prefix");
        const CliResult install = InstallBuild(prefix, Path("")).install;
        EXPECT_EQ(install.status, 0) << install.out << install.err;
        for (const char* file : { "lib/cmake/Vexilpad/VexilpadConfig.cmake",
                 "lib/cmake/Vexilpad/VexilpadConfigVersion.cmake", "bin/vexilpad-cli" })
            EXPECT_TRUE(QFileInfo::exists(prefix + '/' + file)) << file;
        return prefix;
    }

    CliResult Configure(const QString& project, const QStringList& extra, const QString& path = {})
    {
        std::vector<std::pair<QString, QString>> environment;
        if (!path.isEmpty())
            environment.emplace_back("PATH", path + ':' + qEnvironmentVariable("PATH"));
        return RunTool(CMake,
            QStringList { "-S", project, "-B", project + "/build", "-G", VEXIL_CMAKE_GENERATOR }
                + extra,
            project, environment);
    }
    CliResult Build(const QString& project)
    {
        return RunTool(CMake, { "--build", project + "/build" }, project,
            { { "SOURCE_DATE_EPOCH", "1268670067" } });
    }
};

TEST_F(CMakePackage, ConsumersLinkTheTableAndRegenerateItWhenTheCharsetChanges)
{
    for (const Consumer& consumer : Consumers) {
        SCOPED_TRACE(consumer.name);
        const QString project = WriteConsumer(consumer);
        const QString language = consumer.languages;
        // Found through vexilpad-cli on the PATH: PREFIX/bin of an installation,
        // or the build tree's folder of the program, which holds the package.
        const QString prefix = PackagePrefix(consumer.installed);
        const CliResult configure
            = Configure(project, { "-DCMAKE_" + language + "_FLAGS=" + consumer.flags },
                consumer.installed ? prefix + "/bin" : prefix);
        ASSERT_EQ(configure.status, 0) << configure.out << configure.err;
        const CliResult first = Build(project);
        ASSERT_EQ(first.status, 0) << first.out << first.err;
        const QString program = project + "/build/show";
        EXPECT_EQ(RunTool(program, {}, project).out, consumer.installed ? "2 7684\n" : "2 0477\n");
        // The header and the source lie together in the build tree.
        const QString generated = project + "/build/vexilpad_charsets/show/font.";
        EXPECT_TRUE(QFileInfo::exists(generated + "h"));
        const std::string source = ReadBytes(generated + consumer.extension);
        const std::string lineEnd = consumer.lf ? "\n" : "\r\n";
        EXPECT_NE(source.find("// 15 Mar 2010 16:21:07 UTC" + lineEnd), std::string::npos);
        EXPECT_EQ(source.find('\r') == std::string::npos, consumer.lf);
        EXPECT_NE(source.find(consumer.text), std::string::npos) << source;
        if (consumer.lf) {
            EXPECT_NE(source.find("};\n#define BRACKET ]\n"), std::string::npos) << source;
        }

        // Configuring again regenerates nothing; a changed charset does.
        ASSERT_EQ(Configure(project, {}, consumer.installed ? prefix + "/bin" : prefix).status, 0);
        const CliResult again = Build(project);
        ASSERT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(again.out.find("Exporting font/font.chs"), std::string::npos) << again.out;
        WriteBytes(project + "/font/font.chs",
            CharsetFileBytes({ { 0x30, 0x003F }, { 0x31, 0x0006 }, { 0x32, 0x00DB } }));
        const CliResult edited = Build(project);
        ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
        EXPECT_NE(edited.out.find("Exporting font/font.chs as C source"), std::string::npos)
            << edited.out;
        EXPECT_EQ(RunTool(program, {}, project).out, consumer.installed ? "3 3E80\n" : "3 003F\n");
        QDir(project).removeRecursively();
    }
}

TEST_F(CMakePackage, AMistakenCallStopsTheConfigurationWithItsCause)
{
    const struct {
        const char* call;
        const char* message;
    } mistakes[] = {
        { "vexilpad_add_charset(show CHARSET font/font.chs LAYOUT bytes)",
            "LAYOUT is byte, byte-code, word, code-data or indexed, not 'bytes'" },
        { "vexilpad_add_charset(show CHARSET font/font.chs NAME 9x)",
            "NAME '9x' is not a C identifier" },
        { "vexilpad_add_charset(show CHARSET font/font.chs NAME class)",
            "NAME 'class' is a C or C++ keyword" },
        { "vexilpad_add_charset(show CHARSET font/font.chs NEWLINE CR)",
            "NEWLINE is CRLF or LF, not 'CR'" },
        { "vexilpad_add_charset(show CHARSET font/font.chs ATTRIBUTE \"a\nb\")",
            "ATTRIBUTE must be one line" },
        { "vexilpad_add_charset(show CHARSET \"font/a;b.chs\")",
            "font/a;b.chs' holds ';', which CMake reads as a list separator" },
        { "vexilpad_add_charset(show CHARSET \"font/$<0:a>.chs\")",
            "font/$<0:a>.chs' holds '$<', which CMake reads as a generator expression" },
        { "vexilpad_add_charset(show CHARSET font/font.chs ASSIGNMENT \"a;b.sea\")",
            "a;b.sea' holds ';'" },
        { "vexilpad_add_charset(show CHARSET font/caf\xc3\xa9.chs)",
            "the header's file name 'caf\xc3\xa9.h', made from CHARSET, cannot stand in an "
            "#include line" },
        { "vexilpad_add_charset(show CHARSET [[font/a\"b.chs]])",
            "the header's file name 'a\"b.h', made from CHARSET, cannot stand in an #include "
            "line" },
        { "vexilpad_add_charset(show CHARSET font/font.chs HEADER font.h)",
            "unknown arguments: HEADER font.h" },
        { "vexilpad_add_charset(show LAYOUT word)", "CHARSET is missing" },
        { "vexilpad_add_charset(shown CHARSET font/font.chs)", "there is no target shown" },
        // The second table would overwrite the first one's files.
        { "vexilpad_add_charset(show CHARSET font/font.chs)\n"
          "vexilpad_add_charset(show CHARSET other/Font.chs LAYOUT word)",
            "font/font.chs and other/Font.chs would both be written as Font.c and Font.h for "
            "show; rename one of them" },
    };
    const QString project = WriteConsumer(Consumers[0]);
    const std::string lists = ReadBytes(project + "/CMakeLists.txt");
    const std::string head = lists.substr(0, lists.find("vexilpad_add_charset("));
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(mistake.call);
        WriteBytes(project + "/CMakeLists.txt", head + mistake.call + "\n");
        QDir(project + "/build").removeRecursively();
        const CliResult configure
            = Configure(project, { "-DCMAKE_PREFIX_PATH=" + PackagePrefix(false) });
        EXPECT_NE(configure.status, 0);
        // CMake wraps long messages: compare the words.
        EXPECT_NE(QString::fromStdString(configure.err).simplified().indexOf(mistake.message), -1)
            << configure.err;
    }
}

} // namespace
