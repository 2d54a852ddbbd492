// vexilpad-cli export --header: the header's text, the source that includes
// it, the names it refuses, and the pair compiled and linked as firmware
// builds do, in C and C++, with gcc and clang at their strictest.

#include "CliFiles.h"
#include "RunCli.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// 2010-03-15 16:41:07 UTC.
const std::pair<QString, QString> PinnedEpoch { "SOURCE_DATE_EPOCH", "1268671267" };

// The worked example: 'A' with a b c e f g m, and code 1 with g and m.
const std::string ExampleCharset = CharsetFileBytes({ { 0x41, 0x0477 }, { 0x01, 0x0440 } });

class CliHeaderTest : public CliTest { };

TEST_F(CliHeaderTest, HeaderDeclaresTheArraysAndTheSourceIncludesItFirst)
{
    const QString chs = File("example.chs", ExampleCharset);
    const CliResult result
        = RunCli({ "export", chs, "-o", Path("font.c"), "--header", Path("font-table.h"), "--name",
                     "font", "--layout", "code-data", "--low-byte-first" },
            { PinnedEpoch });
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_EQ(ReadBytes(Path("font-table.h")),
        "// ---------------------------------\r\n"
        "// Exported charset from \"Vexilpad\"\r\n"
        "// ---------------------------------\r\n"
        "// 15 Mar 2010 16:41:07 UTC\r\n"
        "\r\n"
        "#ifndef FONT_TABLE_H\r\n"
        "#define FONT_TABLE_H\r\n"
        "\r\n"
        "#ifdef __cplusplus\r\n"
        "extern \"C\" {\r\n"
        "#endif\r\n"
        "\r\n"
        "// The number of entries of charset 'font'\r\n"
        "#define FONT_COUNT 2\r\n"
        "\r\n"
        "// Code part of charset 'font'\r\n"
        "extern const unsigned char font_code[FONT_COUNT];\r\n"
        "\r\n"
        "// Data part of charset 'font'\r\n"
        "// Format:\r\n"
        "//   16 bit values with low-byte first\r\n"
        "extern const unsigned int font_data[FONT_COUNT];\r\n"
        "\r\n"
        "#ifdef __cplusplus\r\n"
        "}\r\n"
        "#endif\r\n"
        "\r\n"
        "#endif\r\n");

    // The source is the export without a header, with the include after its
    // banner.
    const CliResult plain = RunCli(
        { "export", chs, "-o", "-", "--name", "font", "--layout", "code-data", "--low-byte-first" },
        { PinnedEpoch });
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::vector<std::string> expected = CrLfLines(plain.out);
    expected.insert(expected.begin() + 4,
        { "", "#include \"font-table.h\"", "#if FONT_COUNT != 2",
            "#error \"font-table.h is not the header of this source: FONT_COUNT is not 2\"",
            "#endif" });
    EXPECT_EQ(CrLfLines(ReadBytes(Path("font.c"))), expected);

    // The sizes of the byte layouts are counted in bytes, two or three to an
    // entry; with -o - the header is still a file.
    const struct {
        const char* layout;
        const char* declaration;
    } sizes[] = {
        { "byte", "extern const unsigned char charset[CHARSET_COUNT * 2];" },
        { "byte-code", "extern const unsigned char charset[CHARSET_COUNT * 3];" },
        { "word", "extern const unsigned int charset[CHARSET_COUNT];" },
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.layout);
        const CliResult piped = RunCli(
            { "export", chs, "-o", "-", "--header", Path("7seg.h"), "--layout", c.layout });
        ASSERT_EQ(piped.status, 0) << piped.err;
        EXPECT_NE(piped.out.find("\r\n#include \"7seg.h\"\r\n"), std::string::npos);
        const std::string header = ReadBytes(Path("7seg.h"));
        EXPECT_NE(header.find("\r\n" + std::string(c.declaration) + "\r\n"), std::string::npos)
            << header;
        // A guard never begins with a digit.
        EXPECT_NE(header.find("\r\n#ifndef VEXILPAD_7SEG_H\r\n"), std::string::npos) << header;
    }
}

// A header the source could not include by its name, or one that would take
// the place of a file the export reads or writes, is refused before anything is
// written; so is one for an empty charset, since C has no array without
// entries.
TEST_F(CliHeaderTest, RefusedHeadersLeaveEveryFileAsItWas)
{
    const QString chs = File("example.chs", ExampleCharset);
    const QString empty = File("empty.chs", CharsetFileBytes({}));
    const QString sea = File("board.sea", vexil::test::SharedBitAssignmentText);
    const std::string oldHeader = "old header\n";
    const QString header = File("font.h", oldHeader);
    const struct {
        QStringList arguments;
        int status;
        std::string error;
    } cases[] = {
        { { chs, "-o", Path("font.c"), "--header", "-" }, 2,
            "vexilpad-cli: --header needs a file name: the source includes the header by its "
            "name\nTry 'vexilpad-cli --help' for more information.\n" },
        { { chs, "-o", Path("font.c"), "--header", Path("a\"b.h") }, 2,
            "vexilpad-cli: the header's file name 'a\"b.h' cannot stand in an #include line "
            "(printable ASCII without \" and \\ only)\nTry 'vexilpad-cli --help' for more "
            "information.\n" },
        { { chs, "-o", Path("font.c"), "--header", Path("f\xc3\xb6nt.h") }, 2,
            "vexilpad-cli: the header's file name 'f\xc3\xb6nt.h' cannot stand in an #include "
            "line (printable ASCII without \" and \\ only)\nTry 'vexilpad-cli --help' for more "
            "information.\n" },
        { { chs, "-o", Path("font.c"), "--header", Path("./font.c") }, 2,
            "vexilpad-cli: --header and -o name the same file '" + Path("font.c").toStdString()
                + "'\nTry 'vexilpad-cli --help' for more information.\n" },
        { { chs, "-o", Path("font.c"), "--header", chs }, 1,
            "vexilpad-cli: Cannot write file \"" + chs.toStdString() + "\": it is the input file \""
                + chs.toStdString() + "\".\n" },
        { { chs, "-o", "-", "--header", sea, "--assignment", sea }, 1,
            "vexilpad-cli: Cannot write file \"" + sea.toStdString()
                + "\": it is the assignment file \"" + sea.toStdString() + "\".\n" },
        { { empty, "-o", Path("font.c"), "--header", header }, 1,
            "vexilpad-cli: " + empty.toStdString()
                + ": the charset has no entries, and C allows no array without entries: a "
                  "header needs at least one.\n" },
        // A header that no export wrote, unless --force.
        { { chs, "-o", Path("font.c"), "--header", header }, 1,
            "vexilpad-cli: Cannot write file \"" + header.toStdString()
                + "\": it is no header that an export wrote (--force replaces it)\n" },
        // With a header, C++ reads the name too.
        { { chs, "-o", Path("font.c"), "--header", Path("g.h"), "--name", "template" }, 2,
            "vexilpad-cli: the array name 'template' is a C++ keyword, and the header is read "
            "by C++ too\n" },
        // The source cannot be written: the header stays the old one too.
        { { chs, "-o", Path("missing/font.c"), "--header", header, "--force" }, 1,
            "vexilpad-cli: Cannot create file \"" + Path("missing/font.c").toStdString() + "\": " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = RunCli(QStringList { "export" } + c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.substr(0, c.error.size()), c.error);
        EXPECT_EQ(ReadBytes(chs), ExampleCharset);
        EXPECT_EQ(ReadBytes(sea), vexil::test::SharedBitAssignmentText);
        EXPECT_EQ(ReadBytes(header), oldHeader);
        EXPECT_EQ(
            FolderContents(), QStringList({ "board.sea", "empty.chs", "example.chs", "font.h" }));
    }
    // Standard output sent to the header file itself.
    QProcess redirected;
    PrepareCli(redirected, { "export", chs, "-o", "-", "--header", header });
    redirected.setStandardOutputFile(header, QIODevice::Append);
    const CliResult intoHeader = FinishCli(redirected);
    EXPECT_EQ(intoHeader.status, 1);
    EXPECT_EQ(intoHeader.err,
        "vexilpad-cli: Cannot write to standard output: it is the header file \""
            + header.toStdString() + "\".\n");
    EXPECT_EQ(ReadBytes(header), oldHeader);

    // Without a header the empty charset exports as it always did.
    EXPECT_EQ(RunCli({ "export", empty, "-o", "-" }).status, 0);
}

// Runs a compiler or the program it built in the folder.
CliResult RunTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProgram(program);
    process.setArguments(arguments);
    return FinishCli(process, 300000);
}

// Every layout in both byte orders, each its own source and header, used
// together by one more translation unit, as firmware uses its tables.
struct TableCase {
    const char* layout;
    bool lowByteFirst;
    const char* name; // the array name; the header is NAME.h with '-' for '_'
    // What the program prints for it: each array's element count, then its
    // values in hexadecimal.
    const char* printed;
    bool stdintTypes = false; // --stdint
    const char* attribute = nullptr; // --attribute
};

constexpr TableCase TableCases[] = {
    { "byte", false, "byte_high", "byte_high 4: 4 77 4 40\n" },
    { "byte", true, "byte_low", "byte_low 4: 77 4 40 4\n" },
    { "byte-code", false, "code_high", "code_high 6: 41 4 77 1 4 40\n" },
    { "byte-code", true, "code_low", "code_low 6: 41 77 4 1 40 4\n" },
    { "word", false, "word_high", "word_high 2: 477 440\n" },
    { "word", true, "word_low", "word_low 2: 7704 4004\n" },
    { "code-data", false, "pair_high", "pair_high_code 2: 41 1\npair_high_data 2: 477 440\n" },
    { "code-data", true, "pair_low", "pair_low_code 2: 41 1\npair_low_data 2: 7704 4004\n" },
    { "word", false, "word_stdint", "word_stdint 2: 477 440\n", true,
        "__attribute__((section(\".rodata.fonts\")))" },
    { "code-data", true, "pair_stdint", "pair_stdint_code 2: 41 1\npair_stdint_data 2: 7704 4004\n",
        true, "__attribute__((aligned(4)))" },
};

std::string HeaderFile(const TableCase& c)
{
    std::string file = std::string(c.name) + ".h";
    std::replace(file.begin(), file.end(), '_', '-');
    return file;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The user's translation unit, valid C99 and C++11 alike: it includes every
// header, takes each count as a constant expression and prints every array.
std::string UserProgram()
{
    std::string text;
    for (const TableCase& c : TableCases)
        text += "#include \"" + HeaderFile(c) + "\"\n";
    text += R"(#include <stdint.h>
#include <stdio.h>

static void print_bytes(const char *name, const unsigned char *values, unsigned count)
{
    unsigned i;
    printf("%s %u:", name, count);
    for (i = 0; i < count; ++i)
        printf(" %x", (unsigned)values[i]);
    printf("\n");
}

static void print_words(const char *name, const unsigned int *values, unsigned count)
{
    unsigned i;
    printf("%s %u:", name, count);
    for (i = 0; i < count; ++i)
        printf(" %x", values[i]);
    printf("\n");
}

static void print_words16(const char *name, const uint16_t *values, unsigned count)
{
    unsigned i;
    printf("%s %u:", name, count);
    for (i = 0; i < count; ++i)
        printf(" %x", (unsigned)values[i]);
    printf("\n");
}

#define PRINT(kind, array) print_##kind(#array, array, (unsigned)(sizeof array / sizeof array[0]))

)";
    std::string counts = "typedef char counted[";
    for (const TableCase& c : TableCases)
        counts += UpperCase(c.name) + "_COUNT + ";
    text += counts + "1];\n\nint main(void)\n{\n";
    for (const TableCase& c : TableCases) {
        const std::string layout = c.layout;
        const std::string name = c.name;
        const std::string words = c.stdintTypes ? "words16" : "words";
        if (layout == "code-data") {
            text += "    PRINT(bytes, " + name + "_code);\n";
            text += "    PRINT(" + words + ", " + name + "_data);\n";
        } else {
            text += "    PRINT(" + (layout == "word" ? words : std::string("bytes")) + ", " + name
                + ");\n";
        }
    }
    text += "    printf(\"%u\\n\", (unsigned)sizeof(counted));\n    return 0;\n}\n";
    return text;
}

// The compile of one family: the C compiler and the C++ compiler of the same
// maker, found on the PATH.
class HeaderCompileTest : public CliTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        const std::string family = GetParam();
        m_c = QStandardPaths::findExecutable(QString::fromStdString(family));
        m_cxx = QStandardPaths::findExecutable(
            QString::fromStdString(family == "gcc" ? "g++" : family + "++"));
        if (m_c.isEmpty() || m_cxx.isEmpty())
            GTEST_SKIP() << family << " is not installed";
        const QString chs = File("example.chs", ExampleCharset);
        for (const TableCase& c : TableCases) {
            QStringList arguments { "export", chs, "-o", Path(QString(c.name) + ".c"), "--header",
                Path(QString::fromStdString(HeaderFile(c))), "--layout", c.layout, "--name",
                c.name };
            if (c.lowByteFirst)
                arguments << "--low-byte-first";
            if (c.stdintTypes)
                arguments << "--stdint";
            if (c.attribute)
                arguments << "--attribute" << c.attribute;
            const CliResult exported = RunCli(arguments);
            ASSERT_EQ(exported.status, 0) << exported.err;
            m_sources << QString(c.name) + ".c";
        }
        WriteBytes(Path("user.c"), UserProgram());
        for (const TableCase& c : TableCases)
            m_expected += c.printed;
        m_expected += std::to_string(2 * std::size(TableCases) + 1) + "\n";
    }

    // Builds the program from the exported sources and the user's unit, each a
    // translation unit of its own, and runs it.
    void ExpectBuildsAndRuns(const QString& name, const QString& compiler,
        const QStringList& options, const QStringList& files)
    {
        SCOPED_TRACE(name.toStdString() + ": " + options.join(' ').toStdString());
        const QStringList strict { "-Wall", "-Wextra", "-Wpedantic", "-Werror" };
        const CliResult built
            = RunTool(compiler, strict + options + files + QStringList { "-o", name }, Path(""));
        ASSERT_EQ(built.status, 0) << built.err;
        EXPECT_EQ(built.err, "");
        const CliResult ran = RunTool(Path(name), {}, Path(""));
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.out, m_expected);
    }

    QString m_c;
    QString m_cxx;
    QStringList m_sources;
    std::string m_expected;
};

TEST_P(HeaderCompileTest, HeaderAndSourceCompileAndLinkWithAnotherUnitInCAndCpp)
{
    const QStringList all = m_sources + QStringList { "user.c" };
    for (const char* standard : { "-std=c99", "-std=c11" })
        ExpectBuildsAndRuns("c", m_c, { standard }, all);
    for (const char* standard : { "-std=c++98", "-std=c++11", "-std=c++17" })
        ExpectBuildsAndRuns("cpp", m_cxx, { standard, "-x", "c++" }, all);

    // The tables built as C, used from C++: the declarations keep C's names.
    QStringList objects;
    for (const QString& source : m_sources) {
        const QString object = QFileInfo(source).completeBaseName() + ".o";
        const CliResult compiled = RunTool(m_c,
            { "-std=c11", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-c", source, "-o", object },
            Path(""));
        ASSERT_EQ(compiled.status, 0) << compiled.err;
        objects << object;
    }
    ExpectBuildsAndRuns("mixed", m_cxx, { "-std=c++17" },
        QStringList { "-x", "c++", "user.c", "-x", "none" } + objects);
}

INSTANTIATE_TEST_SUITE_P(Compilers, HeaderCompileTest, ::testing::Values("gcc", "clang"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
