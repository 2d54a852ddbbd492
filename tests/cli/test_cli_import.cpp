// vexilpad-cli import: a C table in a temporary folder becomes a charset file,
// with the notes and errors a user sees; the board presets and the import
// example that ship in examples/.

#include "CliFiles.h"
#include "RunCli.h"

#include "formats/AssignmentFile.h"
#include "formats/CharsetFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

const QString Boards = QStringLiteral(VEXIL_EXAMPLES_DIR "/boards");
const QString Backpack = Boards + "/ht16k33-backpack.sea";

// A word table as an Arduino sketch holds it, for a board with the decimal
// point on bit 14.
const std::string WordTable = "// font for the backpack\r\n"
                              "#include <avr/pgmspace.h>\r\n"
                              "static const uint16_t font[] PROGMEM = {\r\n"
                              "    0x00F7, // A\r\n"
                              "    0x128F, /* B */\r\n"
                              "    0x4000, // .\r\n"
                              "};\r\n";

CliResult RunWithInput(const QStringList& arguments, const QString& input)
{
    QProcess process;
    PrepareCli(process, arguments);
    process.setStandardInputFile(input);
    return FinishCli(process);
}

TEST_F(CliTest, ImportWritesTheCharsetAndSaysWhatItRead)
{
    const QString table = File("font.h", WordTable);
    const CliResult result = RunCli({ "import", table, "-o", Path("font.chs"), "--layout", "word",
        "--first-code", "0x41", "--assignment", Backpack });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string name = table.toStdString();
    EXPECT_EQ(result.err, "vexilpad-cli: " + name + ": read 3 entries\n");
    // A: a b c e f g m; B: a b c d j m p; the board's point is our bit 14.
    EXPECT_EQ(ReadBytes(Path("font.chs")),
        CharsetFileBytes({ { 0x41, 0x0477 }, { 0x42, 0x150F }, { 0x43, 0x4000 } }));

    // The same from standard input and to standard output, through a board
    // without the point: its bit lights nothing and is dropped.
    const CliResult piped
        = RunWithInput({ "import", "-", "-o", "-", "--layout=word", "--first-code=65",
                           "--assignment", Boards + "/linux-map-to-14segment.sea" },
            table);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, CharsetFileBytes({ { 0x41, 0x0477 }, { 0x42, 0x150F }, { 0x43, 0 } }));
    EXPECT_EQ(piped.err,
        "vexilpad-cli: <stdin>: Entry 2 (code 0x43): bit 14 lights no segment and was dropped\n"
        "vexilpad-cli: <stdin>: read 3 entries\n");
}

TEST_F(CliTest, ImportOfAnExportGivesTheCharsetBack)
{
    // Codes in a row, so the layouts without codes carry them too.
    const std::string chs = CharsetFileBytes({ { 0x41, 0x0477 }, { 0x42, 0x3FFF }, { 0x43, 0 } });
    const QString font = File("font.chs", chs);
    const std::vector<std::pair<QString, QString>> epoch { { "SOURCE_DATE_EPOCH", "0" } };
    for (const char* layout : { "byte", "byte-code", "word", "code-data" }) {
        SCOPED_TRACE(layout);
        const QStringList settings { "--layout", layout, "--name", "seg", "--low-byte-first",
            "--assignment", Backpack };
        const CliResult exported
            = RunCli(QStringList { "export", font, "-o", Path("font.c") } + settings, epoch);
        ASSERT_EQ(exported.status, 0) << exported.err;
        const CliResult imported = RunCli(
            QStringList { "import", Path("font.c"), "-o", Path("back.chs"), "--first-code", "0x41" }
            + settings);
        EXPECT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(ReadBytes(Path("back.chs")), chs);
    }
}

TEST_F(CliTest, ImportErrorsNameTheFileLineAndColumnAndWriteNothing)
{
    const QString table = File("t.c", "const unsigned char t[] = {\n  0x41, 0x1FF, 0 };\n");
    const QString chs = File("old.chs", CharsetFileBytes({ { 1, 1 } }));
    const std::string name = table.toStdString();
    const struct {
        QStringList arguments;
        std::string err;
    } cases[] = {
        { { "import", table, "-o", chs },
            "vexilpad-cli: " + name
                + ":2:9: '0x1FF' is too large for a byte, which holds up to 0xFF.\n" },
        { { "import", table, "-o", chs, "--name", "font" },
            "vexilpad-cli: " + name + ": No array 'font' in the file.\n" },
        { { "import", Path("none.c"), "-o", chs },
            "vexilpad-cli: Cannot open file \"" + Path("none.c").toStdString()
                + "\": No such file or directory.\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(ReadBytes(chs), CharsetFileBytes({ { 1, 1 } }));
        EXPECT_EQ(FolderContents(), (QStringList { "old.chs", "t.c" }));
    }
}

TEST_F(CliTest, ImportUsageErrorsExitWithTwo)
{
    const QString table = File("t.c", "1 2");
    const struct {
        QStringList arguments;
        std::string message;
    } cases[] = {
        { { "import" }, "no table file given" },
        { { "import", table }, "no output file given (-o FONT.chs, or -o - for standard output)" },
        { { "import", table, "x.chs" },
            "no output file given: write -o before 'x.chs' to write the result there" },
        { { "import", table, "-o", "x.chs", "--layout", "long" },
            "unknown layout 'long' (byte, byte-code, word, code-data or indexed)" },
        { { "import", table, "-o", "x.chs", "--first-code", "0x100" },
            "The first code '0x100' is not a code from 0 to 0xFF" },
        { { "import", table, "-o", "x.chs", "--first-code", "A" },
            "The first code 'A' is not a code from 0 to 0xFF" },
        { { "import", table, "-o", "x.chs", "--name", "1font" },
            "the array name '1font' is not a C identifier" },
        { { "import", table, "-o", "x.chs", "--preceding", "x" }, "unknown option --preceding" },
        { { "import", table, "-o", "x.chs", "--include", "-" },
            "--include names a header file, not standard input" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
            "vexilpad-cli: " + c.message + "\nTry 'vexilpad-cli --help' for more information.\n");
    }
    EXPECT_EQ(FolderContents(), QStringList { "t.c" });

    const CliResult help = RunCli({ "--help" });
    EXPECT_NE(help.out.find("vexilpad-cli import TABLE -o FILE.chs"), std::string::npos);
}

TEST_F(CliTest, ImportRefusesToWriteOverItsInputs)
{
    const QString table = File("t.c", WordTable);
    const std::string sea = ReadBytes(Backpack);
    const QString board = File("board.sea", sea);
    const struct {
        QString output;
        std::string err;
    } cases[] = {
        { table,
            "Cannot write file \"" + table.toStdString() + "\": it is the input file \""
                + table.toStdString() + "\"." },
        { board,
            "Cannot write file \"" + board.toStdString() + "\": it is the assignment file \""
                + board.toStdString() + "\"." },
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(
            { "import", table, "-o", c.output, "--layout", "word", "--assignment", board });
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "vexilpad-cli: " + c.err + "\n");
    }
    EXPECT_EQ(ReadBytes(table), WordTable);
    EXPECT_EQ(ReadBytes(board), sea);
    EXPECT_EQ(FolderContents(), (QStringList { "board.sea", "t.c" }));
}

// A driver library's table of OR-ed segment names, with the names in two
// headers given with --include, in their order.
TEST_F(CliTest, ImportReadsTheNamesOfTheIncludedHeaders)
{
    const QString segments = File("segments.h",
        "#ifndef SEGMENTS_H\n#define SEGMENTS_H\n#define SEG14_A 0x0001\n"
        "static const uint16_t SEG14_B = (1 << 1);\nenum { SEG14_C = 4, SEG14_D };\n#endif\n");
    const QString more = File("more.h", "#define SEG14_AB (SEG14_A | SEG14_B)\n");
    const QString table = File("font.c",
        "#include \"segments.h\"\nconst uint16_t font[] = {\n    SEG14_AB | SEG14_C,\n"
        "    SEG14_D,\n};\n");
    const CliResult result = RunCli({ "import", table, "-o", "-", "--layout", "word", "--include",
        segments, "--include=" + more, "--first-code", "0x41" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, CharsetFileBytes({ { 0x41, 0x0007 }, { 0x42, 0x0005 } }));
    EXPECT_EQ(result.err, "vexilpad-cli: " + table.toStdString() + ": read 2 entries\n");

    const std::string name = table.toStdString();
    const struct {
        QStringList arguments;
        std::string err;
    } cases[] = {
        { { "import", table, "-o", "-", "--layout", "word", "--include", segments },
            name
                + ":3:5: 'SEG14_AB' is not defined: give the header that defines it with "
                  "--include, or its folder with -I.\n" },
        { { "import", table, "-o", "-", "--layout", "word", "--include", Path("none.h") },
            "Cannot open file \"" + Path("none.h").toStdString()
                + "\": No such file or directory.\n" },
        { { "import", table, "-o", segments, "--layout", "word", "--include", segments },
            "Cannot write file \"" + segments.toStdString() + "\": it is the header file \""
                + segments.toStdString() + "\".\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult failed = RunCli(c.arguments);
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.out, "");
        EXPECT_EQ(failed.err, "vexilpad-cli: " + c.err);
    }
    // An error in a header is named at its place there.
    const QString broken = File("broken.h", "#define X 1\n/* open");
    const CliResult inHeader
        = RunCli({ "import", table, "-o", "-", "--layout", "word", "--include", broken });
    EXPECT_EQ(inHeader.status, 1);
    EXPECT_EQ(
        inHeader.err, "vexilpad-cli: " + broken.toStdString() + ":2:1: Unterminated comment.\n");
}

// What used to be read silently from a guess is an error that says why.
TEST_F(CliTest, ImportRefusesToGuess)
{
    const struct {
        const char* name;
        std::string text;
        QStringList options;
        std::string err;
    } cases[] = {
        { "two tables and no name", "const uint16_t a[] = { 1 };\nconst uint16_t b[] = { 2 };\n",
            {},
            ": The file holds several tables for the layout: 'a' and 'b'; choose one with "
            "--name.\n" },
        { "comments alone", "/* nothing here */\n", {},
            ": No table found: no array of integers, nor a list of numbers, for the layout 'Word "
            "array without code'\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = File("t.c", c.text);
        const CliResult result
            = RunCli(QStringList { "import", table, "-o", "-", "--layout", "word" } + c.options);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "vexilpad-cli: " + table.toStdString() + c.err);
    }
    // Of a conditional, the branch C takes, and a note says which.
    const QString branches = File("branches.c",
        "#if 0\nconst uint16_t font[] = { 1 };\n#else\nconst uint16_t font[] = { 2 };\n#endif\n");
    const CliResult taken = RunCli({ "import", branches, "-o", "-", "--layout", "word" });
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(taken.out, CharsetFileBytes({ { 0, 2 } }));
    EXPECT_EQ(taken.err,
        "vexilpad-cli: " + branches.toStdString()
            + ": Array 'font' is read from the '#else' branch of '#if 0' at line 1\n"
            + "vexilpad-cli: " + branches.toStdString() + ": read 1 entry\n");

    // With a name, the other table is read.
    const QString two = File("two.c", "const uint16_t a[] = { 1 };\nconst uint16_t b[] = { 2 };\n");
    const CliResult named = RunCli({ "import", two, "-o", "-", "--layout", "word", "--name", "b" });
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, CharsetFileBytes({ { 0, 2 } }));
}

// Each preset is written exactly as the editor writes assignment files, with
// the board's name on a line of its own after the first, and reads back to the
// bits it states.
TEST(BoardPresets, ReadBackToTheAssignmentTheyState)
{
    const struct {
        const char* file;
        const char* board;
        vexil::Assignment bits;
        std::uint8_t point = vexil::NotExported;
    } presets[] = {
        // A B C D E F G1 G2 H J K L M N on bits 0..13: in our letters a b c d
        // e f g m h j k r p n (L is the lower left diagonal, our r); DP on 14.
        { "ht16k33-backpack.sea", "HT16K33 14-segment backpack",
            { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 13, 12, 11 }, 14 },
        // The same order, from the kernel's (bits 14 and 15 reserved),
        // LED-Segment-ASCII's and Noiasca's own letters.
        { "linux-map-to-14segment.sea", "Linux kernel map_to_14segment.h",
            { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 13, 12, 11 } },
        { "led-segment-ascii.sea", "LED-Segment-ASCII 14-segment tables",
            { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 13, 12, 11 }, 14 },
        { "noiasca-ht16k33.sea", "Noiasca HT16K33 library, 14 segments",
            { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 13, 12, 11 }, 14 },
        // Bit i is SparkFun's segment 'A' + i; its I is our m, L our n, N our r.
        { "sparkfun-qwiic-alphanumeric.sea", "SparkFun Qwiic Alphanumeric (HT16K33)",
            { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8, 11, 12, 13 } },
        // Top, top left, top left diagonal, top right, ... bottom vertical.
        { "seeed-grove-alphanumeric.sea", "Seeed Grove Alphanumeric Display (HT16K33)",
            { 0, 3, 11, 8, 9, 1, 6, 2, 5, 4, 7, 12, 13, 10 } },
        // A B C D E F G1 DP G2 H J K L M N: the decimal point on bit 7.
        { "tm16xx-15-segment.sea", "TM1640 15-segment module (TM16xx library)",
            { 0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 8, 12, 13, 14 }, 7 },
    };
    for (const auto& preset : presets) {
        SCOPED_TRACE(preset.file);
        const QString path = Boards + "/" + preset.file;
        vexil::Assignment bits = preset.bits;
        bits.point = preset.point;
        vexil::Assignment read {};
        ASSERT_NO_THROW(vexil::ReadAssignmentFile(path.toStdString(), read));
        EXPECT_EQ(read, bits);
        std::string expected = vexil::FormatAssignmentFile(bits);
        const std::size_t header = expected.find("\r\n") + 2;
        expected.insert(header, std::string("Board: ") + preset.board + "\r\n");
        EXPECT_EQ(ReadBytes(path), expected);
        EXPECT_EQ(vexil::AssignmentBoardName(expected), preset.board);
    }
    EXPECT_EQ(QDir(Boards).entryList(QDir::Files).size(), std::size(presets));
}

// examples/import: the table of a driver library for the backpack, imported
// as the README shows, is the starter charset's first 64 characters, with the
// full stop as the decimal point alone, bit 14.
TEST_F(CliTest, ImportExampleGivesTheStarterCharactersBack)
{
    const QString folder = QStringLiteral(VEXIL_EXAMPLES_DIR "/import");
    const CliResult result
        = RunCli({ "import", "font14.h", "-o", Path("font14.chs"), "--layout", "word",
                     "--first-code", "0x20", "--assignment", "../boards/ht16k33-backpack.sea" },
            {}, folder);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "vexilpad-cli: font14.h: read 64 entries\n");

    vexil::Charset imported;
    vexil::Charset ascii;
    ASSERT_NO_THROW(vexil::ReadCharsetFile(Path("font14.chs").toStdString(), imported));
    ASSERT_NO_THROW(vexil::ReadCharsetFile(VEXIL_EXAMPLES_DIR "/ascii.chs", ascii));
    ASSERT_EQ(imported.size(), 64u);
    for (std::size_t i = 0; i < imported.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(imported[i].Code, ascii[i].Code);
        EXPECT_EQ(imported[i].Data, ascii[i].Code == '.' ? vexil::MarkMasks[0] : ascii[i].Data);
    }
}

} // namespace
