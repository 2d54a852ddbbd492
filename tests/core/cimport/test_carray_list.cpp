// The list of a file's arrays: which arrays it finds, the shape it reads from
// each declaration and initializer, which layouts each fits, the code-and-data
// pairs, and reading a few tokens at a time.

#include "../../PieceSource.h"
#include "Errors.h"
#include "TestFiles.h"
#include "cimport/CArrayList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

using Names = std::vector<std::string>;

CArrayList List(const std::string& text, std::size_t piece = 5)
{
    PieceSource source(text, piece);
    return ListCArrays(source);
}

Names NamesOf(const CArrayList& list)
{
    Names names;
    for (const CArrayInfo& array : list.arrays())
        names.push_back(array.name);
    return names;
}

Names Choices(const CArrayList& list, TExportFormat format)
{
    Names names;
    for (std::size_t i = 0; i < list.choiceCount(format); ++i)
        names.emplace_back(list.choice(format, i));
    return names;
}

// The layouts an array fits, as a set of bits 1 << TExportFormat.
enum Fits : unsigned {
    None = 0,
    Bytes = 1u << efByteArray,
    BytesCode = 1u << efByteArrayWithCode,
    Words = 1u << efWordArray,
    CodeData = 1u << efCodeAndDataArrays,
};

unsigned FitsOf(const CArrayList& list)
{
    unsigned fits = 0;
    for (TExportFormat format :
        { efByteArray, efByteArrayWithCode, efWordArray, efCodeAndDataArrays }) {
        if (list.choiceCount(format) > 0)
            fits |= 1u << format;
    }
    return fits;
}

} // namespace

TEST(CArrayList, ListsTheArraysWithInitializersInTheFilesOrder)
{
    const std::string text = "extern const uint8_t decl[];\n"
                             "static const uint16_t font[] PROGMEM = { 1, 2 };\n"
                             "struct s v = { 1 };\n"
                             "void f(void) { static int inner[] = { 1 }; }\n"
                             "int a[2] = { 1, 2 }, b[] __attribute__((aligned(2), used)) = { 3 };\n"
                             "const char *names[] = { \"{\", \"}\" };\n"
                             "namespace fonts { extern \"C\" { const uint8_t c[] = { 1, 2 }; } }\n"
                             "const uint8_t after[] = { 1, 2 };\n"
                             "/* an unterminated comment ends the list quietly";
    const Names expected { "font", "a", "b", "names", "c", "after" };
    for (std::size_t piece : { std::size_t { 1 }, std::size_t { 5 }, std::size_t { 4096 } }) {
        SCOPED_TRACE(piece);
        const CArrayList list = List(text, piece);
        EXPECT_EQ(NamesOf(list), expected);
        EXPECT_TRUE(list.sawBrace);
    }
    // Without a brace the file is a plain list of numbers.
    EXPECT_FALSE(List("0x0477, 0x128F\n").sawBrace);
    EXPECT_TRUE(List("struct s v = { 1 };").sawBrace);
}

// The shape read from the declaration and the initializer decides the layouts
// an array fits.
TEST(CArrayList, ArraysFitTheLayoutsTheirShapeCanBe)
{
    const struct {
        const char* name;
        const char* text;
        unsigned fits;
    } cases[] = {
        { "three bytes: code and data", "const uint8_t f[] = { 0x41, 0x04, 0x77 };", BytesCode },
        { "six bytes: pairs or triples", "const unsigned char f[] = { 4, 0x77, 0, 6, 1, 2 };",
            Bytes | BytesCode },
        { "words", "static const uint16_t f[] PROGMEM = { 0x0477, 0x0006 };", Words },
        { "unsigned int words", "const unsigned int f[] = { 0x0477 };", Words },
        { "Arduino bytes", "const byte f[] = { 0x04, 0x77 };", Bytes },
        { "std:: bytes", "constexpr std::uint8_t f[] = { 0x04, 0x77 };", Bytes },
        { "attribute before the type", "__attribute__((aligned(2))) const uint8_t f[] = {4, 7};",
            Bytes },
        { "after a function", "void g(void) { } const uint8_t f[] = { 4, 7 };", Bytes },
        { "byte pairs in braces", "const unsigned char f[][2] = { {0x04, 0x77}, {0, 6}, };",
            Bytes },
        { "byte pairs without braces", "const uint8_t f[3][2] = { 4, 0x77, 0, 6, 1, 2 };", Bytes },
        // Entries in braces with a code are also the code-and-data layout's one array.
        { "byte triples", "const uint8_t f[][3] = { { 'A', 4, 0x77 } };", BytesCode | CodeData },
        { "byte triples without braces", "const uint8_t f[2][3] = { 'A', 4, 0x77, 'B', 0, 6 };",
            BytesCode | CodeData },
        { "code and word pairs", "const uint16_t f[][2] = { { 'A', 0x0477 } };",
            BytesCode | CodeData },
        // A struct of two values is two data bytes, or a code and a word.
        { "struct of code and word", "const struct seg f[] = { { 'A', 0x0477 }, { 'B', 6 } };",
            Bytes | BytesCode | CodeData },
        { "typedef of code, high, low", "const seg_t f[] PROGMEM = { { 'A', 4, 0x77 } };",
            BytesCode | CodeData },
        { "struct with field names", "const struct seg f[] = { { .code = 'A', .word = 1 } };",
            Bytes | BytesCode | CodeData },
        { "designated words", "const uint16_t f[128] = { ['A'] = 0x0477, ['B'] = A | B, };",
            Words },
        { "designated byte pairs", "const uint8_t f[128][2] = { ['A'] = { 4, 0x77 } };", Bytes },
        { "designated single bytes", "const uint8_t f[128] = { ['A'] = 4, ['B'] = 5 };", None },
        { "designated byte pairs at even indexes", "const uint8_t f[] = { [2] = 4, 0x77 };",
            Bytes },
        { "a designator by name", "const uint8_t f[] = { [TWO] = 4, 0x77 };", None },
        { "expressions with commas inside parentheses",
            "const uint16_t f[] = { (uint16_t)(1 << 3) | SEG(1, 2), ~0x4000 & 0x7FFF };", Words },
        { "a typedef fits by its count alone", "const font_t f[] = { 1, 2, 3, 4, 5, 6 };",
            Bytes | BytesCode | Words },
        { "pointers", "const char *f[] = { \"a\", \"b\" };", None },
        { "floats", "const float f[] = { 1, 2, 3 };", None },
        // An empty array imports as an empty charset, with a note.
        { "empty", "const uint8_t f[] = { };", Bytes | BytesCode },
        { "inside the branch taken", "#ifndef BIG\nconst uint8_t f[] = { 4, 0x77 };\n#endif\n",
            Bytes },
        { "groups of different sizes", "const uint8_t f[][2] = { { 4, 0x77 }, { 6 } };", None },
        { "groups beside values", "const uint8_t f[][2] = { { 4, 0x77 }, 6, 7 };", None },
        { "nested three deep", "const uint8_t f[][1][2] = { { { 4, 0x77 } } };", None },
        { "the branch C takes inside", "const uint8_t f[] = {\n#if 1\n4, 7,\n#else\n4,\n#endif\n};",
            Bytes },
        { "unterminated", "const uint16_t f[] = { 1, 2", None },
        { "odd byte count", "const uint8_t f[] = { 1, 2, 3, 4, 5 };", None },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CArrayList list = List(test.text);
        ASSERT_EQ(NamesOf(list), Names { "f" });
        EXPECT_EQ(FitsOf(list), test.fits);
    }
}

TEST(CArrayList, EveryDeclaratorKeepsTheDeclarationsType)
{
    const CArrayList list = List("const uint8_t a[] = { 4, 7 }, b[] = { 1, 2 };\n"
                                 "const uint16_t c[] = { 1 };\n");
    EXPECT_EQ(Choices(list, efByteArray), (Names { "a", "b" }));
    EXPECT_EQ(Choices(list, efWordArray), (Names { "c" }));
}

// Code and data: the bases of the pairs whose two arrays fit and hold as many
// entries, in the order each pair completes.
TEST(CArrayList, CodeAndDataOffersTheBasesOfFittingPairs)
{
    const CArrayList list = List("const uint8_t seg_code[] = { 'A', 'B' };\n"
                                 "const uint8_t lone_code[] = { 'A' };\n"
                                 "const uint16_t late_data[] = { 0x0477 };\n"
                                 "const uint8_t uneven_code[] = { 'A', 'B' };\n"
                                 "const uint16_t uneven_data[] = { 0x0477 };\n"
                                 "const uint16_t wide_code[] = { 'A' };\n"
                                 "const uint16_t wide_data[] = { 0x0477 };\n"
                                 "const uint16_t seg_data[] = { 0x0477, 0x128F };\n"
                                 "const uint8_t late_code[] = { 'C' };\n");
    EXPECT_EQ(Choices(list, efCodeAndDataArrays), (Names { "seg", "late" }));
    EXPECT_EQ(list.findChoice(efCodeAndDataArrays, "late"), 1u);
    EXPECT_EQ(list.findChoice(efCodeAndDataArrays, "seg_code"), std::nullopt);
    // The one-table layouts offer the arrays themselves.
    EXPECT_EQ(Choices(list, efWordArray),
        (Names { "late_data", "uneven_data", "wide_code", "wide_data", "seg_data" }));
}

// A name that comes again is offered once, judged by its first array, the
// one the import reads; of a conditional, the branch C takes is read alone.
TEST(CArrayList, ARepeatedNameIsJudgedByItsFirstArray)
{
    const CArrayList list = List("namespace wide { const uint16_t font[] = { 0x0477, 0x0006 }; }\n"
                                 "const uint8_t font[] = { 0x04, 0x77, 0x00, 0x06 };\n"
                                 "#ifdef WIDE\n"
                                 "const uint16_t big[] = { 0x0477, 0x0006 };\n"
                                 "#else\n"
                                 "const uint8_t big[] = { 0x04, 0x77, 0x00, 0x06 };\n"
                                 "#endif\n"
                                 "const uint16_t big[] = { 1 };\n");
    EXPECT_EQ(list.arrays().size(), 4u);
    EXPECT_EQ(Choices(list, efWordArray), Names { "font" });
    EXPECT_EQ(Choices(list, efByteArray), Names { "big" });
}

// Each call reads about as many tokens as asked, even inside one long
// initializer, and the arrays it completes come at once.
TEST(CArrayList, ReadsAFewTokensAtATime)
{
    std::string text = "const uint16_t big[] = {";
    for (int i = 0; i < 1000; ++i)
        text += " 0x0477,";
    text += " };\nconst uint8_t small[] = { 4, 7 };\n";
    PieceSource source(text, 7);
    CArrayReader reader(source);
    CArrayList list;
    std::size_t calls = 0;
    std::size_t bigAt = 0;
    while (reader.read(10, list)) {
        ++calls;
        if (list.arrays().size() == 1 && bigAt == 0)
            bigAt = calls;
    }
    // 2,000 tokens in the initializer: no call reads it all.
    EXPECT_GE(bigAt, 200u);
    EXPECT_EQ(NamesOf(list), (Names { "big", "small" }));
    EXPECT_EQ(Choices(list, efWordArray), Names { "big" });
    EXPECT_EQ(Choices(list, efByteArray), Names { "small" });
    EXPECT_FALSE(reader.read(10, list));
}

TEST(CArrayList, AMissingFileIsAnIoError)
{
    TempDir dir;
    ExpectMissingFileError(dir / "none.h", [&] { ListCArrays(dir / "none.h"); });
    WriteBytes(dir / "font.h", "const uint16_t font[] = { 0x0477 };\n");
    EXPECT_EQ(NamesOf(ListCArrays(dir / "font.h")), Names { "font" });
}
