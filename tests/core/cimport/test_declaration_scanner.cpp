// The declaration scanner: which blocks are array initializers and what they
// are named, which blocks it passes over, and the tokens it hands out before
// the file's first brace.

#include "../../PieceSource.h"
#include "Errors.h"
#include "cimport/DeclarationScanner.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

struct Scanned {
    std::vector<std::string> arrays; // in the file's order
    std::vector<std::string> before; // the tokens before the first '{'
    std::vector<std::string> after; // the tokens after it, the arrays' '{' included
};

// Each array initializer's contents passed over, as a list of the arrays does.
Scanned Scan(const std::string& text)
{
    PieceSource source(text, 3);
    cimport::Preprocessor preprocessor(source, {}, {}, {});
    ReadPlaces places(preprocessor);
    DeclarationScanner scanner(preprocessor, places);
    Scanned scanned;
    for (const cimport::Token* token = &scanner.next(); token->kind != cimport::TokenKind::End;
         token = &scanner.next()) {
        (scanner.sawBrace() ? scanned.after : scanned.before).push_back(token->text);
        if (token->is(cimport::Punct::LBrace)) {
            scanned.arrays.push_back(scanner.arrayName());
            scanner.skipBlock();
        }
    }
    return scanned;
}

using Names = std::vector<std::string>;

} // namespace

TEST(DeclarationScanner, FindsTheArrayInitializersAndTheirNames)
{
    struct Case {
        const char* name;
        std::string text;
        Names arrays;
    };
    const Case cases[] = {
        { "a declaration with qualifiers", "static const uint16_t font[] PROGMEM = { 1 };",
            { "font" } },
        { "a size and two dimensions", "int a[2] = { 1, 2 }; char m[2][3] = { { 0 } };",
            { "a", "m" } },
        { "two in one declaration, commas in an attribute",
            "int a[] = { 1 }, b[] __attribute__((aligned(2), used)) = { 3 };", { "a", "b" } },
        { "a declaration without initializer", "extern const uint8_t decl[];", {} },
        { "a struct is no array", "struct s v = { 1 };", {} },
        { "a struct type before an array",
            "struct pos { int x[2]; };\nconst struct pos p[] = { { { 1, 2 } } };", { "p" } },
        { "a function's arrays are code",
            "void f(int a[]) { static int inner[] = { 1 }; }\nint g[] = { 2 };", { "g" } },
        { "braces in strings and a directive",
            "const char *s[] = { \"{\", \"}\" };\n#define OPEN {\nint t[] = { 0 };", { "s", "t" } },
        { "inside extern \"C\" and a namespace",
            "extern \"C\" {\nnamespace fonts {\nconst int f[] = { 1 };\n}\n}\nint g[] = { 2 };",
            { "f", "g" } },
        { "extern \"C\" before one declaration",
            "extern \"C\" const int f[];\nvoid h(void) { int x[] = { 1 }; }", {} },
        { "a namespace alias opens no block", "namespace a = b;\nvoid h() { int x[] = { 1 }; }",
            {} },
        { "C++ list-initialization", "int f[] { 1 };", { "f" } },
        { "a function's body after its parameters", "int f(int a[]) { return 1; }", {} },
        { "an index before the '='", "a[0] = { 1 };", { "a" } },
        { "no name before the '['", "[] = { 1 };", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(c.text).arrays, c.arrays);
    }
}

TEST(DeclarationScanner, HandsOutTheTokensOfTheFilesLevel)
{
    // A function's block, a directive and the initializers' contents are not
    // among them; the '{' of each initializer is.
    const Scanned scanned = Scan("#include <x.h>\nint n = 1;\nvoid f(void) { g(); }\n"
                                 "int t[] = { 1 }; int u;");
    EXPECT_EQ(scanned.before, (Names { "int", "n", "=", "1", ";", "void", "f", "(", "void", ")" }));
    EXPECT_EQ(scanned.after, (Names { "int", "t", "[", "]", "=", "{", ";", "int", "u", ";" }));

    // A file without braces is handed out whole, its macros expanded.
    const Scanned list = Scan("#define TWO 2\n1, TWO 0x3");
    EXPECT_EQ(list.before, (Names { "1", ",", "2", "0x3" }));
    EXPECT_TRUE(list.after.empty());
}

TEST(DeclarationScanner, AnUnclosedBlockEndsTheFile)
{
    const Scanned scanned = Scan("void f(void) { int a[] = { 1 };\nint g[] = { 2 };");
    EXPECT_TRUE(scanned.arrays.empty());
    EXPECT_TRUE(scanned.after.empty());
}

namespace {

// The declaration of the file's first array initializer.
ArrayDeclaration FirstArray(const std::string& text)
{
    PieceSource source(text, 3);
    cimport::Preprocessor preprocessor(source, {}, {}, {});
    ReadPlaces places(preprocessor);
    NameTable names;
    DeclarationScanner scanner(preprocessor, places, &names);
    for (const cimport::Token* token = &scanner.next(); token->kind != cimport::TokenKind::End;
         token = &scanner.next()) {
        if (token->is(cimport::Punct::LBrace))
            return scanner.array();
    }
    ADD_FAILURE() << "no array in " << text;
    return {};
}

} // namespace

// What the declaration of an array says: its name, type and dimensions; the
// preprocessor's lines are its own.
TEST(DeclarationScanner, ReadsTheArraysDeclaration)
{
    const ArrayDeclaration font = FirstArray("#ifndef F_H\n#define F_H\n#if !defined(BIG) && 1\n"
                                             "static const unsigned char f[96][2] = {");
    EXPECT_EQ(font.name, "f");
    EXPECT_EQ(font.elementType, (IntegerType { 8, false }));
    EXPECT_EQ(font.dimensions, 2u);
    EXPECT_EQ(font.innerSize, 2u);
    EXPECT_EQ(font.firstDimension, 96u);
    EXPECT_EQ(font.lastDimension, 2u);
}

TEST(DeclarationScanner, EndlessWordsAndBracesEndAtOnce)
{
    // A brace that opens no declaration, blocks nested without end.
    EXPECT_THROW(Scan("{ 1 }"), FormatError);
    EXPECT_THROW(Scan("void f() " + std::string(2000, '{')), FormatError);
    std::string words;
    for (int i = 0; i < 100'001; ++i)
        words += "y\n";
    try {
        Scan(words);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.line, 100'001u);
    }
}
