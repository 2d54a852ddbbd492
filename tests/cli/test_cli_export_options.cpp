// vexilpad-cli export's options for firmware: the element types, an attribute
// after the brackets, LF line ends, the table indexed by code, and files that
// are left alone when their bytes would not change.

#include "CliFiles.h"
#include "RunCli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// 2010-03-15 16:41:07 UTC.
const std::pair<QString, QString> PinnedEpoch { "SOURCE_DATE_EPOCH", "1268671267" };

// The head of both generated files. Its last line is the date that PinnedEpoch stands for, so a
// run whose output is compared with this text has to be given PinnedEpoch.
const std::string Banner = "// ---------------------------------\r\n"
                           "// Exported charset from \"Vexilpad\"\r\n"
                           "// ---------------------------------\r\n"
                           "// 15 Mar 2010 16:41:07 UTC\r\n";

// Turns the expected CRLF text into what --newline lf should give. It works on its own copy, so
// the table of cases keeps its CRLF text for the other run.
std::string Lf(std::string text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r". The bounds
        // check comes before the look at the next character, so a CR at the very end is kept.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

class CliExportOptionsTest : public CliTest { };

// Compares source and header byte for byte, date line included. FONT_COUNT is 4 in both cases for
// different reasons: the word layout writes all four entries in file order, the second 'A'
// included, while the indexed layout spans 0x41 to 0x44, leaving out that second 'A' and filling
// 0x43 with 0.
TEST_F(CliExportOptionsTest, TypesAttributeAndLineEndsInSourceAndHeader)
{
    // 'B' and code 1; 'A' twice, the first one shown; no 'C' (0x43).
    const QString chs = File("font.chs",
        CharsetFileBytes(
            { { 0x44, 0x0004 }, { 0x41, 0x0477 }, { 0x41, 0x0001 }, { 0x42, 0x0440 } }));
    // In the first case --stdint adds the include to both files, and the attribute stands in the
    // definition and in the extern declaration. In the second the bytes of each value are swapped:
    // 0x0477 is written as 0x7704, and 0x0004 as 0x0400.
    const struct {
        QStringList options;
        std::string source;
        std::string header;
    } cases[] = {
        { { "--layout", "word", "--stdint", "--attribute", "PROGMEM" },
            Banner
                + "\r\n#include \"font.h\"\r\n#if FONT_COUNT != 4\r\n#error \"font.h is not the "
                  "header of this source: FONT_COUNT is not 4\"\r\n#endif\r\n#include "
                  "<stdint.h>\r\n\r\n\r\n\r\n// Format:\r\n//   16 bit values with high-byte "
                  "first\r\n\r\nconst uint16_t font[] PROGMEM =\r\n{\r\n    0x0004,\r\n    "
                  "0x0477,\r\n    0x0001,\r\n    0x0440 \r\n};\r\n\r\n\r\n\r\n\r\n",
            Banner
                + "\r\n#ifndef FONT_H\r\n#define FONT_H\r\n\r\n#include <stdint.h>\r\n\r\n#ifdef "
                  "__cplusplus\r\nextern \"C\" {\r\n#endif\r\n\r\n// The number of entries of "
                  "charset 'font'\r\n#define FONT_COUNT 4\r\n\r\n// Format:\r\n//   16 bit "
                  "values with high-byte first\r\nextern const uint16_t font[FONT_COUNT] "
                  "PROGMEM;\r\n\r\n#ifdef __cplusplus\r\n}\r\n#endif\r\n\r\n#endif\r\n" },
        { { "--layout", "indexed", "--low-byte-first" },
            Banner
                + "\r\n#include \"font.h\"\r\n#if FONT_COUNT != 4\r\n#error \"font.h is not the "
                  "header of this source: FONT_COUNT is not 4\"\r\n#endif\r\n\r\n\r\n\r\n// "
                  "Format:\r\n//   16 bit values with low-byte first\r\n// Indexed by code: "
                  "entry c - 0x41 holds code c, from 0x41 to 0x44; 0 for a code without an "
                  "entry\r\n\r\nconst unsigned int font[] =\r\n{\r\n    0x7704,          // "
                  "'A'\r\n    0x4004,          // 'B'\r\n    0x0000,          // 'C'\r\n    "
                  "0x0400           // 'D'\r\n};\r\n\r\n\r\n\r\n\r\n",
            Banner
                + "\r\n#ifndef FONT_H\r\n#define FONT_H\r\n\r\n#ifdef __cplusplus\r\nextern "
                  "\"C\" {\r\n#endif\r\n\r\n// The number of entries of charset 'font'\r\n#define "
                  "FONT_COUNT 4\r\n// Its lowest and its highest code: entry c - FONT_FIRST holds "
                  "code c\r\n#define FONT_FIRST 0x41\r\n#define FONT_LAST 0x44\r\n\r\n// "
                  "Format:\r\n//   16 bit values with low-byte first\r\n// Indexed by code: entry "
                  "c - 0x41 holds code c, from 0x41 to 0x44; 0 for a code without an "
                  "entry\r\nextern const unsigned int font[FONT_COUNT];\r\n\r\n#ifdef "
                  "__cplusplus\r\n}\r\n#endif\r\n\r\n#endif\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // Without --newline the line ends are CRLF, so the first round also checks the default.
        for (const bool lf : { false, true }) {
            QStringList arguments = QStringList {
                "export", chs, "-o", Path("font.c"), "--header", Path("font.h"), "--name", "font"
            } + c.options;
            if (lf)
                arguments << "--newline"
                          << "lf";
            const CliResult result = RunCli(arguments, { PinnedEpoch });
            // Stops here on failure, since font.c and font.h of an earlier round may still be in
            // the folder and would be compared instead.
            ASSERT_EQ(result.status, 0) << result.err;
            // The LF text is derived from the CRLF one, so the option may change nothing but the
            // line ends.
            EXPECT_EQ(ReadBytes(Path("font.c")), lf ? Lf(c.source) : c.source);
            EXPECT_EQ(ReadBytes(Path("font.h")), lf ? Lf(c.header) : c.header);
        }
    }
}

// Each of these is an error in the arguments: status 2, a message that names the value, and no
// output file, although the charset itself can be read.
TEST_F(CliExportOptionsTest, RefusesWhatCannotStandInTheSource)
{
    const QString chs = File("font.chs", CharsetFileBytes({ { 0x41, 0x0477 } }));
    // The line break in the first attribute is shown as \x0A, which keeps the message on one line.
    // In the second, the euro sign exists in Windows-1252 and the zero-width space after it does
    // not, so only the latter is named.
    const struct {
        QStringList arguments;
        std::string error;
    } cases[] = {
        { { "export", chs, "-o", Path("font.c"), "--attribute", "PROGMEM\nint x;" },
            "vexilpad-cli: the attribute 'PROGMEM\\x0Aint x;' must be one line of printable "
            "characters\n" },
        { { "export", chs, "-o", Path("font.c"), "--attribute", "\xe2\x82\xac\xe2\x80\x8b" },
            "vexilpad-cli: --attribute: '\xe2\x80\x8b' cannot be written in Windows-1252" },
        { { "export", chs, "-o", Path("font.c"), "--newline", "cr" },
            "vexilpad-cli: unknown line end 'cr' (crlf or lf)\n" },
        { { "export", chs, "-o", Path("font.c"), "--layout", "index" },
            "vexilpad-cli: unknown layout 'index' (byte, byte-code, word, code-data or "
            "indexed)\n" },
        { { "import", chs, "-o", Path("font.c"), "--layout", "index" },
            "vexilpad-cli: unknown layout 'index' (byte, byte-code, word, code-data or "
            "indexed)\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, 2);
        // Compares the beginning only, because more text may follow the expected part. If the
        // message is shorter than expected, substr returns all of it and the comparison still
        // fails.
        EXPECT_EQ(result.err.substr(0, c.error.size()), c.error);
        EXPECT_EQ(FolderContents(), QStringList { "font.chs" });
    }
}

// A build that regenerates its tables rebuilds nothing when they are the same.
TEST_F(CliExportOptionsTest, SameBytesLeaveTheFilesAndTheirTimes)
{
    const QString chs = File("font.chs", CharsetFileBytes({ { 0x41, 0x0477 } }));
    // Both files carry the date line, so a repeated run gives the same bytes only with the same
    // SOURCE_DATE_EPOCH.
    const QStringList arguments { "export", chs, "-o", Path("font.c"), "--header", Path("font.h") };
    ASSERT_EQ(RunCli(arguments, { PinnedEpoch }).status, 0);
    // A full day back, so that a file written again now differs clearly even where file times are
    // coarse.
    const auto dayAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const char* name : { "font.c", "font.h" })
        std::filesystem::last_write_time(Path(name).toStdString(), dayAgo);
    // As the file system keeps it (Windows in coarser steps).
    const auto longAgo = std::filesystem::last_write_time(Path("font.c").toStdString());
    ASSERT_EQ(RunCli(arguments, { PinnedEpoch }).status, 0);
    // Both files were set to the same time, so the one value read back from font.c serves for
    // font.h too.
    for (const char* name : { "font.c", "font.h" })
        EXPECT_EQ(std::filesystem::last_write_time(Path(name).toStdString()), longAgo) << name;
    // Another date line is another file.
    ASSERT_EQ(RunCli(arguments, { { "SOURCE_DATE_EPOCH", "0" } }).status, 0);
    // Only the date line differs in this run, and that must be enough to replace both files.
    for (const char* name : { "font.c", "font.h" })
        EXPECT_NE(std::filesystem::last_write_time(Path(name).toStdString()), longAgo) << name;
    // The exact list also shows that neither the skipped nor the real writes leave a temporary
    // file behind.
    EXPECT_EQ(FolderContents(), QStringList({ "font.c", "font.chs", "font.h" }));
}

} // namespace

// Import reads the table indexed by code back from the first code the header
// names: a charset of one entry for each code, in code order, comes back as it
// was; a code without an entry comes back as a blank entry.
TEST_F(CliExportOptionsTest, TheIndexedTableReadsBackFromItsFirstCode)
{
    // Pairs of code and segment word. In the second case the entries are put in code order, the
    // first 'A' (0x0477) wins over the later 0x0001, and the gap at 0x42 comes back as 0x0000. The
    // lowest code is 0x41 in both, which the fixed value in the checks below relies on.
    const struct {
        std::vector<std::pair<int, int>> entries, back;
    } cases[] = {
        { { { 0x41, 0x0477 }, { 0x42, 0x0440 }, { 0x43, 0x0039 } },
            { { 0x41, 0x0477 }, { 0x42, 0x0440 }, { 0x43, 0x0039 } } },
        { { { 0x43, 0x0039 }, { 0x41, 0x0477 }, { 0x41, 0x0001 } },
            { { 0x41, 0x0477 }, { 0x42, 0x0000 }, { 0x43, 0x0039 } } },
    };
    for (const auto& c : cases) {
        const QString chs = File("font.chs", CharsetFileBytes(c.entries));
        ASSERT_EQ(RunCli({ "export", chs, "-o", Path("font.c"), "--header", Path("font.h"),
                             "--layout", "indexed", "--name", "font", "--force" },
                      { PinnedEpoch })
                      .status,
            0);
        const std::string header = ReadBytes(Path("font.h"));
        EXPECT_NE(header.find("#define FONT_FIRST 0x41"), std::string::npos) << header;
        // Import is given only the source, not the header, so the first code is passed by hand.
        // Codes count up from there: the third value gets 0x43.
        const CliResult back = RunCli({ "import", Path("font.c"), "-o", "-", "--layout", "indexed",
            "--name", "font", "--first-code", "0x41" });
        ASSERT_EQ(back.status, 0) << back.err;
        // Compares the whole charset file, so the order and number of the entries count as well as
        // their values.
        EXPECT_EQ(back.out, CharsetFileBytes(c.back));
    }
}
