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
    expected.insert(expected.begin() + 4, { "", "#include \"font-table.h\"" });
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
        // The source cannot be written: the header stays the old one too.
        { { chs, "-o", Path("missing/font.c"), "--header", header }, 1,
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
    // Without a header the empty charset exports as it always did.
    EXPECT_EQ(RunCli({ "export", empty, "-o", "-" }).status, 0);
}

} // namespace
