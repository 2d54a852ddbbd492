// Tables as driver libraries write them: segments by name from the file or a
// header, constant expressions and casts, rows, structs and designators; and
// what the import refuses to guess: a table in a branch the compiler may skip,
// several tables, none at all.

#include "../../PieceSource.h"
#include "Errors.h"
#include "TestFiles.h"
#include "cimport/CTableImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// Feeds small C sources to ImportCTable and checks the character entries, the notes or the exact
// error that come back. Layout builds the settings for a table format and Import wraps a text in a
// PieceSource, so most cases need no files; the header test writes real ones to a temporary
// folder. Two tables of cases drive the bulk of it, one for sources that must be read without a
// note and one for sources that must be refused at a given line and column. The last test covers
// the border between an empty table, which is noted, and no table at all, which is an error.
CTableSettings Layout(TExportFormat format, std::string name = {}, std::uint32_t firstCode = 0)
{
    CTableSettings settings;
    settings.format = format;
    // One request for an array. An empty name leaves the choice to the import, which then has to
    // find a single array that fits the format. firstCode is the code of entry 0 in formats whose
    // tables hold no codes.
    settings.arrays = { { std::move(name), firstCode } };
    return settings;
}

// piece goes to the PieceSource. The tests pass 1, 2, 3 and 4096, so a result must not depend on
// how the text is cut up while it is read.
CTableImport Import(const std::string& text, const CTableSettings& settings, std::size_t piece)
{
    PieceSource source(text, piece);
    return ImportCTable(source, settings);
}

using Entries = std::vector<TCharEntry>;

// A source that must import without error or note. entries lists pairs of code and segment word in
// the order the charset must hold them.
struct FormCase {
    const char* name;
    std::string text;
    CTableSettings settings;
    Entries entries;
};

// The opening is 26 characters long, so the first value appended to it stands at column 27. The
// columns expected by the error cases rely on this; changing the text shifts them.
const std::string Words = "const uint16_t font[] = { ";

} // namespace

// Covers where values come from (macros, constants, enum members, casts), how entries are laid out
// (words, byte pairs, rows, structs, designators) and which array is picked. Cases that give no
// name also check that arrays of other shapes or types are passed over.
TEST(CTableForms, EachFormGivesItsCharset)
{
    // Macros are replaced as text, so SEG_AB * 2 is 1 | (1 << 1) * 2 = 1 | 4 = 5, not 6. A
    // constant takes its declared type: LOW, a uint8_t of -1, is 0xFF. Designators count array
    // elements: in a flat byte table [2] is byte 2, hence entry 1, and with the first code 0x40 it
    // gets 0x41. For rows of pairs [0x11] is the row itself, 0x30 + 0x11 = 0x41. Entries come out
    // in index order, so '0' precedes 'A' even when written after it.
    const FormCase cases[] = {
        { "#define names OR-ed, a macro replaced as text",
            "#define SEG_A 0x0001\n#define SEG_B (1 << 1)\n#define SEG_AB SEG_A | SEG_B\n" + Words
                + "SEG_A | SEG_B, SEG_AB, SEG_AB * 2 };",
            Layout(efWordArray), { { 0, 3 }, { 1, 3 }, { 2, 5 } } },
        { "const, constexpr and static const, each of its type, in a namespace too",
            "const uint16_t SEG14_A = (1<<0);\nstatic const uint16_t SEG14_B = (1<<1);\n"
            "constexpr uint8_t LOW PROGMEM = -1;\nnamespace seg { constexpr auto C = 1u << 2; "
            "}\n"
                + Words + "SEG14_A | SEG14_B, LOW, seg::C, C };",
            Layout(efWordArray), { { 0, 3 }, { 1, 0xFF }, { 2, 4 }, { 3, 4 } } },
        { "enum and enum class members, counted on as C counts",
            "enum { SEG_A = 1, SEG_B, SEG_C = SEG_B * 2, SEG_D };\n"
            "enum class Seg : uint16_t { DP = 0x2000, G };\n"
                + Words + "SEG_A, SEG_B, SEG_C, SEG_D, static_cast<uint16_t>(Seg::G) };",
            Layout(efWordArray), { { 0, 1 }, { 1, 2 }, { 2, 4 }, { 3, 5 }, { 4, 0x2001 } } },
        { "casts, precedence and the arithmetic of int and unsigned",
            Words
                + "(uint16_t)0x1234, ~0x4000 & 0x3FFF, (1<<3) | (1<<9), (unsigned int)-1 >> 20,\n"
                  "-16 >> 2 & 0xFF, 7 / 2 + 7 % 4 * 16, (uint8_t)0x1FF, uint16_t(0x12) + 1,\n"
                  "1 + 2 * 3 - 4, !0 + !5, 0x8000u >> 4, (std::uint16_t)~0u >> 4, -7 / 2 & 0xF };",
            Layout(efWordArray),
            { { 0, 0x1234 }, { 1, 0x3FFF }, { 2, 0x208 }, { 3, 0xFFF }, { 4, 0xFC }, { 5, 51 },
                { 6, 0xFF }, { 7, 0x13 }, { 8, 3 }, { 9, 1 }, { 10, 0x800 }, { 11, 0xFFF },
                { 12, 0xD } } },
        { "Arduino's binary constants and character constants",
            Words + "B1, B01110111, B11111111 << 6, 'A' };", Layout(efWordArray),
            { { 0, 1 }, { 1, 0x77 }, { 2, 0x3FC0 }, { 3, 0x41 } } },
        { "values wrap to an element type as wide as the column",
            Words + "-1 & 0x3FFF, (uint16_t)-1 >> 2, 0u - 1 >> 18 };\n", Layout(efWordArray),
            { { 0, 0x3FFF }, { 1, 0x3FFF }, { 2, 0x3FFF } } },
        { "a char table holds 0x80 and -1 as bytes",
            "const char t[] = { 'A', 0x00, 0x80, 'B', 0x3F, -1 };", Layout(efByteArrayWithCode),
            { { 'A', 0x0080 }, { 'B', 0x3FFF } } },
        { "byte pairs as a 2-D array",
            "const uint8_t font[][2] = { { 0x04, 0x77 }, { 0, 0x3F }, };",
            Layout(efByteArray, {}, 0x30), { { 0x30, 0x0477 }, { 0x31, 0x003F } } },
        { "code and word rows in the byte-code layout",
            "const uint16_t font[][2] = {\n  { 'A', 0x0477 },\n  { 'B', 0x128F }\n};",
            Layout(efByteArrayWithCode), { { 'A', 0x0477 }, { 'B', 0x128F } } },
        { "structs of code, high and low",
            "struct glyph { char c; uint8_t hi, lo; };\n"
            "const struct glyph font[] = { { 'A', 0x04, 0x77 }, { 'B', 0x12, 0x8F } };",
            Layout(efByteArrayWithCode), { { 'A', 0x0477 }, { 'B', 0x128F } } },
        { "structs of a typedef as the code-and-data layout's one array",
            "typedef struct { char c; uint16_t w; } glyph_t;\n"
            "const glyph_t font[] = { { 'A', 0x0477 }, { '0', 0x003F } };",
            Layout(efCodeAndDataArrays), { { 'A', 0x0477 }, { '0', 0x003F } } },
        { "code and word rows as the code-and-data layout's one array",
            "const uint16_t font[][2] = { { 'A', 0x0477 } };", Layout(efCodeAndDataArrays),
            { { 'A', 0x0477 } } },
        { "designated words: the index is the code, gaps are no entries, in the index's order",
            "const uint16_t font[128] = { ['A'] = 0x0477, 0x128F, ['0'] = 0x3F };",
            Layout(efWordArray), { { '0', 0x3F }, { 'A', 0x0477 }, { 'B', 0x128F } } },
        { "designated rows of byte pairs, from the first code on",
            "const uint8_t font[][2] = { [0x11] = { 0x04, 0x77 }, [0] = { 0x00, 0x3F } };",
            Layout(efByteArray, {}, 0x30), { { 0x30, 0x3F }, { 0x41, 0x0477 } } },
        { "a designator of a flat byte table counts bytes",
            "const uint8_t f[] = { [2] = 0x04, 0x77 };", Layout(efByteArray, {}, 0x40),
            { { 0x41, 0x0477 } } },
        { "a sized array reads its initializers only", "const uint16_t f[96] = { 1, 2 };",
            Layout(efWordArray), { { 0, 1 }, { 1, 2 } } },
        { "an include guard is no branch",
            "#ifndef FONT_H\n#define FONT_H\n#ifndef SEG_A\n#define SEG_A 1\n#endif\n" + Words
                + "SEG_A };\n#endif\n",
            Layout(efWordArray), { { 0, 1 } } },
        { "#if !defined guards as well",
            "#if !defined(FONT_H)\n#define FONT_H\n" + Words + "1 };\n#endif\n",
            Layout(efWordArray), { { 0, 1 } } },
        { "the name picks the array outside the branch",
            "#if 0\nconst uint16_t f[] = { 1 };\n#endif\nconst uint16_t g[] = { 2 };",
            Layout(efWordArray, "g"), { { 0, 2 } } },
        { "the one array that fits the layout among others",
            "const char *names[] = { \"a\" };\nconst float k[] = { 1.5 };\n"
            "const uint8_t m[2][2][2] = { 0 };\nconst uint16_t f[] = { 1 };",
            Layout(efWordArray), { { 0, 1 } } },
        { "a chain of constants, each used thrice by the next, reads at once",
            [] {
                std::string text = "const int C0 = 1;\n";
                // Each constant is the one before it, added once and subtracted once, so C40 is
                // still 1. Evaluating every use afresh would take 3 to the power of 40 steps,
                // about 1.2e19; the case ends in reasonable time only if a constant's value is
                // kept once it is known.
                for (int i = 1; i <= 40; ++i) {
                    const std::string before = "C" + std::to_string(i - 1);
                    text += "const int C" + std::to_string(i) + " = " + before + " + " + before
                        + " - " + before + ";\n";
                }
                return text + Words + "C40 };";
            }(),
            Layout(efWordArray), { { 0, 1 } } },
        { "#undef forgets a name, a later #define counts",
            "#define SEG_A 4\n#undef SEG_A\n#define SEG_A 1\n" + Words + "SEG_A };",
            Layout(efWordArray), { { 0, 1 } } },
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Size 1 puts a boundary between any two characters, inside names, numbers and comments
        // too; 4096 is larger than the short sources, which then arrive in one go.
        for (const std::size_t piece : { std::size_t { 1 }, std::size_t { 4096 } }) {
            try {
                const CTableImport result = Import(c.text, c.settings, piece);
                EXPECT_EQ(result.charset.entries(), c.entries);
                // Include guards, '#if 0' and definitions under #ifndef must not produce a note
                // about the branch a table was read from.
                EXPECT_EQ(result.notes, std::vector<std::string> {});
            } catch (const VexilError& error) {
                // Reports the position and goes on with the next case, so one broken form does not
                // hide the others.
                ADD_FAILURE() << error.line << ":" << error.column << ": " << error.what();
            }
        }
    }
}

TEST(CTableForms, NamesComeFromTheHeadersInTheirOrder)
{
    TempDir dir;
    // The header is full of things a table does not need: a class, a template, a function-like
    // macro and an #include of board.h, which is not written here. The import has to get past them
    // and still collect SEG_A, SEG14_B and DP.
    WriteBytes(dir / "segments.h",
        "#pragma once\n#include \"board.h\"\nclass Display { public: void show(int c) { } };\n"
        "template <class T> T twice(T x) { return x + x; }\n"
        "#define SEG_A 0x0001\nstatic const uint16_t SEG14_B = (1 << 1);\n"
        "enum Dp { DP = 0x2000 };\n#define SEG(n) (1 << (n))\n");
    // SEG_AB is built from a macro and a constant of the other header, so names must be shared
    // between the headers. It gives 1 | (1 << 1) = 3, and SEG_A | DP gives 0x2001.
    WriteBytes(dir / "more.h", "#define SEG_AB (SEG_A | SEG14_B)\n");
    WriteBytes(dir / "font.c", "#include \"segments.h\"\n" + Words + "SEG_AB, SEG_A | DP };\n");
    CTableSettings settings = Layout(efWordArray);
    // segments.h is both listed here and included by font.c itself; its definitions must not clash
    // with themselves.
    settings.includes = { dir / "segments.h", dir / "more.h" };
    const CTableImport result = ImportCTable(dir / "font.c", settings);
    EXPECT_EQ(result.charset.entries(), (Entries { { 0, 3 }, { 1, 0x2001 } }));

    // An error in a header names the header.
    WriteBytes(dir / "bad.h", "#define X 1\n/* never closed\n");
    // Added after the two good headers, so those are still in the list when this one fails.
    settings.includes.push_back(dir / "bad.h");
    try {
        ImportCTable(dir / "font.c", settings);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
        // LocatedMessage is given font.c, yet the result must start with the header's path: the
        // file recorded in the error takes precedence. Position 2:1 is where the comment opens,
        // not the end of the file where its lack of an end shows.
        EXPECT_EQ(LocatedMessage("font.c", error),
            DisplayPath(dir / "bad.h") + ":2:1: Unterminated comment");
    }
    // Replaces the whole list, so the missing header is the one thing that can fail.
    settings.includes = { dir / "none.h" };
    ExpectMissingFileError(dir / "none.h", [&] { ImportCTable(dir / "font.c", settings); });
}

namespace {

// A source that must be refused. line and column count from 1, and 0 in both means that the error
// concerns the file as a whole, such as several tables to choose from.
struct ErrorCase {
    const char* name;
    std::string text;
    CTableSettings settings;
    std::size_t line;
    std::size_t column;
    std::string message;
    // True when the error must be a ConversionError, which the cases expect for a bad or too large
    // number; otherwise it must be a FormatError.
    bool conversion = false;
};

} // namespace

TEST(CTableForms, ErrorsPointAtTheirToken)
{
    const std::string missing
        = " is not defined: give the header that defines it with --include, or its folder with -I";
    const std::string words = "16 bits hold 0 to 0xFFFF";
    // A name missing inside a macro is reported at the macro's use, the place in the table: SEG_AB
    // stands at 27 + 3 = 30 after '1, '. The message still names SEG_B's neighbour SEG_A, the
    // first name that fails. A repeated index or one past the last code is reported at the value,
    // not at its bracket: '[0x100] = 1' starts at 27 and its value is at 37. An index that cannot
    // be used in the layout is reported at the index itself.
    const ErrorCase cases[] = {
        { "a name never defined", "#include \"seg.h\"\n" + Words + "SEG_A };", Layout(efWordArray),
            2, 27, "'SEG_A'" + missing },
        { "a name missing inside a macro, at the macro's use",
            "#define SEG_AB (SEG_A | SEG_B)\n" + Words + "1, SEG_AB };", Layout(efWordArray), 2, 30,
            "'SEG_A'" + missing },
        { "a function-like macro without its arguments",
            "#define SEG(x) (1 << (x))\n" + Words + "SEG };", Layout(efWordArray), 2, 27,
            "'SEG'" + missing },
        { "a macro in terms of itself", "#define A (A + 1)\n" + Words + "A };", Layout(efWordArray),
            2, 27, "'A'" + missing },
        { "a name defined in a branch C skips",
            "#ifdef BIG\n#define SEG_A 1\n#endif\n" + Words + "SEG_A };", Layout(efWordArray), 4,
            27, "'SEG_A'" + missing },
        { "macros that double at each step",
            [] {
                std::string text = "#define A0 1\n";
                for (int i = 1; i <= 30; ++i)
                    text += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + "+A"
                        + std::to_string(i - 1) + "\n";
                return text + Words + "A30 };";
            }(),
            [] {
                CTableSettings settings = Layout(efWordArray);
                // The limit counts tokens from expansions over the whole read. It is set here so
                // that the case does not depend on the default and the message can state the
                // number.
                settings.limits.expansionTokens = 100'000;
                return settings;
            }(),
            32, 27, "Too many tokens from macro expansions: a read makes at most 100000" },
        { "division by zero, at its operator", Words + "1 / (2 - 2) };", Layout(efWordArray), 1, 29,
            "Division by zero" },
        { "remainder by zero", Words + "5 % 0 };", Layout(efWordArray), 1, 29, "Division by zero" },
        { "a signed overflow, at its operator", Words + "0x7FFFFFFF*0x7FFFFFFF };",
            Layout(efWordArray), 1, 37, "The multiplication overflows its type (int)" },
        { "a signed overflow through an enum member",
            "enum { BIG = 0x7FFFFFFF };\n" + Words + "BIG + 1 };", Layout(efWordArray), 2, 31,
            "The addition overflows its type (int)" },
        { "a shift past the type", Words + "1u << 32 };", Layout(efWordArray), 1, 30,
            "A shift by 32 is out of range for 32 bits" },
        { "a negative shift", Words + "1 >> -1 };", Layout(efWordArray), 1, 29,
            "A shift by -1 is out of range for 32 bits" },
        { "a value out of the element type", Words + "~0xC000 };", Layout(efWordArray), 1, 27,
            "'~0xC000' is negative (-49153), and " + words },
        { "a negative int in a word column", "const int f[] = { 2, -1 };", Layout(efWordArray), 1,
            22, "'-1' is negative (-1), and " + words },
        { "an operand missing", Words + "1 + };", Layout(efWordArray), 1, 31, "Unexpected '}'" },
        { "a parenthesis missing", Words + "(1 + 2 };", Layout(efWordArray), 1, 34,
            "A ')' is missing before '}'" },
        { "a bad number inside an expression", Words + "1 | 0x1G };", Layout(efWordArray), 1, 31,
            "'0x1G' is not an integer constant", true },
        { "a constant past 32 bits", Words + "0x100000000 >> 32 };", Layout(efWordArray), 1, 27,
            "'0x100000000' is too large: constants here go up to 0xFFFFFFFF", true },
        { "a comma missing between names",
            "#define SEG_A 1\n#define SEG_B 2\n" + Words + "SEG_A SEG_B };", Layout(efWordArray), 3,
            33, "A ',' is missing before '2'" },
        { "an #error in the branch C takes", "#ifndef F_CPU\n#error F_CPU\n#endif\n",
            Layout(efWordArray), 2, 1, "#error F_CPU" },
        { "several tables", "const uint16_t a[] = { 1 };\nconst int b[] = { 2 };",
            Layout(efWordArray), 0, 0,
            "The file holds several tables for the layout: 'a' and 'b'; choose one with --name" },
        { "many tables",
            [] {
                std::string text;
                // Thirteen tables are three more than the message lists: t0 to t9 are named and
                // the rest are counted.
                for (int i = 0; i < 13; ++i)
                    text += "int t" + std::to_string(i) + "[] = { 1 };\n";
                return text;
            }(),
            Layout(efWordArray), 0, 0,
            "The file holds several tables for the layout: 't0', 't1', 't2', 't3', 't4', 't5', "
            "'t6', 't7', 't8', 't9' and 3 more; choose one with --name" },
        { "a row of a size the layout does not take", "const uint8_t f[][3] = {\n  { 1, 2, 3 } };",
            Layout(efByteArray, "f"), 2, 3,
            "An entry of 3 values in braces does not fit this layout: its entries in braces hold "
            "two bytes" },
        { "entries in braces in the word layout", "struct g f[] = { { 1 } };",
            Layout(efWordArray, "f"), 1, 18,
            "An entry of 1 value in braces does not fit this layout: its entries are words "
            "without braces" },
        { "a designator where the table has codes", "const uint8_t f[] = { ['A'] = 1, 2, 3 };",
            Layout(efByteArrayWithCode), 1, 24,
            "A designator in a table that holds its own codes" },
        { "a designator inside an entry", "const uint8_t f[] = { [1] = 4, 0x77 };",
            Layout(efByteArray), 1, 24, "The index '1' falls inside an entry of 2 values" },
        { "an index given twice", Words + "['A'] = 1, ['A'] = 2 };", Layout(efWordArray), 1, 46,
            "The entry of index 65 is given twice" },
        { "an index past the last code", Words + "[0x100] = 1 };", Layout(efWordArray), 1, 37,
            "Entry 256 would get the code 0x100, past 0xFF" },
        { "a byte no C source holds", Words + "1, \x01 };", Layout(efWordArray), 1, 30,
            "The byte 0x01 is not C source" },
        { "a brace outside any declaration", "{ 1 }", Layout(efWordArray), 1, 1,
            "Unexpected '{' outside a declaration" },
        { "an empty array of another layout is no table", "const uint16_t f[][2] = { };",
            Layout(efWordArray), 0, 0,
            "No table found: no array of integers, nor a list of numbers, for the layout 'Word "
            "array without code'" },
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Size 2 cuts tokens apart, so the expected lines and columns also check that
            // positions are counted across the pieces.
            Import(c.text, c.settings, 2);
            ADD_FAILURE() << "no error";
        } catch (const VexilError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
            EXPECT_EQ(error.line, c.line);
            EXPECT_EQ(error.column, c.column);
            // The two checks together require exactly one of the two types. Catching the common
            // base VexilError first lets a wrong type show up as a failed comparison beside the
            // message and position.
            EXPECT_EQ(dynamic_cast<const ConversionError*>(&error) != nullptr, c.conversion);
            EXPECT_EQ(dynamic_cast<const FormatError*>(&error) != nullptr, !c.conversion);
        }
    }
}

TEST(CTableForms, AnEmptyTableIsNotedAndAnEmptyFileIsAnError)
{
    const CTableImport empty = Import("const uint16_t font[] = { };", Layout(efWordArray), 3);
    // An array was found, so the empty charset is a valid result and a note tells the user why
    // nothing came out.
    EXPECT_TRUE(empty.charset.empty());
    EXPECT_EQ(empty.notes, (std::vector<std::string> { "Array 'font' holds no entries" }));
    // This layout takes codes and data from two arrays, and when both are empty a single note
    // names the pair.
    const CTableImport pair
        = Import("const uint8_t f_code[] = { };\nconst uint16_t f_data[] = { };",
            Layout(efCodeAndDataArrays), 3);
    EXPECT_EQ(
        pair.notes, (std::vector<std::string> { "Arrays 'f_code' and 'f_data' hold no entries" }));
    // An empty text, comments alone and a lone #define: none of them holds an array, whatever the
    // layout.
    for (const char* text : { "", "// nothing\n/* here */\n", "#define X 1\n" }) {
        SCOPED_TRACE(text);
        try {
            Import(text, Layout(efWordArray), 3);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& error) {
            // rfind with position 0 can match at the start only, so this tests the prefix and
            // leaves the rest of the message free.
            EXPECT_EQ(std::string(error.what()).rfind("No table found: ", 0), 0u) << error.what();
        }
    }
}
