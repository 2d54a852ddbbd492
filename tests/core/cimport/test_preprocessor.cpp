// The preprocessor: macros as C expands them, the conditionals, includes,
// command-line macros, the places of tokens and errors, and the caps.

#include "Errors.h"
#include "PreprocessorTestFiles.h"
#include "cimport/Preprocessor.h"
#include "cimport/PreprocessorState.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::cimport;
using namespace vexil::test;

namespace {

// A text and the error it must raise. The file stays empty unless a case sets it, and the empty
// value is compared too, so an error in the main text must not carry a file name.
struct ErrorCase {
    std::string text;
    std::string message;
    std::size_t line;
    std::size_t column;
    std::string file = {};
};

// Passes only when the text raises a FormatError that matches in message, line, column and file.
// The settings are taken by value so that they can be moved on, and may be left out when the case
// needs no macros or folders.
void ExpectError(const ErrorCase& c, PreprocessorSettings settings = {})
{
    SCOPED_TRACE(c.text);
    try {
        Preprocessed(c.text, std::move(settings));
        // Reached when the text is accepted, which is a failure for an error case.
        ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_EQ(error.file, c.file);
    }
}

} // namespace

// The results are compared as text with one space between tokens, so spacing in the source does
// not count: SEG_A|SEG_B is expected as "0x01 | 0x02". This also shows where one token ends, as in
// "<<" made by pasting, which has no space inside.
TEST(Preprocessor, ExpandsMacrosAsCDoes)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // A macro's own name is not expanded again inside its expansion: X gives X + 1 and stops, and
    // G gives F(G), whose inner G stays. A parameter next to # or ## takes the argument as
    // written, any other takes it expanded, so F(A) with the body x #x gives 1 "A". A call keeps
    // the definition in force when its name was read: the F redefined among its arguments still
    // gives [ 1 ], and only the next call gives { 2 }.
    const Case cases[] = {
        { "object-like", "#define SEG_A 0x01\n#define SEG_B 0x02\nSEG_A|SEG_B", "0x01 | 0x02" },
        { "nested", "#define A (B+1)\n#define B 2\nA", "( 2 + 1 )" },
        { "self-reference", "#define X X+1\nX", "X + 1" },
        { "mutual reference", "#define A B\n#define B A\nA B", "A B" },
        { "function-like", "#define F(a, b) ((a) << (b))\nF(1, 2)", "( ( 1 ) << ( 2 ) )" },
        { "name without (", "#define F(a) a\nF + F (3)", "F + 3" },
        { "arguments expanded first", "#define A 1\n#define F(x) x #x\nF(A)", "1 \"A\"" },
        { "stringizing", "#define S(x) #x\nS( a  \"b\\n\"  'c' )", "\"a \\\"b\\\\n\\\" 'c'\"" },
        { "pasting", "#define P(a, b) a ## b\nP(SEG_, A) P(1, 2) P(<, <)", "SEG_A 12 <<" },
        { "pasting an empty argument", "#define P(a, b) [a ## b]\nP(, x) P(x, ) P(,)",
            "[ x ] [ x ] [ ]" },
        { "pasted then expanded", "#define SEG_A 1\n#define P(a) SEG_ ## a\nP(A)", "1" },
        { "argument not expanded next to ##", "#define A 1\n#define P(a) a ## 2\nP(A)", "A2" },
        { "variadic", "#define V(f, ...) f(__VA_ARGS__)\nV(g, 1, 2) V(h)", "g ( 1 , 2 ) h ( )" },
        { "__VA_OPT__", "#define V(a, ...) a __VA_OPT__(, __VA_ARGS__)\nV(1) V(1, 2)", "1 1 , 2" },
        { "GNU comma", "#define V(a, ...) a , ## __VA_ARGS__\nV(1) V(1, 2)", "1 1 , 2" },
        { "rescanning with what follows", "#define F(x) x\n#define G F\nG(5)", "5" },
        { "argument over lines", "#define F(x) x\nF(1\n+\n2)", "1 + 2" },
        { "parentheses in arguments", "#define F(x, y) y x\nF((1, 2), 3)", "3 ( 1 , 2 )" },
        { "#undef", "#define A 1\nA\n#undef A\nA", "1 A" },
        { "redefinition", "#define A 1\n#define A 2\nA", "2" },
        { "painted name stays", "#define F(x) x\n#define G F(G)\nG", "G" },
        { "empty macro", "#define E\n[E]", "[ ]" },
        { "_Pragma", "a _Pragma(\"once\") b", "a b" },
        { "__LINE__", "\n\n__LINE__", "3" },
        { "redefined among its arguments", "#define F(x) [x]\nF(\n#define F(x) {x}\n1) F(2)",
            "[ 1 ] { 2 }" },
        { "digraphs", "<: :> <% %>", "<: :> <% %>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Expanded(c.text), c.expected);
    }
}

// Each text leaves behind only the tokens of the branches taken, so a wrong choice shows as a
// wrong or surplus letter.
TEST(Preprocessor, Conditionals)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // Skipped groups are read only for their nesting: the garbage condition, the #error and the
    // unknown directive inside #if 0 raise nothing, nor does the 1 / 0 of an #elif after a branch
    // was taken. Names that are no macros count as 0 in a condition, so UNKNOWN == 0 holds and #if
    // true does not. A macro may itself produce defined: D becomes defined(V), which is true
    // although V was defined after D.
    const Case cases[] = {
        { "#if 1\na\n#else\nb\n#endif", "a" },
        { "#if 0\na\n#elif 2 > 1\nb\n#else\nc\n#endif", "b" },
        { "#if 0\na\n#elif 0\nb\n#else\nc\n#endif", "c" },
        { "#define X\n#ifdef X\na\n#endif\n#ifndef X\nb\n#endif", "a" },
        { "#if defined X || defined(Y)\na\n#else\nb\n#endif", "b" },
        { "#define Y 0\n#if defined(Y) && !Y\na\n#endif", "a" },
        { "#if UNKNOWN == 0\na\n#endif", "a" },
        { "#define V 3\n#if V * 2 == 6\na\n#endif", "a" },
        { "#define D defined(V)\n#define V\n#if D\na\n#endif", "a" },
        { "#if 0\n#if garbage (\n#error no\n#endif\n#bogus\n#else\nb\n#endif", "b" },
        { "#if 1\n#elif 1 / 0\n#endif\nx", "x" },
        { "#if 0\n#elif 1\na\n#elif 1\nb\n#endif", "a" },
        { "#ifdef __cplusplus\nc\n#endif\n#if true\nt\n#endif", "" },
        { "#pragma once\n#line 10\n#ident \"x\"\n#warning w\n#\na", "a" },
        { "#if 0\n'unterminated\n#endif\nx", "x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Expanded(c.text), c.expected);
    }
}

TEST(Preprocessor, ErrorsAtTheirPlace)
{
    // The place is that of the construct at fault. An #if left open is reported at its own line
    // and not at the end of the file, a call without its closing parenthesis at the macro's name.
    // Inside a condition it is the operator: in #if 2 / 0 the slash at column 7, and in #if 1 +
    // the plus, as the last token there is.
    const ErrorCase cases[] = {
        { "a\n  #error Not for this board\n", "#error Not for this board", 2, 3 },
        { "#if 1\n#else\n#else\n#endif", "'#else' after #else", 3, 1 },
        { "#endif", "'#endif' without #if", 1, 1 },
        { "x\n#if 1\n", "'#if 1' has no #endif", 2, 1 },
        { "#define F(x) x\nF(1", "The arguments of 'F' have no ')'", 2, 1 },
        { "#define F(x, y) x\nF(1)", "The macro 'F' takes 2 arguments, not 1", 2, 1 },
        { "#define S(x) # y\n", "'#' is not followed by a macro parameter", 1, 14 },
        { "#define P(x) ## x\n", "'##' cannot be at either end of a macro's body", 1, 14 },
        { "#define P(a, b) a ## b\nP(+, /)", "Pasting '+' and '/' does not give one token", 2, 1 },
        { "#if\n#endif", "#if with no expression", 1, 1 },
        { "#if __has_include(\"a.h\"\n#endif", "'__has_include' expects (\"FILE\") or (<FILE>)", 1,
            5 },
        { "#if __has_include(a.h)\n#endif", "'__has_include' expects (\"FILE\") or (<FILE>)", 1,
            5 },
        { "#define E\n#if 0\n#elif E\n#endif",
            "The condition is empty once its macros are expanded", 3, 1 },
        { "#if 1 +\n#endif", "A value is missing at the end", 1, 7 },
        { "#if 2 / 0\n#endif", "Division by zero", 1, 7 },
        { "#foo\n", "Unknown directive '#foo'", 1, 2 },
        { "#define\n", "A macro name is missing after #define", 1, 8 },
        { "a @ b", "Unexpected '@'", 1, 3 },
        { "x /* never\n ends", "Unterminated comment", 1, 3 },
        { "x\n\x01", "The byte 0x01 is not C source", 2, 1 },
        // In a macro's body: the body's place, and the use.
        { "#define BAD (1 / 0)\n#if BAD\n#endif",
            "Division by zero (in the expansion of a macro at font.c:2:5)", 1, 16 },
        { "#define BAD @\n\n  BAD", "Unexpected '@' (in the expansion of a macro at font.c:3:3)", 1,
            13 },
    };
    for (const ErrorCase& c : cases)
        ExpectError(c);
}

TEST(Preprocessor, PlacesOfTokens)
{
    // A token out of a macro has two places: spelled is where it stands in the macro's body, at is
    // where the macro was used. Each place is a file index, a line and a column.
    const std::vector<Token> tokens = Preprocessed("#define SEG_A (1 << 0)\n\n  SEG_A x");
    // The macro gives five tokens, ( 1 << 0 ), and x is the sixth. The fixed indices below rely on
    // this count.
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[0].spelled, (SourceLocation { 0, 1, 15 }));
    EXPECT_EQ(tokens[0].at, (SourceLocation { 0, 3, 3 }));
    EXPECT_TRUE(tokens[0].fromMacro());
    EXPECT_EQ(tokens[2].spelled, (SourceLocation { 0, 1, 18 }));
    EXPECT_EQ(tokens[5].text, "x");
    EXPECT_EQ(tokens[5].at, (SourceLocation { 0, 3, 9 }));
    EXPECT_FALSE(tokens[5].fromMacro());
}

TEST(Preprocessor, CommandLineMacrosInTheirOrder)
{
    PreprocessorSettings settings;
    // The entries work like lines at the head of the file, in this order. A name alone is defined
    // as 1, B=2 gives a value, and F(x)=x+B takes a parameter. The entry with true removes C
    // again, so it must come after C=1 to have an effect. D becomes A and then 1.
    settings.macros = { { "A" }, { "B=2" }, { "F(x)=x+B" }, { "C=1" }, { "C", true }, { "D=A" } };
    EXPECT_EQ(Expanded("A B F(3) C D", settings), "1 2 3 + 2 C 1");
    // The same macros must also count in conditions: C was removed, so #ifdef C fails, and A is 1.
    EXPECT_EQ(Expanded("#ifdef C\nc\n#endif\n#if A\na\n#endif", settings), "a");
}

TEST(Preprocessor, IncludesAndTheirSearch)
{
    const std::filesystem::path folder = TempFolder("include");
    // Empty because the text comes from the source below. What matters is its path, which tells
    // the preprocessor the folder to search first for quoted headers.
    WriteFile(folder / "src/font.c", "");
    WriteFile(folder / "src/beside.h", "#define BESIDE 1\n");
    WriteFile(folder / "inc1/seg.h", "#define SEG 1\n");
    WriteFile(folder / "inc2/seg.h", "#define SEG 2\n");
    // Includes a beside.h of its own. Being in inc2, it must get the one next to it, which defines
    // 22, and not the one in src that the main text took first.
    WriteFile(folder / "inc2/only2.h", "#define ONLY2 2\n#include \"beside.h\"\n");
    WriteFile(folder / "inc2/beside.h", "#define BESIDE 22\n");
    WriteFile(folder / "forced.h", "#define FORCED 7\n");
    PreprocessorSettings settings;
    // Both folders hold a seg.h. The first in the list wins, so SEG is 1.
    settings.includeDirs = { folder / "inc1", folder / "inc2" };
    settings.forcedIncludes = { folder / "forced.h" };
    const std::string text
        = "#include \"beside.h\"\n#include <seg.h>\n#include <only2.h>\n"
          "#include <beside.h>\n#include \"missing.h\"\n#include <avr/pgmspace.h>\n"
          "#define H \"seg.h\"\n#include H\nBESIDE SEG ONLY2 FORCED";
    // BESIDE is 1 after the first line and ends as 22: the later includes, the one inside only2.h
    // and the one in angle brackets, both reach the header in inc2. The include through H shows
    // that the name may come from a macro.
    PieceSource source(text, 5);
    Preprocessor preprocessor(source, "font.c", folder / "src/font.c", settings);
    std::vector<Token> tokens;
    for (Token token = preprocessor.next(); token.kind != TokenKind::End;
         token = preprocessor.next())
        tokens.push_back(token);
    // beside.h of the file's own folder first; only2.h's own beside.h after it.
    EXPECT_EQ(Joined(tokens), "22 1 2 7");
    // A header that is not found is no error: it leaves a note and reading goes on. The count is
    // asserted because the notes are read by index below.
    ASSERT_EQ(preprocessor.notes().size(), 2u);
    EXPECT_EQ(
        preprocessor.notes()[0].text, "The header \"missing.h\" was not found and was skipped");
    EXPECT_EQ(
        preprocessor.notes()[1].text, "The header <avr/pgmspace.h> was not found and was skipped");
    // The note points at the #include itself, which is the sixth line of the text.
    EXPECT_EQ(preprocessor.notes()[1].at, (SourceLocation { 0, 6, 1 }));
    // The third token is the value of ONLY2. Its file index must lead to only2.h even though the
    // macro was used in the main file.
    EXPECT_NE(preprocessor.files()[tokens[2].spelled.file].find(DisplayPath("inc2/only2.h")),
        std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(Preprocessor, AnErrorInAHeaderNamesTheHeader)
{
    const std::filesystem::path folder = TempFolder("header_error");
    WriteFile(folder / "bad.h", "\n#define BAD(x) x +\n");
    WriteFile(folder / "font.c", "");
    const std::string text = "#include \"bad.h\"\nint a = BAD(1);";
    PieceSource source(text, 5);
    PreprocessorSettings settings;
    Preprocessor preprocessor(source, "font.c", folder / "font.c", settings);
    for (Token token = preprocessor.next(); token.kind != TokenKind::End;
         token = preprocessor.next())
        if (token.is(Punct::Plus)) {
            EXPECT_EQ(token.spelled.line, 2u);
            EXPECT_EQ(preprocessor.files()[token.spelled.file], DisplayPath(folder / "bad.h"));
            EXPECT_EQ(token.at, (SourceLocation { 0, 2, 9 }));
        }
    std::filesystem::remove_all(folder);
}

TEST(Preprocessor, OpenConditionalsLeaveIncludeGuardsOut)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> open; // around the token x
    };
    // An include guard is left out of the open conditionals only when it is the first thing in the
    // file but for comments, tests that a name is not defined, and is followed at once by a
    // #define of that same name. The cases after the fourth break one of these conditions each or
    // use #elif, and there the conditional must be listed. Within a guard the other conditionals
    // are still reported.
    const Case cases[] = {
        { "#ifndef", "#ifndef FONT_H\n#define FONT_H\nx\n#endif\n", {} },
        { "#if !defined NAME", "#if !defined FONT_H\n#define FONT_H\nx\n#endif\n", {} },
        { "#if !defined(NAME)", "#if !defined(FONT_H)\n#define FONT_H\nx\n#endif\n", {} },
        { "guard and a conditional",
            "// c\n#ifndef FONT_H\n#define FONT_H\n#if defined(__AVR__)\n#else\nx\n#endif\n#endif",
            { "#if defined(__AVR__)|#else" } },
        { "defines another name", "#ifndef FONT_H\n#define OTHER\nx\n#endif\n",
            { "#ifndef FONT_H|#ifndef FONT_H" } },
        { "not at the start", "y\n#ifndef FONT_H\n#define FONT_H\nx\n#endif\n",
            { "#ifndef FONT_H|#ifndef FONT_H" } },
        { "a token before the #define", "#if !defined FONT_H\ny\n#define FONT_H\nx\n#endif\n",
            { "#if !defined FONT_H|#if !defined FONT_H" } },
        { "#if defined NAME", "#if defined FONT_H || 1\n#define FONT_H\nx\n#endif\n",
            { "#if defined FONT_H || 1|#if defined FONT_H || 1" } },
        { "#elif", "#if 0\n#elif 1\nx\n#endif\n", { "#if 0|#elif 1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceSource source(c.text, 4);
        Preprocessor preprocessor(source, "font.c", "font.c", {});
        bool found = false;
        for (Token token = preprocessor.next(); token.kind != TokenKind::End;
             token = preprocessor.next()) {
            // The conditionals have to be asked for while x is the token just read, since the
            // answer follows the reading position.
            if (!token.isIdentifier("x"))
                continue;
            found = true;
            std::vector<std::string> open;
            // Each entry joins the directive that opened the conditional with the branch now being
            // read. For a plain #if that is taken both halves are the same; after #if 0 and #elif
            // 1 they differ.
            for (const OpenConditional& o : preprocessor.openConditionals())
                open.push_back(o.directive + "|" + o.branch);
            EXPECT_EQ(open, c.open);
        }
        // Without this a case in which x is never delivered would pass with nothing compared.
        EXPECT_TRUE(found);
    }
}

TEST(Preprocessor, TheBranchTakenAndItsPlace)
{
    PieceSource source("#if 0\n#elif 1 // c\n  x\n#endif\n", 4);
    Preprocessor preprocessor(source, "font.c", "font.c", {});
    ASSERT_TRUE(preprocessor.next().isIdentifier("x"));
    const std::vector<OpenConditional> open = preprocessor.openConditionals();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].at, (SourceLocation { 0, 1, 1 }));
    EXPECT_EQ(open[0].directive, "#if 0");
    EXPECT_EQ(open[0].branchAt, (SourceLocation { 0, 2, 1 }));
    EXPECT_EQ(open[0].branch, "#elif 1");
    // After the #endif nothing is open, a macro's lookahead notwithstanding.
    PieceSource after("#define F(x) x\n#if 1\nF\n#endif\ny", 4);
    Preprocessor second(after, "font.c", "font.c", {});
    // F takes arguments, so the preprocessor must look past the #endif for a parenthesis and finds
    // y. F is then passed on as a plain name.
    ASSERT_TRUE(second.next().isIdentifier("F"));
    // The #endif was already read in the search for the parenthesis, yet F stands before it, so
    // one conditional must still be reported as open.
    EXPECT_EQ(second.openConditionals().size(), 1u);
    ASSERT_TRUE(second.next().isIdentifier("y"));
    EXPECT_TRUE(second.openConditionals().empty());
}

TEST(Preprocessor, ObjectMacroBodies)
{
    PieceSource source("#define SEG_A (1 << 0)\n#define F(x) x\nSEG_A", 4);
    Preprocessor preprocessor(source, "font.c", "font.c", {});
    // Definitions take effect only as the text is read. This first call has to pass both #define
    // lines to reach the use of SEG_A, and so makes the macros known to the calls below.
    preprocessor.next();
    // The body comes back as written, token by token: ( 1 << 0 ) and no computed value. A null
    // pointer means there is no such object-like macro, whether the name is unknown or, like F,
    // takes arguments.
    const std::vector<Token>* body = preprocessor.objectMacro("SEG_A");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(Joined(*body), "( 1 << 0 )");
    EXPECT_EQ(preprocessor.objectMacro("F"), nullptr);
    EXPECT_EQ(preprocessor.objectMacro("NONE"), nullptr);
}

// The macro table hashes names eight bytes at a time: names of every length
// around its words and the strings' in-place limit, names that differ only in
// their last byte or are another's start, a table grown and names undefined.
TEST(Preprocessor, MacroNamesOfEveryLength)
{
    std::string text;
    std::string used;
    std::string expected;
    // Each length gets two names that differ only in the last byte, such as NNN and NNM, with the
    // values 3 and -3. Each name is used once more with an underscore after it, which is not
    // defined and must stay as it is though it starts with a known name.
    for (std::size_t length = 1; length <= 40; ++length) {
        const std::string name(length, 'N');
        const std::string other = std::string(length - 1, 'N') + 'M';
        text += "#define " + name + " " + std::to_string(length) + "\n";
        text += "#define " + other + " -" + std::to_string(length) + "\n";
        used += name + " " + other + " " + name + "_ ";
        // The name of 16 letters is undefined before its use, so it stays as text, while its twin
        // ending in M still gives - 16. The minus and the number are separate tokens, hence the
        // space.
        expected += length == 16
            ? name + " - 16 " + name + "_ "
            : std::to_string(length) + " - " + std::to_string(length) + " " + name + "_ ";
    }
    // The uses come after all the definitions, so every lookup is made in the full table from
    // which one name has been removed.
    text += "#undef NNNNNNNNNNNNNNNN\n" + used + "NNNNNNNNNNNNNNNN";
    expected += "NNNNNNNNNNNNNNNN";
    EXPECT_EQ(Expanded(text), expected);
}

// A macro's name across the end of a piece of 64 KiB, and spliced there.
TEST(Preprocessor, MacroNamesAcrossThePieces)
{
    constexpr std::size_t Piece = std::size_t { 1 } << 16;
    const std::string definitions = "#define SEG_A 0x01\n#define SEG_G2 0x80\n";
    // The second form breaks both names with a backslash and a line end, once \n and once \r\n. C
    // joins such lines before it splits tokens, so both forms must give the same result.
    for (const std::string use : { "SEG_A|SEG_G2", "SEG\\\n_A|SEG_\\\r\nG2" }) {
        // This many characters of the use fall before the boundary. At 0 the whole use follows it,
        // at the full length the use ends on it, and in between the boundary passes through every
        // position, also within a backslash and its line end.
        for (std::size_t before = 0; before <= use.size(); ++before) {
            SCOPED_TRACE(before);
            // Definitions and spaces together fill the piece up to the wanted distance from its
            // end. With before equal to 3, the letters SEG are the last bytes ahead of the
            // boundary.
            const std::string text
                = definitions + std::string(Piece - definitions.size() - before, ' ') + use;
            EXPECT_EQ(Expanded(text), "0x01 | 0x80");
        }
    }
}

// The macro table compares names of up to 8 bytes as one word: names of every
// length around that, each differing from the others in one byte only, are
// each found as themselves, and stay so when others are removed.
TEST(MacroTable, NamesDifferingInOneByteAreEachTheirOwn)
{
    MacroTable table;
    std::vector<std::string> names;
    // For each length the list gets the name made of A alone and one name for each position
    // changed to B: for 3 these are AAA, BAA, ABA and AAB. A comparison that skips any single byte
    // would take two of them for the same.
    for (std::size_t length = 1; length <= 18; ++length) {
        const std::string base(length, 'A');
        names.push_back(base);
        for (std::size_t at = 0; at < length; ++at) {
            std::string name = base;
            name[at] = 'B';
            names.push_back(name);
        }
    }
    for (const std::string& name : names) {
        auto macro = std::make_shared<Macro>();
        macro->name = name;
        table.insert(macro);
    }
    // A smaller size would mean that two different names were taken for one.
    ASSERT_EQ(table.size(), names.size());
    for (const std::string& name : names) {
        const MacroPtr* found = table.find(name);
        ASSERT_NE(found, nullptr) << name;
        // Finding something is not enough: the macro found must carry the name that was asked for.
        EXPECT_EQ((*found)->name, name);
    }
    // Names that were not put in, at lengths where a lookup could go wrong: one byte, exactly
    // eight, one byte more than the longest name in the table, and none at all.
    EXPECT_FALSE(table.contains("C"));
    EXPECT_FALSE(table.contains(std::string(8, 'C')));
    EXPECT_FALSE(table.contains(std::string(19, 'A')));
    EXPECT_FALSE(table.contains(""));
    // Removes every second name. The macro that erase hands back is checked, so taking out a
    // neighbour instead would be noticed at once.
    for (std::size_t i = 0; i < names.size(); i += 2)
        EXPECT_EQ(table.erase(names[i])->name, names[i]);
    // All names are looked up again after the removals. Those at even indices must be gone and not
    // answered with a similar name, and those at odd indices must still be reachable although
    // names around them were taken out.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const MacroPtr* found = table.find(names[i]);
        if (i % 2 == 0) {
            EXPECT_EQ(found, nullptr) << names[i];
        } else {
            ASSERT_NE(found, nullptr) << names[i];
            EXPECT_EQ((*found)->name, names[i]);
        }
    }
}
