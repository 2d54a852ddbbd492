// The C lexer: each token's kind, text and place, the values of constants,
// what it passes over, and that it reads no further than it needs.

#include "../../PieceSource.h"
#include "Errors.h"
#include "Utilities.h"
#include "cimport/CLexer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// A flat copy of a Token, its place taken out of token.at, so the defaulted comparison can check a
// whole vector at once. The value defaults to 0 and is compared as well: a table row that leaves
// it out also expects the lexer to report 0 there.
struct Lexed {
    TokenKind kind;
    std::string text;
    std::size_t line;
    std::size_t column;
    std::uint64_t value = 0;
    bool operator==(const Lexed&) const = default;
};

// Found by gtest through argument-dependent lookup, so it has to stay in the namespace of Lexed
// for a failed comparison to print readable tokens.
std::ostream& operator<<(std::ostream& out, const Lexed& t)
{
    return out << static_cast<int>(t.kind) << " '" << t.text << "' " << t.line << ':' << t.column
               << " = " << t.value;
}

// Every token up to the end, preprocessor lines passed over as the
// declarations are read; the End token last.
std::vector<Lexed> Lex(const std::string& text, std::size_t piece)
{
    PieceSource source(text, piece);
    CLexer lexer(source);
    std::vector<Lexed> tokens;
    for (;;) {
        const Token token = lexer.next();
        tokens.push_back({ token.kind, token.text, token.at.line, token.at.column, token.value });
        // The token is only the '#'. The rest of the directive, continued lines included, has to
        // be skipped here, or the loop would not go on with the tokens that follow it.
        if (token.kind == TokenKind::Directive)
            lexer.skipDirective();
        // Checked after the push, so the result always holds at least the End token and the last
        // real token stands at size() - 2. A FormatError from next() leaves the function, and the
        // tokens gathered so far are lost.
        if (token.kind == TokenKind::End)
            return tokens;
    }
}

Token First(const std::string& text)
{
    PieceSource source(text, 2);
    return CLexer(source).next();
}

constexpr auto Id = TokenKind::Identifier;
constexpr auto Num = TokenKind::Number;
constexpr auto P = TokenKind::Punct;
constexpr auto Dir = TokenKind::Directive;

} // namespace

TEST(CLexer, TokensWithTheirKindTextLineAndColumn)
{
    const std::string text = "// note\r\n"
                             "#define X \\\r\n"
                             "  {\r\n"
                             "static const uint16_t f[] = {\t0x1F, 'A' /* c */, 0b1'0,\r\n"
                             "  \"a}\" 017u # x\r\n"
                             "/* lead */ #if 0\n"
                             "};";
    const std::vector<Lexed> expected = {
        { Dir, "#", 2, 1 },
        { Id, "static", 4, 1 },
        { Id, "const", 4, 8 },
        { Id, "uint16_t", 4, 14 },
        { Id, "f", 4, 23 },
        { P, "[", 4, 24 },
        { P, "]", 4, 25 },
        { P, "=", 4, 27 },
        { P, "{", 4, 29 },
        { Num, "0x1F", 4, 31, 0x1F },
        { P, ",", 4, 35 },
        { Num, "'A'", 4, 37, 'A' },
        { P, ",", 4, 48 },
        { Num, "0b1'0", 4, 50, 2 },
        { P, ",", 4, 55 },
        { P, "\"", 5, 3 }, // the string is one token
        { Num, "017u", 5, 8, 15 },
        { P, "#", 5, 13 }, // not at the start of a line
        { Id, "x", 5, 15 },
        { Dir, "#", 6, 12 }, // a comment before it leaves the line's start
        { P, "}", 7, 1 },
        { P, ";", 7, 2 },
        { TokenKind::End, "", 7, 3 },
    };
    // The result must not depend on how the source is cut. With the small pieces, tokens such as
    // "static" and the comment marks run across reads.
    for (std::size_t piece : { std::size_t { 1 }, std::size_t { 2 }, std::size_t { 4096 } }) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(Lex(text, piece), expected);
    }
}

TEST(CLexer, ConstantsAndTheirValues)
{
    struct Case {
        std::string text;
        TokenKind kind;
        std::uint64_t value;
        std::string problem = {};
    };
    // A problem is the token's spelling in single quotes and then one of these endings. A
    // character constant brings its own quotes, which is why they appear doubled in the table.
    const std::string notInteger = " is not an integer constant";
    const std::string notCharacter = " is not a character constant of one byte";
    // 4294967295 is the last value kept. One more is still a Num, but with TooLargeValue, whereas
    // a malformed constant becomes a BadNumber with a problem. In C an octal escape takes at most
    // three digits, so '\1234' is two characters, while '\x100' is a single value of 256 and does
    // not fit a byte.
    const Case cases[] = {
        { "0x1F,", Num, 0x1F },
        { "0XfFu", Num, 0xFF },
        { "0b1'0000", Num, 16 },
        { "017", Num, 15 },
        { "0", Num, 0 },
        { "1'000", Num, 1000 },
        { "1uLL", Num, 1 },
        { "1LLu", Num, 1 },
        { "4294967295", Num, 0xFFFFFFFF },
        { "4294967296", Num, TooLargeValue },
        { "99999999999999999999999999", Num, TooLargeValue },
        { "0xFFFFFFFFFFFFFFFFFFFF", Num, TooLargeValue },
        { "08", TokenKind::BadNumber, 0, "'08'" + notInteger },
        { "0b", TokenKind::BadNumber, 0, "'0b'" + notInteger },
        { "0b12", TokenKind::BadNumber, 0, "'0b12'" + notInteger },
        { "1e3", TokenKind::BadNumber, 0, "'1e3'" + notInteger },
        { "1lL", TokenKind::BadNumber, 0, "'1lL'" + notInteger },
        { "1uull", TokenKind::BadNumber, 0, "'1uull'" + notInteger },
        { "'A'", Num, 'A' },
        { "'\"'", Num, '"' },
        { "'\\n'", Num, '\n' },
        { "'\\?'", Num, '?' },
        { "'\\x41'", Num, 0x41 },
        { "'\\xff'", Num, 0xFF },
        { "'\\101'", Num, 0101 },
        { "'\\0'", Num, 0 },
        { "'\\1234'", TokenKind::BadNumber, 0, "''\\1234''" + notCharacter },
        { "'\\x100'", TokenKind::BadNumber, 0, "''\\x100''" + notCharacter },
        { "'\\x'", TokenKind::BadNumber, 0, "''\\x''" + notCharacter },
        { "'\\q'", TokenKind::BadNumber, 0, "''\\q''" + notCharacter },
        { "''", TokenKind::BadNumber, 0, "''''" + notCharacter },
        { "'ab' ", TokenKind::BadNumber, 0, "''ab''" + notCharacter },
        { "'a\r\n'", TokenKind::BadNumber, 0, "''a'" + notCharacter },
        { "'", TokenKind::BadNumber, 0, "'''" + notCharacter },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Token token = First(c.text);
        EXPECT_EQ(token.kind, c.kind);
        // Only a Num has its value checked; the zeros in the BadNumber rows are fillers.
        if (c.kind == Num) {
            EXPECT_EQ(token.value, c.value);
        }
        EXPECT_EQ(token.problem, c.problem);
    }
}

TEST(CLexer, LongTokensKeepOnlyTheirStart)
{
    // A name is kept one byte past the longest that can match, a constant as
    // far as its quote shows it; the token after them stands where it is.
    const std::string name(5000, 'n');
    const std::string digits(5000, '7');
    const std::vector<Lexed> tokens = Lex(name + " " + digits + "u x", 4096);
    ASSERT_EQ(tokens.size(), 4u);
    // The extra byte keeps a cut name from equalling any name of MaxNameBytes or fewer.
    EXPECT_EQ(tokens[0].text, std::string(MaxNameBytes + 1, 'n'));
    EXPECT_EQ(tokens[1].kind, Num);
    EXPECT_EQ(tokens[1].text, std::string(QuoteSourceBytes, '7'));
    EXPECT_EQ(tokens[1].value, TooLargeValue);
    // Columns follow the source, not the shortened text: the name ends at 5000, the digits fill
    // 5002 to 10001, the suffix is at 10002 and x at 10004.
    EXPECT_EQ(tokens[2].column, 2 * 5000 + 4u);
}

TEST(CLexer, WhatIsPassedOver)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t line; // of the token x
        std::size_t column;
    };
    const Case cases[] = {
        { "a line comment continued by a backslash", "// a \\\r\n b\nx", 3, 1 },
        { "a block comment over lines", "/* a\n b */ x", 2, 7 },
        { "a directive continued by a backslash", "#define A \\\r\n B\r\nx", 3, 1 },
        { "a comment across a directive's line end", "#if 1 /* a\n b */ + 1\nx", 3, 1 },
        { "a line comment ending a directive", "#if 1 // a\n  x", 2, 3 },
        { "quotes in a directive", "#error \"it's \\\" } {\"\nx", 2, 1 },
        { "an apostrophe in a directive", "#error don't\nx", 2, 1 },
        { "a string with escapes", "\"a\\\"b\" x", 1, 8 },
        { "a string ends at its line", "\"a\nx", 2, 1 },
        { "form feed and vertical tab", "\f\v x", 1, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Lexed> tokens = Lex(c.text, 1);
        ASSERT_GE(tokens.size(), 2u);
        // The token before End. The assertion above keeps the index from wrapping when x was
        // swallowed and End is alone.
        const Lexed& x = tokens[tokens.size() - 2];
        EXPECT_EQ(x.text, "x");
        EXPECT_EQ(x.line, c.line);
        EXPECT_EQ(x.column, c.column);
    }
}

TEST(CLexer, AnUnterminatedCommentIsAnErrorAtItsStart)
{
    try {
        Lex("x\n  y /* no end\n\n", 1);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
        EXPECT_EQ(std::string(error.what()), "Unterminated comment");
        // The place is where the comment opens, after two spaces, y and a space, not the end of
        // the text where the lexer gave up.
        EXPECT_EQ(error.line, 2u);
        EXPECT_EQ(error.column, 5u);
    }
    // In a directive too.
    EXPECT_THROW(Lex("#if 1 /* no end", 1), FormatError);
}

namespace {

// "0x1, " without end, handed out in small pieces, counting what was read.
class EndlessList : public ByteSource {
public:
    std::size_t read(char* buffer, std::size_t size) override
    {
        static constexpr char Item[] = "0x1, ";
        // Seven bytes is no multiple of the five-byte item, so the cuts move through it: the first
        // read gives "0x1, 0x", the second "1, 0x1,".
        const std::size_t count = std::min<std::size_t>(size, 7);
        for (std::size_t i = 0; i < count; ++i)
            buffer[i] = Item[(m_read + i) % (sizeof Item - 1)];
        m_read += count;
        return count;
    }
    std::size_t bytesRead() const { return m_read; }

private:
    std::size_t m_read = 0;
};

} // namespace

TEST(CLexer, ReadsNoFurtherThanTheTokensAskedFor)
{
    EndlessList source;
    CLexer lexer(source);
    for (int i = 0; i < 1000; ++i) {
        const Token token = lexer.next();
        // Numbers and commas alternate, starting with a number, so 1000 tokens are 500 items.
        ASSERT_EQ(token.kind, i % 2 ? P : Num);
    }
    // 500 items of 5 bytes, and the look-ahead of one piece.
    EXPECT_LE(source.bytesRead(), 500u * 5 + 7);
    // The last comma is at column 2499, and the lexer stands on the space after it: white space is
    // passed over only when the next token is asked for.
    EXPECT_EQ(lexer.location().column, 500u * 5);
}

TEST(CLexer, ShiftsAndScopesAreOneToken)
{
    const std::vector<Lexed> expected = {
        { P, "<<", 1, 1 },
        { P, ">>", 1, 3 },
        { P, "<", 1, 6 },
        { P, ">", 1, 8 },
        { P, "::", 1, 9 },
        { P, ":", 1, 12 },
        { TokenKind::End, "", 1, 13 },
    };
    // Pieces of one byte make each two-character token span two reads, so the lexer has to look
    // ahead across them. In ">::" the '>' stands alone and the colons pair.
    EXPECT_EQ(Lex("<<>> < >:: :", 1), expected);
}

TEST(CLexer, ADirectiveLineEndsItsTokens)
{
    PieceSource source("#define SEG_B \\\n (1 << 1) // b\nnext", 1);
    CLexer lexer(source);
    ASSERT_EQ(lexer.next().kind, Dir);
    std::vector<std::string> texts;
    // End here means the end of the directive, not of the file. The newline after the backslash
    // does not bring it, and the line comment gives no token.
    for (Token token = lexer.nextInDirective(); token.kind != TokenKind::End;
         token = lexer.nextInDirective())
        texts.push_back(token.text);
    EXPECT_EQ(texts, (std::vector<std::string> { "define", "SEG_B", "(", "1", "<<", "1", ")" }));
    // The directive has already been read to its end, so this call must not take the following
    // line with it.
    lexer.skipDirective();
    EXPECT_EQ(lexer.next().text, "next");
}

TEST(CLexer, BinaryBytesAreAnErrorAtOnce)
{
    // The zero bytes need an explicit length, since a string built from the bare literal would
    // stop at the first one and be empty. For a two-byte character the error names its first byte,
    // 0xC3 at column 5.
    for (const auto& [text, column, byte] :
        std::vector<std::tuple<std::string, std::size_t, std::string>> {
            { std::string("\0\0\0", 3), 1, "0x00" },
            { "int x\x01;", 6, "0x01" },
            { "int \xC3\xA9;", 5, "0xC3" },
            { "x \x7F", 3, "0x7F" },
        }) {
        SCOPED_TRACE(byte);
        try {
            Lex(text, 1);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& error) {
            EXPECT_EQ(std::string(error.what()), "The byte " + byte + " is not C source");
            EXPECT_EQ(error.line, 1u);
            EXPECT_EQ(error.column, column);
        }
    }
    // In comments and literals they are text; 0x1A where a line begins ends the file.
    EXPECT_EQ(Lex("/* \x01\xC3\xA9 */ \"\x02\" x\n\x1A\x01", 1).size(), 3u);
}
