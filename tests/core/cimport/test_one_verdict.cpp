// One declaration, one verdict: however a table's element type is spelled and
// wherever its attributes stand, the dialog's list, the scanner that hands the
// type to the reader and the import itself see the same type.

#include "../../PieceSource.h"
#include "Errors.h"
#include "cimport/CArrayList.h"
#include "cimport/CTableImport.h"
#include "cimport/CTypes.h"
#include "cimport/DeclarationScanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// The element type the scanner hands on with the file's one array.
std::optional<IntegerType> ScannedType(const std::string& text)
{
    // Feeds the text through the preprocessor into the scanner and reads the type at the array's
    // opening brace. Each object is built from the ones above it, so the order of these
    // declarations cannot be changed.
    PieceSource source(text, 3);
    cimport::Preprocessor preprocessor(source, {}, {}, {});
    ReadPlaces places(preprocessor);
    DeclarationScanner scanner(preprocessor, places);
    std::optional<IntegerType> type;
    int arrays = 0;
    for (const cimport::Token* token = &scanner.next(); token->kind != cimport::TokenKind::End;
         token = &scanner.next()) {
        // The scanner must stop here only for an array's initializer. One of the texts opens with
        // a struct definition and is still expected to count one array, so the brace of a struct's
        // body must not reach this loop.
        if (token->is(cimport::Punct::LBrace)) {
            ++arrays;
            // Taken while the scanner stands at the opening brace, before the block is skipped.
            type = scanner.array().elementType;
            // Passes over the whole initializer. Without this the inner braces of a table such as
            // { { 0x12, 0x34 } } could be counted as further arrays.
            scanner.skipBlock();
        }
    }
    // An empty result can mean that no array was met or that its type is no known integer type.
    // The count tells the two apart: with one array found, an empty result speaks of the type.
    EXPECT_EQ(arrays, 1);
    return type;
}

// Gives the list's own view of the element type, which is coarser than the scanner's: it tells
// bytes from words but holds no width in bits.
ElementType ListedType(const std::string& text)
{
    PieceSource source(text, 5);
    const CArrayList list = ListCArrays(source);
    // EXPECT is used because an ASSERT can only stand in a function that returns void. The test
    // therefore runs on after a wrong count, and the next line has to guard against taking the
    // front of an empty list.
    EXPECT_EQ(list.arrays().size(), 1u);
    return list.arrays().empty() ? ElementType::Other : list.arrays().front().element;
}

// The entries imported in the layout, or -1 when it is refused.
int Imported(const std::string& text, TExportFormat format)
{
    // No array is named, so the import has to settle on the file's table by itself. A refusal for
    // any reason becomes -1, which no entry count can be; tests that care about the reason catch
    // the exception themselves.
    CTableSettings settings;
    settings.format = format;
    PieceSource source(text, 4);
    try {
        return static_cast<int>(ImportCTable(source, settings).charset.size());
    } catch (const VexilError&) {
        return -1;
    }
}

// Counts the names the list offers for the layout. With one array in the text, 1 here should go
// with a successful import and 0 with a result of -1 from Imported.
int Offered(const std::string& text, TExportFormat format)
{
    PieceSource source(text, 5);
    return static_cast<int>(ListCArrays(source).choiceCount(format));
}

// One way to write an element type, with the width it must be given. The typedef line is empty
// when the type needs none, and otherwise ends in a line break so that the table starts on a line
// of its own.
struct Spelling {
    const char* type; // as written; a typedef line before the table when it has one
    const char* typedefLine;
    // The scanner must report exactly this width. The test also derives from it which initializer
    // to write and which layout must accept the table.
    unsigned bits;
};

// Where the attributes stand: TYPE is the type, before, between and after.
const char* const Placements[] = {
    "static const TYPE font[] = ",
    "static const TYPE PROGMEM font[] = ",
    "static const PROGMEM TYPE font[] = ",
    "__attribute__((aligned(2))) const TYPE font[] = ",
    "const TYPE __attribute__((aligned(2))) font[] = ",
    "const TYPE font[] __attribute__((aligned(2), section(\".rodata\"))) = ",
    "alignas(2) const TYPE font[] = ",
    "[[gnu::aligned(2)]] const TYPE font[] = ",
    "const TYPE font[] [[gnu::aligned(2)]] = ",
    "__declspec(align(2)) const TYPE font[] = ",
    "const TYPE font[] ICACHE_RODATA_ATTR = ",
    "const __flash TYPE font[] = ",
    "__code const TYPE font[] = ",
    "extern constexpr volatile TYPE font[] = ",
};

// Puts the type in place of the word TYPE and the typedef line in front; the caller adds the
// initializer. For glyph_t and the second placement this gives the typedef line, then "static
// const glyph_t PROGMEM font[] = ". Every placement must contain TYPE, since replace throws when
// find returns npos.
std::string Declaration(const Spelling& spelling, const char* placement)
{
    std::string text = placement;
    text.replace(text.find("TYPE"), 4, spelling.type);
    return std::string(spelling.typedefLine) + text;
}

} // namespace

TEST(OneVerdict, EverySpellingGivesTheListAndTheReaderOneType)
{
    // The widths are fixed in the table and not taken from the compiler that builds the test: long
    // and size_t are to be 64 bits and unsigned 32 on every platform, so a file reads the same
    // wherever the program runs.
    const Spelling spellings[] = {
        { "uint8_t", "", 8 },
        { "std::uint8_t", "", 8 },
        { "unsigned char", "", 8 },
        { "signed char", "", 8 },
        { "char", "", 8 },
        { "uint8", "", 8 },
        { "u8", "", 8 },
        { "BYTE", "", 8 },
        { "UINT8", "", 8 },
        { "uint_least8_t", "", 8 },
        { "byte", "", 8 },
        { "glyph_t", "typedef uint8_t glyph_t;\n", 8 },
        { "uint16_t", "", 16 },
        { "std::uint16_t", "", 16 },
        { "unsigned short", "", 16 },
        { "short int", "", 16 },
        { "uint16", "", 16 },
        { "u16", "", 16 },
        { "WORD", "", 16 },
        { "UINT16", "", 16 },
        { "uint_fast16_t", "", 16 },
        { "unsigned", "", 32 },
        { "long", "", 64 },
        { "unsigned long long", "", 64 },
        { "DWORD", "", 32 },
        { "u32", "", 32 },
        { "size_t", "", 64 },
        { "seg_t", "typedef const unsigned short seg_t;\n", 16 },
    };
    for (const Spelling& spelling : spellings) {
        for (const char* placement : Placements) {
            // Only 8 bits counts as a byte type. Widths of 16, 32 and 64 are all words to the
            // list, and all go to the word layout.
            const bool bytes = spelling.bits == 8;
            // Two bytes, one entry of the byte array; three words of the word array.
            const std::string text
                = Declaration(spelling, placement) + (bytes ? "{ 0x12, 0x34 };" : "{ 1, 2, 3 };");
            SCOPED_TRACE(text);
            const std::optional<IntegerType> scanned = ScannedType(text);
            // Stops the test here when no type was found, because the next line reads through the
            // optional.
            ASSERT_TRUE(scanned.has_value());
            EXPECT_EQ(scanned->bits, spelling.bits);
            EXPECT_EQ(ListedType(text), bytes ? ElementType::Byte : ElementType::Word);
            // From here each layout is asked twice, once through the list and once through the
            // import. For uint8_t the byte layout gives 1 and 1, the word layout 0 and -1; for
            // uint16_t the byte layout gives 0 and -1, the word layout 1 and 3.
            EXPECT_EQ(Offered(text, efByteArray), bytes ? 1 : 0);
            EXPECT_EQ(Imported(text, efByteArray), bytes ? 1 : -1);
            EXPECT_EQ(Offered(text, efWordArray), bytes ? 0 : 1);
            EXPECT_EQ(Imported(text, efWordArray), bytes ? -1 : 3);
        }
    }
}

// Tables that an attribute or a spelling once let through, refused as their
// plain forms are.
TEST(OneVerdict, TheWrongImportsOfTheOldReadersAreRefusedAsTheirPlainForms)
{
    // The same table written in two ways. Both must be refused in the layout, and the list must
    // give both the same element type.
    struct Case {
        std::string odd;
        std::string plain;
        TExportFormat format;
    };
    // The values are chosen so that they would pass if the type were missed. Three values such as
    // 0x41, 0x12, 0x34 look like a code and two bytes, but the elements are uint16_t; 0x12, 0x1234
    // look like words, but the elements are bytes.
    const Case cases[] = {
        { "const uint16_t __attribute__((aligned(2))) font[] = {0x41,0x12,0x34};",
            "const uint16_t font[] = {0x41,0x12,0x34};", efByteArrayWithCode },
        { "const uint8_t __attribute__((aligned(2))) font[] = {0x12,0x34};",
            "const uint8_t font[] = {0x12,0x34};", efWordArray },
        { "const uint8 font[] = {0x12, 0x1234};", "const uint8_t font[] = {0x12, 0x1234};",
            efWordArray },
        { "const u8 font[] = {0x12, 0x1234};", "const uint8_t font[] = {0x12, 0x1234};",
            efWordArray },
        { "const BYTE font[] = {0x12, 0x1234};", "const uint8_t font[] = {0x12, 0x1234};",
            efWordArray },
        { "const WORD font[] = {0x41,0x12,0x34};", "const uint16_t font[] = {0x41,0x12,0x34};",
            efByteArrayWithCode },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.odd);
        // The plain form is checked first, since its refusal is the measure for the odd one.
        EXPECT_EQ(Imported(c.plain, c.format), -1);
        EXPECT_EQ(Imported(c.odd, c.format), -1);
        EXPECT_EQ(Offered(c.odd, c.format), 0);
        EXPECT_EQ(ListedType(c.odd), ListedType(c.plain));
    }
}

// Unsized is the list's answer where the scanner has no integer type to hand on but the table may
// still be good. The values then decide: two of them make one entry of the byte layout.
TEST(OneVerdict, StructsAndUnknownNamesAreJudgedByTheirInitializersAlike)
{
    const std::string structs = "struct seg { uint8_t high, low; };\n"
                                "const struct seg PROGMEM font[] = { { 0x12, 0x34 } };";
    EXPECT_EQ(ScannedType(structs), std::nullopt);
    EXPECT_EQ(ListedType(structs), ElementType::Unsized);
    EXPECT_EQ(Imported(structs, efByteArray), 1);

    // No typedef for glyph_t stands in this text, so its width cannot be known.
    const std::string unknown = "const glyph_t font[] = { 0x12, 0x34 };";
    EXPECT_EQ(ScannedType(unknown), std::nullopt);
    EXPECT_EQ(ListedType(unknown), ElementType::Unsized);
    EXPECT_EQ(Imported(unknown, efByteArray), 1);

    // No integer: refused by the list and the import alike.
    for (const char* other : { "const float font[] = { 1, 2 };", "const bool font[] = { 1, 0 };",
             "const uint8_t* font[] = { 0, 0 };" }) {
        SCOPED_TRACE(other);
        // Other differs from Unsized in that the values are not even considered: { 1, 2 } would
        // make a pair of bytes, yet a float array is refused. The pointer case shows that a star
        // after uint8_t is enough to make the element no integer.
        EXPECT_EQ(ListedType(other), ElementType::Other);
        EXPECT_EQ(Offered(other, efByteArray), 0);
        EXPECT_EQ(Imported(other, efByteArray), -1);
    }
}

TEST(CTypes, WordsCombineAsCDoes)
{
    using cimport::CType;
    cimport::CTypes types;
    // The lambda holds types by reference, so a typedef added later is seen by the calls after it.
    // That is why glyph_t is Unknown in one check below and a 16-bit type in a later one.
    const auto of = [&](std::vector<std::string> words) { return types.typeOf(words); };
    EXPECT_EQ(of({ "unsigned", "long", "long", "int" }).integerType(), (IntegerType { 64, false }));
    EXPECT_EQ(of({ "signed", "char" }).integerType(), (IntegerType { 8, true }));
    EXPECT_EQ(of({ "static", "const", "short" }).integerType(), (IntegerType { 16, true }));
    // Words that C does not let combine give no type at all, even though uint8_t alone would be
    // known.
    EXPECT_EQ(of({ "unsigned", "uint8_t" }).kind, CType::Kind::Unknown);
    // After struct the name is a tag, so it is not looked up among the integer types although it
    // is spelled like one.
    EXPECT_EQ(of({ "struct", "uint8_t" }).kind, CType::Kind::Tagged);
    EXPECT_EQ(of({ "enum", "colour" }).kind, CType::Kind::Unknown);
    EXPECT_EQ(of({ "double" }).kind, CType::Kind::Other);
    EXPECT_EQ(of({ "glyph_t" }).kind, CType::Kind::Unknown);
    types.addTypedef("glyph_t", of({ "UINT16" }));
    // The typedef resolves through UINT16 to 16 bits unsigned. The qualifier before it and the
    // unknown word PROGMEM after it do not disturb the result.
    EXPECT_EQ(of({ "const", "glyph_t", "PROGMEM" }).integerType(), (IntegerType { 16, false }));
    EXPECT_TRUE(types.startsTypeName("glyph_t"));
    EXPECT_FALSE(types.startsTypeName("PROGMEM"));
}

// Values as C reads them: what C refuses, or a compiler warns of, is an error
// at its place, and the list offers no array the import refuses.
TEST(OneVerdict, WhatCRefusesIsAnErrorAtItsPlace)
{
    // Line and column count from 1 and point at the spot the error must name, which is not always
    // inside the table.
    struct Case {
        const char* name;
        std::string text;
        TExportFormat format;
        std::size_t line;
        std::size_t column;
        std::string message;
    };
    const Case cases[] = {
        { "more initializers than the size", "const uint16_t font[2] = { 1, 2,\n  3 };",
            efWordArray, 2, 3, "Array 'font' holds more initializers than its size 2" },
        { "more than a size of a macro's expression",
            "#define N (1 + 1)\nconst uint16_t font[N] = { 1, 2, 3 };", efWordArray, 2, 34,
            "Array 'font' holds more initializers than its size 2" },
        { "more rows than the size", "const uint8_t font[1][2] = { { 1, 2 }, { 3, 4 } };",
            efByteArray, 1, 40, "Array 'font' holds more initializers than its size 1" },
        { "more structs than the size",
            "struct s { uint8_t a, b; };\nconst struct s font[1] = { { 1, 2 }, { 3, 4 } };",
            efByteArray, 2, 38, "Array 'font' holds more initializers than its size 1" },
        { "a constant its type does not hold",
            "const uint8_t X = 300;\nconst uint8_t font[] = { X, 1 };", efByteArray, 1, 15,
            "The constant 'X' is 300, which its type unsigned char does not hold" },
        { "an enum member past its fixed type",
            "enum : uint8_t { A = 255, B };\nconst uint8_t font[] = { A, B };", efByteArray, 1, 27,
            "The enum member 'B' is 256, which its type unsigned char does not hold" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTableSettings settings;
        settings.format = c.format;
        PieceSource source(c.text, 3);
        try {
            ImportCTable(source, settings);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& error) {
            // Message and place are checked together, since a right message at a wrong spot would
            // send the user to the wrong part of the file.
            EXPECT_EQ(std::string(error.what()), c.message);
            EXPECT_EQ(error.line, c.line);
            EXPECT_EQ(error.column, c.column);
        }
    }
    // As many as the size, fewer, or placed by designators, are C's tables.
    for (const char* fits : { "const uint16_t font[2] = { 1, 2 };",
             "const uint16_t font[3] = { 1 };", "const uint16_t font[2] = { [1] = 1 };",
             "const uint8_t X = -1;\nconst uint16_t font[] = { X };",
             "const uint16_t font[2] = { 1, 2, };",
             "const uint16_t font[(1 << 1) + 1] = { 1, 2, 3 };" }) {
        // These lie just inside the limits: a full array, one with fewer values, a comma at the
        // end that adds no value, and a size of (1 << 1) + 1, which is 3 and is filled by three
        // values.
        SCOPED_TRACE(fits);
        EXPECT_EQ(Offered(fits, efWordArray), 1);
        // At least one entry is asked for and no exact number, because the texts hold different
        // numbers of values.
        EXPECT_GE(Imported(fits, efWordArray), 1);
    }
    // The list must count the values against the size as the import does, or the dialog would
    // offer a table that then fails to load.
    EXPECT_EQ(Offered("const uint16_t font[2] = { 1, 2, 3 };", efWordArray), 0);
}
