// Reading C tables back into charsets: tables as firmware writes them by hand,
// errors with their place in the file, the notes on bits that light no segment,
// and the round trip with the C writer.

#include "../../PieceSource.h"
#include "Errors.h"
#include "TestCharset.h"
#include "TestFiles.h"
#include "cimport/CTableImport.h"
#include "formats/CSourceWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// Builds settings with exactly one entry in arrays, holding the name to look for and the code of
// the first entry. An empty name leaves the choice to the importer, which the cases below expect
// to take the first fitting array or a plain list. firstCode matters for layouts whose tables hold
// no codes; cases with codes in the table leave it at 0. The assignment keeps its default unless a
// test sets it on the returned settings.
CTableSettings Layout(TExportFormat format, bool highByteFirst = true, std::uint32_t firstCode = 0,
    std::string name = {})
{
    CTableSettings settings;
    settings.format = format;
    settings.highByteFirst = highByteFirst;
    // The name was taken by value, so it can be moved into the list without another copy.
    settings.arrays = { { std::move(name), firstCode } };
    return settings;
}

// Read in pieces of a few bytes, so that comments, literals and CR LF pairs
// fall across them.
CTableImport Import(const std::string& text, const CTableSettings& settings, std::size_t piece = 3)
{
    // The source lives only for this call, so the returned import has to stand on its own. With
    // the default piece of 3, a token such as 0x0477 reaches the reader in at least two parts.
    PieceSource source(text, piece);
    return ImportCTable(source, settings);
}

// The HT16K33 backpack's order: the decimal point on bit 14 is no segment.
constexpr Assignment Backpack = { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 13, 12, 11 };

// One text that must import without any note. The entries are compared in table order, so a code
// that occurs twice, such as 'A' written once as a letter and once as '\101', has to come back as
// two entries.
struct TableCase {
    const char* name;
    std::string text;
    CTableSettings settings;
    std::vector<TCharEntry> entries;
};

TEST(CTableImport, TablesAsFirmwareWritesThem)
{
    // Expected words are given as the charset holds them, after byte order is undone. Low byte
    // first, the pair 0x77, 0x04 becomes 0x04 * 256 + 0x77 = 0x0477, and in the code-data pair the
    // whole word 0x7704 is swapped to the same value. The suffix case writes one number three
    // ways: octal 02167 is 1024 + 64 + 48 + 7 = 1143, which is 0x477.
    const TableCase cases[] = {
        { "word table in hex, PROGMEM, comments, preprocessor lines",
            "// 14-segment font\r\n"
            "#include <avr/pgmspace.h>\r\n"
            "#define FONT_FIRST \\\r\n    0x20 /* continued */\r\n"
            "static const uint16_t alphafont[] PROGMEM = {\r\n"
            "    0x0000, /* blank */ 0x0006, // !\r\n"
            "    0x0220,  // \" {\r\n"
            "    0x12CE,\r\n"
            "};\r\n",
            Layout(efWordArray, true, 0x20),
            { { 0x20, 0x0000 }, { 0x21, 0x0006 }, { 0x22, 0x0220 }, { 0x23, 0x12CE } } },
        { "binary literals with separators, __flash, a size",
            "const __flash uint16_t font[3] = { 0b0000010001110111, 0B0000'0000'0011'1111,\n"
            "0b1 };",
            Layout(efWordArray, true, 0x41), { { 0x41, 0x0477 }, { 0x42, 0x003F }, { 0x43, 1 } } },
        { "byte pairs, low byte first",
            "const unsigned char seg[] =\n{\n    0x77, 0x04,\n    0x3F, 0x00\n};\n",
            Layout(efByteArray, false, 0x30), { { 0x30, 0x0477 }, { 0x31, 0x003F } } },
        { "byte pairs, high byte first, a struct and a function before the table",
            "struct pos { int x; } p = { 1 };\nvoid f(int a[]) { char s[] = \"}\"; }\n"
            "const uint8_t table[] = { 0x04, 0x77, 0x00, 0x3F, };",
            Layout(efByteArray), { { 0x00, 0x0477 }, { 0x01, 0x003F } } },
        { "byte-code with character constants",
            "const unsigned char font[] = {\n"
            "  'A', 0x04, 0x77,\n  '\\x30', 0x00, 0x3F,\n  '\\\\', 0x20, 0x80,\n"
            "  '\\'', 0x01, 0x00,\n  '\\0', 0, 0,\n  '\\101', 0, 1,\n  '\\n', 0, 2\n};",
            Layout(efByteArrayWithCode),
            { { 'A', 0x0477 }, { 0x30, 0x003F }, { '\\', 0x2080 }, { '\'', 0x0100 }, { 0, 0 },
                { 'A', 1 }, { '\n', 2 } } },
        { "code-data pair, data first, picked by name among others",
            "const unsigned int other_data[] = { 1 };\n"
            "const uint16_t font_data[] = { 0x7704, 0x4004 };\n"
            "const uint8_t font_code[] = { 'A', 0x01 };\n",
            Layout(efCodeAndDataArrays, false, 0, "font"), { { 'A', 0x0477 }, { 0x01, 0x0440 } } },
        { "code-data pair by its first array",
            "const uint8_t f_code[] = { 0x41 };\nconst uint16_t f_data[] = { 0x0477 };\n",
            Layout(efCodeAndDataArrays), { { 0x41, 0x0477 } } },
        { "plain list of numbers, commas and white space", "0x3F 0x06\n0x5B, 0x4F,\r\n\t0x66,",
            Layout(efWordArray, true, 0x30),
            { { 0x30, 0x3F }, { 0x31, 0x06 }, { 0x32, 0x5B }, { 0x33, 0x4F }, { 0x34, 0x66 } } },
        { "plain list with comments, byte-code",
            "# font of a kit\n65 4 119 // A\n/* B */ 66, 18, 143\n", Layout(efByteArrayWithCode),
            { { 65, 0x0477 }, { 66, 0x128F } } },
        { "plain list after a byte-order mark, an apostrophe in a '#' line",
            "\xEF\xBB\xBF# Bob's kit\r\n0x3F, 'A'\r", Layout(efWordArray, true, 0x30),
            { { 0x30, 0x3F }, { 0x31, 'A' } } },
        { "octal, decimal and every suffix",
            "unsigned long t[] = { 02167u, 1143U, 0x477l, 0x477L, 1143ul, 1143LU, 0x477ull, "
            "02167LLU, 0 };",
            Layout(efWordArray),
            { { 0, 0x477 }, { 1, 0x477 }, { 2, 0x477 }, { 3, 0x477 }, { 4, 0x477 }, { 5, 0x477 },
                { 6, 0x477 }, { 7, 0x477 }, { 8, 0 } } },
        { "inside extern \"C\" and a namespace, after a function",
            "#ifdef __cplusplus\nextern \"C\" {\n#endif\nnamespace fonts {\n"
            "static inline int f(void) { return 0; }\n"
            "const uint16_t font[] = { 0x0477 };\n}\n#ifdef __cplusplus\n}\n#endif\n",
            Layout(efWordArray), { { 0, 0x0477 } } },
        { "the named array, not the first", "int a[] = { 9 };\nint b[] = { 7 };",
            Layout(efWordArray, true, 0, "b"), { { 0, 7 } } },
        { "codes up to the last", "0x1 0x2", Layout(efWordArray, true, 0xFE),
            { { 0xFE, 1 }, { 0xFF, 2 } } },
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The result must not depend on where the text is cut. Pieces of 1 split every
        // two-character mark such as a comment opener or a CR LF, pieces of 2 split those that
        // start at an odd offset, and 4096 hands over each of these texts whole.
        for (std::size_t piece : { std::size_t { 1 }, std::size_t { 2 }, std::size_t { 4096 } }) {
            const CTableImport result = Import(c.text, c.settings, piece);
            EXPECT_EQ(result.charset.entries(), c.entries);
            EXPECT_EQ(result.notes, std::vector<std::string> {});
        }
    }
}

struct ErrorCase {
    const char* name;
    std::string text;
    CTableSettings settings;
    // The two classes split by cause: a token that cannot be turned into a value, like 0x12G4, is
    // a ConversionError, while a readable value that does not fit its cell, or a wrong structure,
    // is a FormatError.
    bool conversion; // ConversionError, else FormatError
    std::size_t line;
    std::size_t column;
    std::string message;
};

TEST(CTableImport, ErrorsNameTheirLineAndColumn)
{
    // This prefix is 27 characters long and ends in the brace, so in decl + " 256" the number
    // starts at column 29. Changing the text shifts the expected column of every case that goes on
    // in the same line.
    const std::string decl = "const unsigned char t[] = {";
    // The place points at what revealed the error. Four numbers for entries of 3 are reported at
    // the closing brace, since only there is the count known, and so are code and data arrays of
    // unequal length, at the brace of the second. A value too large for its cell is reported where
    // its expression begins, but a constant past 32 bits at the constant itself: in "1 |
    // 0x100000000" that is column 39, not 35. With first code 0xFE, entries 0 and 1 take 0xFE and
    // 0xFF, so the third number is the one refused.
    const ErrorCase cases[] = {
        { "byte too large", decl + "\n  0x41, 0x1FF, 0 };", Layout(efByteArrayWithCode), false, 2,
            9, "'0x1FF' is too large for a byte, which holds up to 0xFF" },
        { "word too large", "uint16_t w[] = { 0xFFFF, 65536 };", Layout(efWordArray), false, 1, 26,
            "'65536' is too large for 16 bits, which hold up to 0xFFFF" },
        { "code too large", decl + " 256, 0, 0 };", Layout(efByteArrayWithCode), false, 1, 29,
            "'256' is too large for a byte, which holds up to 0xFF" },
        { "no whole entries", decl + "\n 1, 2, 3,\n 4 };", Layout(efByteArrayWithCode), false, 3, 4,
            "4 numbers do not divide into entries of 3" },
        { "unterminated comment", decl + " 1, 2 /* the\nrest };", Layout(efByteArray), false, 1, 34,
            "Unterminated comment" },
        { "unterminated array", "\n" + decl + " 1, 2,\n", Layout(efByteArray), false, 2, 27,
            "Array 't' has no closing '}'" },
        { "code past 0xFF", "uint16_t w[] = { 1, 2,\n 3 };", Layout(efWordArray, true, 0xFE), false,
            2, 2, "Entry 2 would get the code 0x100, past 0xFF" },
        { "no such array", "int a[] = { 1 };", Layout(efWordArray, true, 0, "font"), false, 0, 0,
            "No array 'font' in the file" },
        { "no array at all", "void f(void) { }", Layout(efWordArray), false, 0, 0,
            "No table found: no array of integers, nor a list of numbers, for the layout "
            "'Word array without code'" },
        { "an empty file", "", Layout(efByteArray), false, 0, 0,
            "No table found: no array of integers or of entries in braces, nor a list of "
            "numbers, for the layout 'Byte array without code'" },
        { "comments alone", "// font\n/* none */\n", Layout(efByteArray), false, 0, 0,
            "No table found: no array of integers or of entries in braces, nor a list of "
            "numbers, for the layout 'Byte array without code'" },
        { "a name and no braces", "1, 2", Layout(efWordArray, true, 0, "font"), false, 0, 0,
            "No array 'font' in the file" },
        { "code-data of two lengths",
            "const uint8_t f_code[] = { 1, 2 };\nconst uint16_t f_data[] = { 1 };",
            Layout(efCodeAndDataArrays), false, 2, 31,
            "Arrays 'f_code' and 'f_data' hold 2 and 1 entries" },
        { "code-data without its second array", "const uint8_t f_code[] = { 1 };",
            Layout(efCodeAndDataArrays), false, 0, 0, "No array 'f_data' in the file" },
        { "code-data named otherwise", "const uint8_t font[] = { 1 };", Layout(efCodeAndDataArrays),
            false, 0, 0,
            "No table found: no arrays NAME_code and NAME_data, nor an array of entries in "
            "braces, for the layout '2 arrays: code = byte[]; data = word[]'" },
        { "code-data as a plain list", "1 2", Layout(efCodeAndDataArrays), false, 0, 0,
            "The code-and-data layout needs two arrays, and the file has none" },
        { "a macro in the table", "uint16_t w[] = {\n\tSEG_A | SEG_B };", Layout(efWordArray),
            false, 2, 2,
            "'SEG_A' is not defined: give the header that defines it with --include, or its "
            "folder with -I" },
        { "nested braces", "uint8_t w[][1][2] = { { { 1, 2 } } };",
            Layout(efByteArray, true, 0, "w"), false, 1, 25, "Unexpected '{' in array 'w'" },
        { "a comma missing", "uint16_t w[] = { 1\n 2 };", Layout(efWordArray), false, 2, 2,
            "A ',' is missing before '2'" },
        { "two commas", "uint16_t w[] = { 1,, 2 };", Layout(efWordArray), false, 1, 20,
            "A number is missing before ','" },
        { "a leading comma in a list", "1, , 1", Layout(efWordArray), false, 1, 4,
            "Unexpected ',' in a list of numbers" },
        { "an #error in the table's branch taken",
            "uint16_t w[] = {\n#if 1\n#error no font\n#endif\n};", Layout(efWordArray), false, 3, 1,
            "#error no font" },
        { "a word in a plain list", "1, 2,\n  x3", Layout(efWordArray), false, 2, 3,
            "Unexpected 'x3' in a list of numbers" },
        { "a bad hex digit", "uint16_t w[] = { 0x12G4 };", Layout(efWordArray), true, 1, 18,
            "'0x12G4' is not an integer constant" },
        { "an octal 9", "uint16_t w[] = { 0129 };", Layout(efWordArray), true, 1, 18,
            "'0129' is not an integer constant" },
        { "a binary 2", "uint16_t w[] = { 0b102 };", Layout(efWordArray), true, 1, 18,
            "'0b102' is not an integer constant" },
        { "a bare 0x", "uint16_t w[] = { 0x };", Layout(efWordArray), true, 1, 18,
            "'0x' is not an integer constant" },
        { "a float", "uint16_t w[] = { 1.5f };", Layout(efWordArray), true, 1, 18,
            "'1.5f' is not an integer constant" },
        { "a wrong suffix", "uint16_t w[] = { 1lul };", Layout(efWordArray), true, 1, 18,
            "'1lul' is not an integer constant" },
        { "a trailing separator", "uint16_t w[] = { 0x1'};", Layout(efWordArray), true, 1, 21,
            "''};' is not a character constant of one byte" },
        { "two characters", decl + " 'ab', 0, 0 };", Layout(efByteArrayWithCode), true, 1, 29,
            "''ab'' is not a character constant of one byte" },
        { "an escape too large", decl + " '\\x141', 0, 0 };", Layout(efByteArrayWithCode), true, 1,
            29, "''\\x141'' is not a character constant of one byte" },
        { "a bad number in a plain list", "1 2 0xZ", Layout(efWordArray), true, 1, 5,
            "'0xZ' is not an integer constant" },
        { "a plain list too large", "1 0x10000", Layout(efWordArray), false, 1, 3,
            "'0x10000' is too large for 16 bits, which hold up to 0xFFFF" },
        { "OR-ed constants too large", decl + "\n  0x41, 0x100|1, 0 };",
            Layout(efByteArrayWithCode), false, 2, 9,
            "'0x100|1' is too large for a byte, which holds up to 0xFF" },
        { "OR-ed names too large, at the first name's use",
            "#define A 0x100\n#define B 1\n" + decl + "\n 0x41, A | B, 0 };",
            Layout(efByteArrayWithCode), false, 4, 8,
            "'0x100 | 1' is too large for a byte, which holds up to 0xFF" },
        { "an expression too large", decl + " 0x41, (0x80 << 1), 0 };", Layout(efByteArrayWithCode),
            false, 1, 35, "'(0x80 << 1)' is too large for a byte, which holds up to 0xFF" },
        { "a constant past 32 bits in an OR", decl + " 0x41, 1 | 0x100000000, 0 };",
            Layout(efByteArrayWithCode), true, 1, 39,
            "'0x100000000' is too large: constants here go up to 0xFFFFFFFF" },
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Runs with the default pieces of 3 characters, so lines and columns also have to be
            // counted correctly across piece borders.
            Import(c.text, c.settings);
            // Reached only if the import returned normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const VexilError& error) {
            // Both casts are checked, so an error of neither class, or of the wrong one, fails the
            // case even when its text is right.
            EXPECT_EQ(dynamic_cast<const ConversionError*>(&error) != nullptr, c.conversion);
            EXPECT_EQ(dynamic_cast<const FormatError*>(&error) != nullptr, !c.conversion);
            // The message is compared whole and holds no place; line and column travel as separate
            // members of the error.
            EXPECT_EQ(std::string(error.what()), c.message);
            EXPECT_EQ(error.line, c.line);
            EXPECT_EQ(error.column, c.column);
        }
    }
}

TEST(CTableImport, AMissingFileIsAnIoError)
{
    TempDir dir;
    // Calls the overload that takes a path instead of a source, so the failure comes from the file
    // and not from the text of a table.
    ExpectMissingFileError(
        dir / "none.c", [&] { ImportCTable(dir / "none.c", CTableSettings {}); });
}

TEST(CTableImport, ReadsAFileAndStopsAfterItsTables)
{
    TempDir dir;
    // What follows the table is never read: here it would be an error.
    WriteBytes(dir / "font.h",
        "const uint16_t font[] = { 0x0477 };\n/* unterminated comment after the table");
    // The character 'A' serves as the first code, 0x41, so the single word of the table must come
    // back under that code. An import that read on to the end would throw, as the case
    // "unterminated comment" above shows.
    const CTableImport result
        = ImportCTable(dir / "font.h", Layout(efWordArray, true, 'A', "font"));
    EXPECT_EQ(result.charset.entries(), (std::vector<TCharEntry> { { 'A', 0x0477 } }));
}

TEST(CTableImport, BitsOfNoSegmentAreDroppedAndNoted)
{
    // With 0x2C as first code, the four words get the codes 0x2C to 0x2F, which the notes below
    // quote next to the entry index.
    CTableSettings settings = Layout(efWordArray, true, 0x2C);
    // An assignment is indexed by segment and gives the bit that drives it on the board. Import
    // goes the other way, from the board's bit to the segment's own bit in the charset.
    settings.assignment = Backpack;
    // ',' '-' '.' and a word with bit 15: the decimal point and bit 15 light
    // no segment; g and m sit on bits 6 and 7 of the board, n on bit 13.
    const CTableImport result
        = Import("const uint16_t t[] = { 0x6000, 0x00C0, 0x4000, 0xC001 };", settings);
    // Traced for 0x6000: bit 13 belongs to segment 11, giving 0x0800, and bit 14 belongs to none.
    // For 0x00C0, bit 6 is segment 6 and bit 7 is segment 10, giving 0x0040 + 0x0400 = 0x0440. A
    // word left with no segment at all, like 0x4000, still yields an entry with data 0, so later
    // codes do not shift.
    EXPECT_EQ(result.charset.entries(),
        (std::vector<TCharEntry> { { 0x2C, 0x0800 }, { 0x2D, 0x0440 }, { 0x2E, 0 }, { 0x2F, 1 } }));
    // Entry 1 loses nothing and gets no note. An entry losing two bits gets one note naming both,
    // in the plural.
    EXPECT_EQ(result.notes,
        (std::vector<std::string> { "Entry 0 (code 0x2C): bit 14 lights no segment and was dropped",
            "Entry 2 (code 0x2E): bit 14 lights no segment and was dropped",
            "Entry 3 (code 0x2F): bits 14 and 15 light no segment and were dropped" }));
}

// A board's point and comma come back as bits 14 and 15; the bit of a mark
// that shares a segment's lights both, as segments sharing one do.
TEST(CTableImport, TheMarksOfTheAssignmentComeBackAsBitsFourteenAndFifteen)
{
    // Codes run from 0x2E to 0x30 over the three words.
    CTableSettings settings = Layout(efWordArray, true, 0x2E);
    // Backpack is a constant shared by several tests, so the marks are set on a copy.
    Assignment board = Backpack;
    // The board's bit 14 gets an owner here, so the word 0x4000, whose bit was dropped in the test
    // before, now survives.
    board.point = 14;
    board.comma = 3; // d's bit
    settings.assignment = board;
    const CTableImport result
        = Import("const uint16_t t[] = { 0x4000, 0x0008, 0xC001 };", settings);
    // In the charset the point is bit 14 and the comma bit 15, whatever bits the board uses for
    // them. Bit 3 of 0x0008 therefore gives d's 0x0008 and the comma's 0x8000 together, 0x8008. In
    // 0xC001 the board's bit 15 has no owner, as the comma sits on bit 3, so 0x4001 remains.
    EXPECT_EQ(result.charset.entries(),
        (std::vector<TCharEntry> { { 0x2E, 0x4000 }, { 0x2F, 0x8008 }, { 0x30, 0x4001 } }));
    // The note on a shared bit concerns the whole table and comes once, ahead of the notes on
    // single entries.
    EXPECT_EQ(result.notes,
        (std::vector<std::string> { "Segments d and comma share bit 3: both light where it is set",
            "Entry 2 (code 0x30): bit 15 lights no segment and was dropped" }));
}

TEST(CTableImport, SegmentsSharingABitBothLight)
{
    CTableSettings settings = Layout(efByteArrayWithCode);
    Assignment shared = DefaultAssignment;
    // Moving two segments onto g's bit also frees the bits 10 and 13 they held, so a table bit
    // there no longer lights anything.
    shared[10] = 6; // m on g's bit; bit 10 is nobody's
    shared[13] = 6; // and r
    settings.assignment = shared;
    const CTableImport result
        = Import("const char t[] = { '-', 0x00, 0x40, 'x', 0x04, 0x00 };", settings);
    // The pair 0x00, 0x40 is the word 0x0040. Its bit 6 lights g, m and r, segments 6, 10 and 13,
    // so the data is 0x0040 + 0x0400 + 0x2000 = 0x2440. The word 0x0400 for 'x' has only the
    // ownerless bit 10 and ends as 0.
    EXPECT_EQ(result.charset.entries(), (std::vector<TCharEntry> { { '-', 0x2440 }, { 'x', 0 } }));
    EXPECT_EQ(result.notes,
        (std::vector<std::string> { "Segments g, m and r share bit 6: all light where it is set",
            "Entry 1 (code 0x78): bit 10 lights no segment and was dropped" }));
}

TEST(CTableImport, ManyEntriesLosingBitsAreSummedUpPerBit)
{
    std::string list;
    // Entry 7 alone has bits 14 and 15 both set. It must count towards both summaries, so bit 14
    // is reported for all 200 entries and not for 199.
    for (int i = 0; i < 200; ++i)
        list += i == 7 ? "0xC000 " : "0x4001 ";
    const CTableImport result = Import(list, Layout(efWordArray, true, 0), 4096);
    // Summing up the notes must not cost entries: all 200 stay, under the codes 0x00 to 0xC7.
    ASSERT_EQ(result.charset.size(), 200u);
    EXPECT_EQ(result.notes,
        (std::vector<std::string> { "Bit 14 lights no segment and was dropped from 200 entries, "
                                    "the first entry 0 (code 0x00)",
            "Bit 15 lights no segment and was dropped from 1 entry, the first entry 7 (code "
            "0x07)" }));
}

// Up to 20 entries that lose bits are noted one by one; from 21 on, per bit.
TEST(CTableImport, EntriesLosingBitsAreNotedOneByOneUpToTwenty)
{
    struct Case {
        // These come first in the list, so the last of them has the index losing - 1: with 20 it
        // is entry 19, code 0x13.
        int losing; // entries with bit 14 set
        int clean; // entries that lose nothing, after them
        std::size_t notes;
        std::string last;
    };
    // The second row sits on the limit and adds five clean entries, 25 in all, to show that only
    // entries losing bits count towards it. The third is one past the limit, and its 21 notes
    // collapse into a single one for bit 14.
    const Case cases[] = {
        { 1, 0, 1, "Entry 0 (code 0x00): bit 14 lights no segment and was dropped" },
        { 20, 5, 20, "Entry 19 (code 0x13): bit 14 lights no segment and was dropped" },
        { 21, 0, 1,
            "Bit 14 lights no segment and was dropped from 21 entries, the first entry 0 (code "
            "0x00)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.losing);
        std::string list;
        for (int i = 0; i < c.losing; ++i)
            list += "0x4001, ";
        for (int i = 0; i < c.clean; ++i)
            list += "0x0001, ";
        const CTableImport result = Import(list, Layout(efWordArray), 4096);
        // A fatal check, because back() on an empty vector is undefined behaviour. Only the last
        // note is compared in full; for the others the count has to do.
        ASSERT_EQ(result.notes.size(), c.notes);
        EXPECT_EQ(result.notes.back(), c.last);
    }
}

// Numbers of the tables of a C text as the writer writes them: the hex
// numbers before each line's comment, between "{" and "};".
std::vector<unsigned long> WrittenNumbers(const std::string& text)
{
    // Numbers of several tables go into one list in the order of the text, so for the
    // code-and-data layout all codes stand before all data words.
    std::vector<unsigned long> numbers;
    // Static, so the pattern is compiled once for the many calls of the round trip. It matches
    // upper-case digits only.
    static const std::regex Number("0x[0-9A-F]+");
    bool inTable = false;
    std::size_t start = 0;
    // Lines count only when they end in CR LF; anything after the last pair is not looked at.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = text.substr(start, end - start);
        // The brace has to be alone on its line to open a table. Hex numbers elsewhere, in
        // preceding code or declarations, thus stay out of the result.
        if (line == "{" || line == "};") {
            inTable = line == "{";
            continue;
        }
        if (!inTable)
            continue;
        // The comment behind the numbers may hold hex digits of its own and has to go before the
        // search. Without a comment, find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find("//"));
        // The iterator keeps pointers into the line and to the pattern, so both have to outlive
        // the loop; a temporary string here would dangle.
        for (auto it = std::sregex_iterator(line.begin(), line.end(), Number);
             it != std::sregex_iterator(); ++it)
            numbers.push_back(std::stoul(it->str(), nullptr, 16));
    }
    return numbers;
}

// Everything the export and the import of one case must agree on. The first code is needed for
// reading only, as the writer gets the codes with the charset.
struct RoundTripCase {
    TExportFormat format;
    bool highFirst;
    std::uint32_t firstCode;
    Assignment assignment;
    Charset charset;
};

// A charset the layout can carry: without codes in the table, codes count up
// from the first one.
RoundTripCase RandomCase(std::mt19937& random)
{
    RoundTripCase c;
    // Takes the values 0 to 3 as layouts. A further layout is drawn only if this number grows with
    // it.
    c.format = static_cast<TExportFormat>(random() % 4);
    c.highFirst = random() % 2 == 0;
    // Shuffling all 16 bits and taking the first SegmentCount gives each segment a bit of its own,
    // with some bits left unused. Drawing bits independently could put two segments on one bit,
    // and then both would come back lit where only one was set.
    std::array<std::uint8_t, 16> bits;
    std::iota(bits.begin(), bits.end(), 0);
    std::shuffle(bits.begin(), bits.end(), random);
    std::copy_n(bits.begin(), SegmentCount, c.assignment.begin());
    const bool codes = c.format == efByteArrayWithCode || c.format == efCodeAndDataArrays;
    // From 0 to 39 entries, so empty charsets are among the cases.
    const std::size_t count = random() % 40;
    // Keeps the last code within a byte: with 39 entries the first code is at most 217, and 217 +
    // 38 = 255. One more would make the importer refuse the table.
    c.firstCode = codes ? 0 : static_cast<std::uint32_t>(random() % (257 - count));
    for (std::size_t i = 0; i < count; ++i) {
        // For layouts with codes in the table the codes are random and may repeat, which the
        // import has to keep as separate entries. Otherwise they must count up without gaps,
        // because the reader can only rebuild them that way.
        const auto code = static_cast<std::uint8_t>(codes ? random() : c.firstCode + i);
        c.charset.append({ code, static_cast<std::uint16_t>(random()) });
    }
    return c;
}

TEST(CTableImport, WhatTheWriterWroteReadsBackAsTheSameCharset)
{
    // A fixed seed, so that a failing case number can be met again by running the test once more.
    std::mt19937 random(20260314);
    for (int n = 0; n < 600; ++n) {
        const RoundTripCase c = RandomCase(random);
        SCOPED_TRACE(testing::Message()
            << "case " << n << ", layout " << c.format << ", high first " << c.highFirst << ", "
            << c.charset.size() << " entries");
        // Layout, byte order and assignment have to be the same in these settings and in those for
        // reading below; the text itself does not tell them.
        CSourceSettings write;
        write.format = c.format;
        write.highByteFirst = c.highFirst;
        write.arrayName = "font";
        write.assignment = c.assignment;
        // Puts a preprocessor line ahead of the table, which the reader has to get past.
        write.precedingCode = "#include <stdint.h>";
        write.dateLine = "1 Jan 2026";
        const std::string text = WriteCSource(c.charset, write);

        // Odd cases ask for the array by name, even ones leave the name empty, so both ways of
        // finding the table are used. For the code-and-data layout the name is the common stem of
        // the two arrays.
        CTableSettings read = Layout(c.format, c.highFirst, c.firstCode, n % 2 ? "font" : "");
        read.assignment = c.assignment;
        // Pieces of 1 to 64 characters. This draw moves the generator on, so adding or removing
        // one here changes all the cases that follow.
        const CTableImport result = Import(text, read, 1 + random() % 64);
        // Fatal, since the loop below indexes both charsets by the same count.
        ASSERT_EQ(result.charset.size(), c.charset.size());
        for (std::size_t i = 0; i < c.charset.size(); ++i) {
            ASSERT_EQ(result.charset[i].Code, c.charset[i].Code) << "entry " << i;
            // The random data also has bits that are no segment's. Only the segment bits are
            // expected to survive the trip, so the original is masked before comparing.
            ASSERT_EQ(result.charset[i].Data, c.charset[i].Data & AllSegments) << "entry " << i;
        }
        // The two sides are equal in just two situations: entries and no note, or no entries and
        // at least one note. Written tables set only bits that a segment owns, so nothing can be
        // reported as dropped.
        EXPECT_EQ(result.notes.empty(), !c.charset.empty()) << "a note on an empty table";

        // And back out: the same numbers as the first export.
        EXPECT_EQ(WrittenNumbers(WriteCSource(result.charset, write)), WrittenNumbers(text));
    }
}

TEST(CTableImport, AHandWrittenTableExportsAgainAsTheSameNumbers)
{
    struct Case {
        TExportFormat format;
        bool highFirst;
        std::string table;
        // The values expected in the second text, in table order. The spelling is free to change:
        // octal 060 is expected as 0x30, decimal 247 as 0xF7 and 'A' as 0x41.
        std::vector<unsigned long> numbers;
    };
    // Only bits that segments of the board take.
    const Case cases[] = {
        { efWordArray, true,
            "static const uint16_t alphafonttable[] PROGMEM = {\n"
            "    0b0000000000000001, 0x0002u, 4, 010, 0x10, 0x20, 0x40,\n"
            "    0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000,\n"
            "    0x3FFF, 0x12C9, 0x00F7, 0x2D00, 0,\n"
            "};\n",
            { 1, 2, 4, 8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000,
                0x3FFF, 0x12C9, 0x00F7, 0x2D00, 0 } },
        { efByteArray, false, "const unsigned char t[] = { 0x01, 0x00, 0xFF, 0x3F, 0xC9, 0x12 };",
            { 1, 0, 0xFF, 0x3F, 0xC9, 0x12 } },
        { efByteArrayWithCode, true, "const unsigned char t[] = { 'A', 0x12, 0xC9, 060, 0, 247 };",
            { 0x41, 0x12, 0xC9, 0x30, 0x00, 0xF7 } },
        { efCodeAndDataArrays, false,
            "const unsigned char t_code[] = { 'A', 1 };\nconst unsigned int t_data[] = { 0xC912, "
            "0x3F00 };",
            { 0x41, 1, 0xC912, 0x3F00 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The first code 0x20 applies to the tables without codes; the 19 words of the first one
        // take 0x20 to 0x32.
        CTableSettings read = Layout(c.format, c.highFirst, 0x20);
        read.assignment = Backpack;
        const CTableImport result = Import(c.table, read);
        // With every bit from 0 to 13 owned by a segment and none above them set, a note would
        // mean that a bit was lost or misplaced.
        EXPECT_EQ(result.notes, std::vector<std::string> {});
        CSourceSettings write;
        write.format = c.format;
        write.highByteFirst = c.highFirst;
        // The same assignment has to undo the mapping of the import. Bit 7 of the word 0x80, for
        // instance, becomes segment 10, 0x0400 in the charset, and goes back to 0x80. As the
        // charset's words differ from the table's here, a mapping left out on one side would show.
        write.assignment = Backpack;
        EXPECT_EQ(WrittenNumbers(WriteCSource(result.charset, write)), c.numbers);
    }
}

} // namespace
