// The front end's lexer: translation phases 1 to 3, each token's kind, text,
// value and place, the errors at once on bytes C never holds, and that it
// reads no further than it needs.

#include "../../PieceSource.h"
#include "Errors.h"
#include "cimport/Lexer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace vexil;
using namespace vexil::cimport;
using namespace vexil::test;

namespace {

// Feeds short C texts to the lexer and compares the tokens that come back with tables of expected
// kinds, texts, values and places. The helpers form a chain: one drains a lexer into a list, the
// others cut that list down to the compared fields or to its first token. Many tables run with
// several piece sizes, because where one read ends and the next begins must not change a token.
// Other tests drive a lexer by hand, since directive mode, the amount read and the reuse of a
// token show only between calls. Errors that end the lexing arrive as FormatError, while a
// malformed constant or literal stays in the list as a token with a problem text.
struct Lexed {
    TokenKind kind;
    std::string text;
    std::uint32_t line;
    std::uint32_t column;
    // Compares all four fields, so one EXPECT_EQ on two vectors checks every token and also their
    // number.
    bool operator==(const Lexed&) const = default;
};

// GoogleTest finds this by the argument's namespace and uses it to print a mismatch, with the kind
// as a bare number; without it a failure would show only raw bytes.
std::ostream& operator<<(std::ostream& out, const Lexed& t)
{
    return out << static_cast<int>(t.kind) << " '" << t.text << "' " << t.line << ':' << t.column;
}

// The End token stops the loop and isn't stored, so a text of blanks and comments alone gives an
// empty vector. Tokens with a problem don't stop it. A FormatError leaves through here to the
// caller, and the tokens gathered so far are lost with it.
std::vector<Token> Tokens(const std::string& text, std::size_t piece)
{
    PieceSource source(text, piece);
    Lexer lexer(source);
    std::vector<Token> tokens;
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next())
        tokens.push_back(token);
    return tokens;
}

// With the default piece of 1 every look-ahead has to cross a read, which is the hardest split for
// operators, splices and CR LF.
std::vector<Lexed> Lex(const std::string& text, std::size_t piece = 1)
{
    std::vector<Lexed> lexed;
    for (const Token& token : Tokens(text, piece))
        lexed.push_back({ token.kind, token.text, token.at.line, token.at.column });
    return lexed;
}

// Lexes the whole text, not just its start, so an error further on would still throw. A text
// without tokens gives a default Token rather than reading the front of an empty vector.
Token First(const std::string& text)
{
    const std::vector<Token> tokens = Tokens(text, 2);
    return tokens.empty() ? Token {} : tokens.front();
}

constexpr auto Id = TokenKind::Identifier;
constexpr auto Num = TokenKind::Number;
constexpr auto P = TokenKind::Punctuator;

} // namespace

TEST(Lexer, TokensAndTheirPlaces)
{
    const std::string text = "\xEF\xBB\xBF"
                             "static const uint16_t f[] = {\t0x1F, 'A' /* c */, 0b1'0,\r\n"
                             "  \"a}\" u8\"x\" L'b' # x\r"
                             "<stdio.h> // c\n"
                             "..1.5e+3...";
    // No directive was announced to the lexer, so <stdio.h> falls apart into five tokens. In the
    // last line the first '.' stands alone, since '..' is no token; the second has a digit after
    // it and starts a number that runs on through 'e+' and the closing dots.
    const std::vector<Lexed> expected = {
        { Id, "static", 1, 1 },
        { Id, "const", 1, 8 },
        { Id, "uint16_t", 1, 14 },
        { Id, "f", 1, 23 },
        { P, "[", 1, 24 },
        { P, "]", 1, 25 },
        { P, "=", 1, 27 },
        { P, "{", 1, 29 },
        { Num, "0x1F", 1, 31 },
        { P, ",", 1, 35 },
        { TokenKind::CharConstant, "'A'", 1, 37 },
        { P, ",", 1, 48 },
        { Num, "0b1'0", 1, 50 },
        { P, ",", 1, 55 },
        { TokenKind::String, "\"a}\"", 2, 3 },
        { TokenKind::String, "u8\"x\"", 2, 8 },
        { TokenKind::CharConstant, "L'b'", 2, 14 },
        { P, "#", 2, 19 },
        { Id, "x", 2, 21 },
        { P, "<", 3, 1 },
        { Id, "stdio", 3, 2 },
        { P, ".", 3, 7 },
        { Id, "h", 3, 8 },
        { P, ">", 3, 9 },
        { P, ".", 4, 1 },
        { TokenKind::BadNumber, ".1.5e+3...", 4, 2 },
    };
    // The largest size holds the whole text in one read, the smallest splits every token of more
    // than one byte.
    for (std::size_t piece : { std::size_t { 1 }, std::size_t { 2 }, std::size_t { 4096 } }) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(Lex(text, piece), expected);
    }
}

TEST(Lexer, EveryPunctuatorIsOneToken)
{
    // The last six entries are alternative spellings: they give the same Punct as the usual ones,
    // but the token's text stays as written, so '<:' is LBracket with the text '<:'.
    const std::vector<std::pair<std::string, Punct>> cases = {
        { "[", Punct::LBracket },
        { "]", Punct::RBracket },
        { "(", Punct::LParen },
        { ")", Punct::RParen },
        { "{", Punct::LBrace },
        { "}", Punct::RBrace },
        { ".", Punct::Dot },
        { "->", Punct::Arrow },
        { "++", Punct::PlusPlus },
        { "--", Punct::MinusMinus },
        { "&", Punct::Amp },
        { "*", Punct::Star },
        { "+", Punct::Plus },
        { "-", Punct::Minus },
        { "~", Punct::Tilde },
        { "!", Punct::Bang },
        { "/", Punct::Slash },
        { "%", Punct::Percent },
        { "<<", Punct::ShiftLeft },
        { ">>", Punct::ShiftRight },
        { "<", Punct::Less },
        { ">", Punct::Greater },
        { "<=", Punct::LessEqual },
        { ">=", Punct::GreaterEqual },
        { "==", Punct::EqualEqual },
        { "!=", Punct::NotEqual },
        { "^", Punct::Caret },
        { "|", Punct::Pipe },
        { "&&", Punct::AmpAmp },
        { "||", Punct::PipePipe },
        { "?", Punct::Question },
        { ":", Punct::Colon },
        { "::", Punct::ColonColon },
        { ";", Punct::Semicolon },
        { "...", Punct::Ellipsis },
        { "=", Punct::Assign },
        { "*=", Punct::StarAssign },
        { "/=", Punct::SlashAssign },
        { "%=", Punct::PercentAssign },
        { "+=", Punct::PlusAssign },
        { "-=", Punct::MinusAssign },
        { "<<=", Punct::ShiftLeftAssign },
        { ">>=", Punct::ShiftRightAssign },
        { "&=", Punct::AmpAssign },
        { "^=", Punct::CaretAssign },
        { "|=", Punct::PipeAssign },
        { ",", Punct::Comma },
        { "#", Punct::Hash },
        { "##", Punct::HashHash },
        { "<:", Punct::LBracket },
        { ":>", Punct::RBracket },
        { "<%", Punct::LBrace },
        { "%>", Punct::RBrace },
        { "%:", Punct::Hash },
        { "%:%:", Punct::HashHash },
    };
    for (const auto& [text, punct] : cases) {
        SCOPED_TRACE(text);
        // Alone, followed by a name, and split by backslash-newlines.
        std::string spliced;
        // Puts a splice after every character: '<<=' becomes three lines, and with the 'a' added
        // below the operator must still be joined across them.
        for (const char c : text)
            spliced += std::string(1, c) + "\\\n";
        for (const std::string& input : { text, text + "a", spliced + "a" }) {
            const std::vector<Token> tokens = Tokens(input, 1);
            // Stops the test here if nothing was lexed, as the checks below index the first token.
            ASSERT_FALSE(tokens.empty());
            EXPECT_EQ(tokens[0].kind, P);
            EXPECT_EQ(tokens[0].punct, punct);
            // The text is compared with the unspliced spelling, so the backslashes and line ends
            // must not show up in it.
            EXPECT_EQ(tokens[0].text, text);
            // No punctuator ends in 'a', so the last byte tells whether a name was appended: two
            // tokens with it, one without. A punctuator broken in two would raise the count.
            EXPECT_EQ(tokens.size(), input.back() == 'a' ? 2u : 1u);
        }
    }
    // The longest punctuator first, but no '..' token.
    EXPECT_EQ(Lex("a<<=b..c"),
        (std::vector<Lexed> { { Id, "a", 1, 1 }, { P, "<<=", 1, 2 }, { Id, "b", 1, 5 },
            { P, ".", 1, 6 }, { P, ".", 1, 7 }, { Id, "c", 1, 8 } }));
}

TEST(Lexer, LineEndsAndSplices)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Lexed> expected;
    };
    // A token's place is that of its first character, in lines as they stand in the file before
    // splicing. In '0x0\⏎477 y' the number is at 1:1, and y at 2:5 because 477 and the blank fill
    // columns 1 to 4 of the second line. The byte 0x01 after 0x1A proves that reading stops there:
    // lexed, it would throw.
    const Case cases[] = {
        { "LF, CR LF and CR", "a\nb\r\nc\rd",
            { { Id, "a", 1, 1 }, { Id, "b", 2, 1 }, { Id, "c", 3, 1 }, { Id, "d", 4, 1 } } },
        { "a line comment ends at a lone CR", "a // c\rb",
            { { Id, "a", 1, 1 }, { Id, "b", 2, 1 } } },
        { "a line comment continued", "// a \\\r\n b\nx", { { Id, "x", 3, 1 } } },
        { "a block comment over lines", "/* a\r b\r\n */ x", { { Id, "x", 3, 5 } } },
        { "a splice in a number", "0x0\\\n477 y", { { Num, "0x0477", 1, 1 }, { Id, "y", 2, 5 } } },
        { "a splice in a name", "SEG\\\r\n_A", { { Id, "SEG_A", 1, 1 } } },
        { "a splice with CR alone", "SEG\\\r_A", { { Id, "SEG_A", 1, 1 } } },
        { "a splice before a token", "\\\n  x", { { Id, "x", 2, 3 } } },
        { "a splice in a comment's start", "/\\\n* c */x", { { Id, "x", 2, 7 } } },
        { "a splice in a string", "\"a\\\nb\"", { { TokenKind::String, "\"ab\"", 1, 1 } } },
        { "form feed and vertical tab", "\f\v x", { { Id, "x", 1, 4 } } },
        { "0x1A where a line begins ends the file", "x\n\x1A\x01", { { Id, "x", 1, 1 } } },
        { "a byte-order mark only at the start", "\xEF\xBB\xBFx", { { Id, "x", 1, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces of 1 part a backslash from its line end and CR from LF, pieces of 3 do so at some
        // places only, and 4096 holds each text whole.
        for (std::size_t piece : { std::size_t { 1 }, std::size_t { 3 }, std::size_t { 4096 } })
            EXPECT_EQ(Lex(c.text, piece), c.expected);
    }
    // The value must come from the joined digits: stopping at the splice would give 0 instead of
    // 0x477.
    EXPECT_EQ(First("0x0\\\n477").value, 0x0477u);
}

TEST(Lexer, ConstantsAndTheirValues)
{
    struct Case {
        std::string text;
        TokenKind kind;
        std::uint64_t value;
        // The default lets the valid constants leave the problem out; it is compared all the same,
        // so a valid constant must carry no message.
        std::string problem = {};
    };
    // Each message starts with the token's own text in quotes. A character constant brings its own
    // quotes along, hence the doubled ones in ''ab''.
    const std::string notInteger = " is not an integer constant";
    const std::string notCharacter = " is not a character constant of one byte";
    constexpr auto Char = TokenKind::CharConstant;
    constexpr auto Bad = TokenKind::BadNumber;
    // A sign after an 'e' belongs to the number, even in hexadecimal: '0x1E+1' is one bad token,
    // not a sum. A leading 0 makes a number octal, so 017 is 15 and 08 is bad. The size limit is
    // on the value, not on the count of digits: a zero before sixteen F's still fits. An octal
    // escape takes at most three digits, so '\1234' holds two characters and is refused.
    const Case cases[] = {
        { "0x1F,", Num, 0x1F },
        // Around the limits of the plain hexadecimal and decimal ones.
        { "0xFFFFFFFFFFFFFFF", Num, 0x0FFFFFFFFFFFFFFF },
        { "0x0FFFFFFFFFFFFFFFF", Num, ~std::uint64_t { 0 } },
        { "0xaBcDeF", Num, 0xABCDEF },
        { "999999999999999999", Num, 999999999999999999 },
        { "9999999999999999999", Num, 9999999999999999999u },
        { "00", Num, 0 },
        { "0x1g", Bad, 0, "'0x1g'" + notInteger },
        { "0x1.", Bad, 0, "'0x1.'" + notInteger },
        { "0x1E+1", Bad, 0, "'0x1E+1'" + notInteger },
        { "0xe-", Bad, 0, "'0xe-'" + notInteger },
        { "12a", Bad, 0, "'12a'" + notInteger },
        { "0XfFu", Num, 0xFF },
        { "0b1'0000", Num, 16 },
        { "017", Num, 15 },
        { "0", Num, 0 },
        { "1'000", Num, 1000 },
        { "1uLL", Num, 1 },
        { "1LLu", Num, 1 },
        { "1z", Num, 1 },
        { "1uz", Num, 1 },
        { "4294967295", Num, 0xFFFFFFFF },
        { "4294967296", Num, 0x100000000 },
        { "18446744073709551615u", Num, ~std::uint64_t { 0 } },
        { "0xFFFFFFFFFFFFFFFF", Num, ~std::uint64_t { 0 } },
        { "18446744073709551616", Bad, 0,
            "'18446744073709551616' is too large: constants go up to 0xFFFFFFFFFFFFFFFF" },
        { "0x1FFFFFFFFFFFFFFFF", Bad, 0,
            "'0x1FFFFFFFFFFFFFFFF' is too large: constants go up to 0xFFFFFFFFFFFFFFFF" },
        { "08", Bad, 0, "'08'" + notInteger },
        { "0b", Bad, 0, "'0b'" + notInteger },
        { "0x", Bad, 0, "'0x'" + notInteger },
        { "0b12", Bad, 0, "'0b12'" + notInteger },
        { "1e3", Bad, 0, "'1e3'" + notInteger },
        { "1e+3", Bad, 0, "'1e+3'" + notInteger },
        { "1.5", Bad, 0, "'1.5'" + notInteger },
        { "1lL", Bad, 0, "'1lL'" + notInteger },
        { "1uull", Bad, 0, "'1uull'" + notInteger },
        { "'A'", Char, 'A' },
        { "'\"'", Char, '"' },
        { "'\\n'", Char, '\n' },
        { "'\\?'", Char, '?' },
        { "'\\x41'", Char, 0x41 },
        { "'\\xff'", Char, 0xFF },
        { "'\\101'", Char, 0101 },
        { "'\\0'", Char, 0 },
        { "u'x'", Char, 'x' },
        { "'\\1234'", Bad, 0, "''\\1234''" + notCharacter },
        { "'\\x100'", Bad, 0, "''\\x100''" + notCharacter },
        { "'\\x'", Bad, 0, "''\\x''" + notCharacter },
        { "'\\q'", Bad, 0, "''\\q''" + notCharacter },
        { "''", Bad, 0, "''''" + notCharacter },
        { "'ab' ", Bad, 0, "''ab''" + notCharacter },
        { "'a\r\n'", Bad, 0, "''a'" + notCharacter },
        { "'", Bad, 0, "'''" + notCharacter },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reads in pieces of two bytes, so numbers of more than two bytes are put together across
        // reads.
        const Token token = First(c.text);
        EXPECT_EQ(token.kind, c.kind);
        EXPECT_EQ(token.value, c.value);
        EXPECT_EQ(token.problem, c.problem);
        // Goes by the quote character, so it passes over the character constants and also the
        // numbers with digit separators, such as 1'000.
        if (c.text.find('\'') != std::string::npos)
            continue;
        // Held whole with a byte after it, as most numbers of a file are.
        const std::vector<Token> whole = Tokens(c.text + " ,", c.text.size() + 2);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(whole[0].kind, c.kind);
        EXPECT_EQ(whole[0].value, c.value);
        EXPECT_EQ(whole[0].problem, c.problem);
        // Cuts the commas and blanks off the end of the case's text: for '0x1F,' the last other
        // character is at index 3, so four characters are kept.
        EXPECT_EQ(whole[0].text, c.text.substr(0, c.text.find_last_not_of(", ") + 1));
    }
    // Two quotes after a digit: the number ends at the first, a character
    // constant follows.
    const std::vector<Token> tokens = Tokens("1''0", 1);
    // A separator needs a digit after it, so the first quote isn't taken into the number. The two
    // quotes then form an empty character constant, which is a BadNumber.
    ASSERT_GE(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, "1");
    EXPECT_EQ(tokens[1].kind, TokenKind::BadNumber);
}

TEST(Lexer, HeaderNamesInDirectivesOnly)
{
    PieceSource source("# include <avr/pgm space.h> x\n<a.h>\n#define A 1 \\\n 2\nb", 2);
    Lexer lexer(source);
    EXPECT_TRUE(lexer.next().is(Punct::Hash));
    EXPECT_TRUE(lexer.atLineStart());
    // Called right after the '#', before the next token is asked for. From here the end of the
    // line comes back as an End token, which outside a directive marks the end of the file.
    lexer.directive();
    EXPECT_TRUE(lexer.next().isIdentifier("include"));
    // Tells about the token handed out last: true after the '#', false after the word behind it.
    EXPECT_FALSE(lexer.atLineStart());
    // Has to be asked for in place of next(), which would split the name at '<', the slash and the
    // blank. The blank inside the brackets is part of the name.
    const Token header = lexer.nextHeaderName();
    EXPECT_EQ(header.kind, TokenKind::HeaderName);
    EXPECT_EQ(header.text, "<avr/pgm space.h>");
    EXPECT_TRUE(lexer.next().isIdentifier("x"));
    // This End closes the directive only. The lexer leaves directive mode by itself and the next
    // call goes on with the following line.
    EXPECT_EQ(lexer.next().kind, TokenKind::End);
    EXPECT_FALSE(lexer.inDirective());
    // The same kind of spelling outside a directive is five tokens: this '<' and the four passed
    // over below.
    EXPECT_TRUE(lexer.next().is(Punct::Less));
    EXPECT_TRUE(lexer.atLineStart());
    lexer.next();
    lexer.next();
    lexer.next();
    lexer.next();
    ASSERT_TRUE(lexer.next().is(Punct::Hash));
    lexer.directive();
    std::vector<std::string> texts;
    // The backslash-newline keeps the directive open over two lines, so the 2 still belongs to it
    // and End comes after it.
    for (Token t = lexer.next(); t.kind != TokenKind::End; t = lexer.next())
        texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string> { "define", "A", "1", "2" }));
    const Token b = lexer.next();
    EXPECT_TRUE(b.isIdentifier("b"));
    EXPECT_EQ(b.at, (SourceLocation { 0, 5, 1 }));
}

TEST(Lexer, BinaryBytesAreAnErrorAtOnce)
{
    for (const auto& [text, line, column, byte] :
        std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t, std::string>> {
            { std::string("\0\0\0", 3), 1, 1, "0x00" },
            { "int x\x01;", 1, 6, "0x01" },
            { "int \xC3\xA9;", 1, 5, "0xC3" },
            { "x \x7F", 1, 3, "0x7F" },
            { "a\r\n\r\n  \x1B", 3, 3, "0x1B" },
            { "#define A \x02", 1, 11, "0x02" },
        }) {
        SCOPED_TRACE(byte);
        try {
            Tokens(text, 1);
            // Reached only if nothing was thrown. ADD_FAILURE records the failure and goes on, so
            // the loop still tries the other bytes.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& error) {
            EXPECT_EQ(std::string(error.what()), "The byte " + byte + " is not C source");
            EXPECT_EQ(error.line, line);
            EXPECT_EQ(error.column, column);
        }
    }
    // In comments and literals they are text.
    EXPECT_EQ(Tokens("/* \x01\xC3\xA9 */ \"\x02\xC3\xA9\" // \x7F\nx", 1).size(), 2u);
}

TEST(Lexer, AnUnterminatedCommentIsAnErrorAtItsStart)
{
    try {
        Tokens("x\n  y /* no end\n\n", 1);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
        EXPECT_EQ(std::string(error.what()), "Unterminated comment");
        EXPECT_EQ(error.line, 2u);
        EXPECT_EQ(error.column, 5u);
    }
}

TEST(Lexer, UnterminatedLiteralsAreTokensToTheLineEnd)
{
    // The literal ends before the line end, so the damage is kept to one line and x on the next
    // one is lexed as usual.
    const std::vector<Token> tokens = Tokens("\"abc\nx", 1);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].kind, TokenKind::Other);
    EXPECT_EQ(tokens[0].problem, "The string '\"abc' has no closing quote");
    EXPECT_TRUE(tokens[1].isIdentifier("x"));
    // Printable characters that start no token give an Other token with a problem, whereas the
    // control bytes and bytes above 0x7F throw.
    EXPECT_EQ(First("@").kind, TokenKind::Other);
    EXPECT_EQ(First("$").problem, "Unexpected '$'");
}

namespace {

// "SEG_A, " without end, or one comment without end, in small pieces,
// counting what was read.
class Endless : public ByteSource {
public:
    // The start is handed out once, then the item over and over. The item must not be empty, as
    // the position is taken modulo its length.
    explicit Endless(std::string start, std::string item)
        : m_start(std::move(start))
        , m_item(std::move(item))
    {
    }
    // Gives at most 7 bytes however large the buffer is, and never 0 for a buffer with room, so a
    // reader that waits for the end of the source would not return.
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t count = std::min<std::size_t>(size, 7);
        // The position goes on from call to call, so an item may be split between two reads. With
        // an empty start and 'SEG_A, ' position 9 is index 2 of the item, the 'G'.
        for (std::size_t i = 0; i < count; ++i, ++m_read)
            buffer[i] = m_read < m_start.size() ? m_start[m_read]
                                                : m_item[(m_read - m_start.size()) % m_item.size()];
        return count;
    }
    std::uint64_t bytesRead() const { return m_read; }

private:
    std::string m_start;
    std::string m_item;
    // Serves both as the position in the endless text and as the count that the test checks.
    std::uint64_t m_read = 0;
};

} // namespace

TEST(Lexer, ReadsNoFurtherThanTheTokensAskedFor)
{
    Endless source("", "SEG_A, ");
    Lexer lexer(source);
    // Names come at even steps and commas at odd ones, so 1000 tokens use up 500 items.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(lexer.next().kind, i % 2 ? P : Id);
    // 500 items of 7 bytes, and the look-ahead of a piece.
    EXPECT_LE(source.bytesRead(), 500u * 7 + 7);
    // The last comma is byte 3499 and the blank after it byte 3500, so the bound of 3498 leaves a
    // byte of room. It keeps the lexer's own count from lagging behind the tokens handed out.
    EXPECT_GE(lexer.bytesRead(), 500u * 7 - 2);
}

TEST(Lexer, LongTokensKeepTheirStartAndTheirPlace)
{
    const std::string name(5000, 'n');
    const std::string digits(5000, '1');
    // The name, the number and the string are each one token longer than what is stored of them.
    // The bytes past the limit must be consumed, or they would come back as further tokens and the
    // count of four would be wrong.
    const std::vector<Token> tokens = Tokens(name + " 0b" + digits + "u \"" + name + "\" x", 4096);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].text, std::string(MaxTokenBytes, 'n'));
    EXPECT_EQ(tokens[1].kind, TokenKind::BadNumber);
    EXPECT_EQ(tokens[1].text.size(), MaxTokenBytes);
    EXPECT_EQ(tokens[2].kind, TokenKind::String);
    // Columns count all bytes, not just those kept: three runs of 5000, plus 0b, u, two quotes and
    // three blanks, make 15008 bytes before x.
    EXPECT_EQ(tokens[3].at.column, 3 * 5000 + 9u);
}

namespace {

// Each token's kind, text, value and place, to compare two reads.
using Description
    = std::tuple<TokenKind, std::string, std::uint64_t, std::uint32_t, std::uint32_t, bool>;

// Fills one token again and again through the overload that takes it by reference, so something
// left over from the token before would show up in the comparison too. The order of the fields
// matters: the test below reads the text as element 1 and the space flag as element 5.
std::vector<Description> Described(Lexer& lexer)
{
    std::vector<Description> described;
    Token token;
    for (lexer.next(token); token.kind != TokenKind::End; lexer.next(token))
        described.emplace_back(
            token.kind, token.text, token.value, token.at.line, token.at.column, token.spaceBefore);
    return described;
}

} // namespace

// The fast paths scan the bytes the reader holds, a piece of 64 KiB: a token,
// a splice or a line end across the end of a piece reads as it does with the
// whole text held at once, and so does one that ends the file.
TEST(Lexer, TokensAcrossTheReadersPieces)
{
    // Has to match the size in which the reader asks for bytes; otherwise the padding would put
    // the cases somewhere other than at the end of a piece.
    constexpr std::size_t Piece = std::size_t { 1 } << 16;
    struct Case {
        const char* name;
        std::string text;
        std::string firstText; // the first token's text, as written after splicing
        bool secondSpaced = false; // space or a line end before the second token
    };
    // The text expected first is that of the first token, which needn't start the case: for the
    // comment it is the x behind it. The cases with blanks or CR LF check that the space flag
    // survives when the boundary falls between the blank and the next token.
    const Case cases[] = {
        { "a name", "SEG_A|SEG_G2", "SEG_A" },
        { "a name of 15 bytes, the longest held in place", "ABCDEFGHIJKLMNO,", "ABCDEFGHIJKLMNO" },
        { "a name of 16 bytes", "ABCDEFGHIJKLMNOP,", "ABCDEFGHIJKLMNOP" },
        { "a long name", std::string(3000, 'n') + ",", std::string(MaxTokenBytes, 'n') },
        { "a hexadecimal number", "0x1234u,", "0x1234u" },
        { "a decimal number", "65535,", "65535" },
        { "a spliced number", "0x0\\\n477,", "0x0477" },
        { "a name spliced with CR LF", "SEG\\\r\n_A|", "SEG_A" },
        { "a name spliced with CR", "SEG\\\r_A|", "SEG_A" },
        { "CR LF between tokens", "a\r\nb", "a", true },
        { "a punctuator of three bytes", "<<=x", "<<=" },
        { "a spliced punctuator", "<\\\n<=x", "<<=" },
        { "a comment", "/* a\r\n */x", "x" },
        { "a character constant", "'\\x41',", "'\\x41'" },
        { "a string", "\"ab\\\"c\",", "\"ab\\\"c\"" },
        { "single spaces", "a b  c", "a", true },
        { "a space before a comment", "a /**/b", "a", true },
        { "a space before a splice", "a \\\nb", "a", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case from a few bytes before the end of the first piece to past
        // it, and once so that its last byte is the file's.
        for (std::size_t before = 0; before <= c.text.size() + 1; ++before) {
            // Pads with blanks so that the case begins the given number of bytes before the
            // boundary. For '65535,' and 3 there are 65533 blanks, 655 ends the first piece and 35
            // starts the second. At 0 the case opens the second piece; at the last value it ends a
            // byte short of the boundary.
            const std::string text = std::string(Piece - before, ' ') + c.text;
            for (const bool full : { true, false }) {
                SCOPED_TRACE(before);
                // Without its last byte the text mostly ends inside or right behind a token, so
                // the end of the file takes the place of the delimiter.
                const std::string file = full ? text : text.substr(0, text.size() - 1);
                // The reference result: this lexer works on the whole text through a view, so the
                // string has to outlive it.
                Lexer whole(std::string_view { file });
                PieceSource source(file, Piece);
                Lexer pieces(source);
                const auto expected = Described(whole);
                ASSERT_EQ(Described(pieces), expected);
                // The shortened text is checked only against the reference, because it may have no
                // token left: the comment case loses its x.
                if (full) {
                    ASSERT_FALSE(expected.empty());
                    EXPECT_EQ(std::get<1>(expected.front()), c.firstText);
                    // The comment case has a single token, so there may be no second one to look
                    // at.
                    if (expected.size() > 1) {
                        EXPECT_EQ(std::get<5>(expected[1]), c.secondSpaced);
                    }
                }
            }
        }
    }
}

// Reading into one token again and again leaves nothing of the one before.
TEST(Lexer, ATokenUsedAgainKeepsNothingOfTheLast)
{
    // The order is chosen so that each token sets something the next must clear: a problem, then a
    // value, then a long text before a short one.
    PieceSource source("0x1G 'a' \"s\" SEG_A_LONGER_THAN_SSO_LIMIT a", 3);
    Lexer lexer(source);
    Token token;
    lexer.next(token);
    EXPECT_EQ(token.kind, TokenKind::BadNumber);
    lexer.next(token);
    EXPECT_EQ(token.kind, TokenKind::CharConstant);
    EXPECT_EQ(token.value, 'a');
    // The message of 0x1G must be gone, although this token is of a kind that can carry one
    // itself.
    EXPECT_TRUE(token.problem.empty());
    lexer.next(token);
    EXPECT_EQ(token.text, "\"s\"");
    // A string has no value, so the 97 of 'a' must have been reset and not just left alone.
    EXPECT_EQ(token.value, 0u);
    lexer.next(token);
    EXPECT_EQ(token.text, "SEG_A_LONGER_THAN_SSO_LIMIT");
    lexer.next(token);
    // One character after a text of 27: an overwrite that kept the old length would show here.
    EXPECT_EQ(token.text, "a");
    EXPECT_EQ(token.kind, TokenKind::Identifier);
    lexer.next(token);
    EXPECT_EQ(token.kind, TokenKind::End);
}

// An operator of one byte before a name, a digit or a blank is taken at once;
// whatever else follows it still decides: a longer operator, a splice, the
// end of the reader's piece.
TEST(Lexer, OperatorsBeforeNamesAndAtTheirBoundaries)
{
    // The splice cases pull in both directions: '|', a splice and '|' make one '||', while a
    // splice before B leaves a single '|'. In 'A-1+B' the plus ends the number, since no 'e'
    // stands before it. The last case has the operator as the final byte, with nothing to look at
    // behind it.
    const std::vector<std::pair<std::string, std::vector<Punct>>> cases = {
        { "A|B", { Punct::Pipe } },
        { "A| B", { Punct::Pipe } },
        { "A|\tB", { Punct::Pipe } },
        { "A||B", { Punct::PipePipe } },
        { "A|=B", { Punct::PipeAssign } },
        { "A|\\\n|B", { Punct::PipePipe } },
        { "A|\\\nB", { Punct::Pipe } },
        { "A&&B&C", { Punct::AmpAmp, Punct::Amp } },
        { "A-1+B*C^D", { Punct::Minus, Punct::Plus, Punct::Star, Punct::Caret } },
        { "A==B=C!D!=E", { Punct::EqualEqual, Punct::Assign, Punct::Bang, Punct::NotEqual } },
        { "A->B--C++D", { Punct::Arrow, Punct::MinusMinus, Punct::PlusPlus } },
        { "A|", { Punct::Pipe } },
    };
    for (const auto& [text, puncts] : cases)
        for (const std::size_t piece : { std::size_t { 1 }, std::size_t { 2 }, text.size() }) {
            // The size of the text puts everything in one read, so the quick way is open there,
            // while single bytes force the look-ahead across reads.
            std::vector<Punct> found;
            std::string spelled;
            for (const Token& token : Tokens(text, piece)) {
                if (token.kind == TokenKind::Punctuator) {
                    found.push_back(token.punct);
                    spelled += token.text;
                }
            }
            EXPECT_EQ(found, puncts) << text << " in pieces of " << piece;
            std::string operators;
            std::string unspliced = text;
            // Removes one splice, a backslash and its line feed, per round until none is left.
            for (std::size_t at; (at = unspliced.find("\\\n")) != std::string::npos;)
                unspliced.erase(at, 2);
            // Builds the expected spelling from the text itself: 'A->B--C++D' gives '->--++'. The
            // tokens' texts in a row must equal it, so no operator character is dropped, doubled
            // or left with a splice in it.
            for (const char c : unspliced)
                if (std::string_view("|&-+*^=!>").find(c) != std::string_view::npos)
                    operators += c;
            EXPECT_EQ(spelled, operators) << text;
        }
    // A blank before the operator moves its column to 3, and the name taken right behind it must
    // follow at 4.
    EXPECT_EQ(Lex("A |B"),
        (std::vector<Lexed> { { TokenKind::Identifier, "A", 1, 1 },
            { TokenKind::Punctuator, "|", 1, 3 }, { TokenKind::Identifier, "B", 1, 4 } }));
}
