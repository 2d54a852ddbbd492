#pragma once

// The tokens of C source after translation phases 1 to 3 (a byte-order mark
// dropped, LF, CR LF and CR line ends, backslash-newline splices anywhere),
// each with its kind, so that no reader compares strings to know what a token
// is, and with where it was written and where it was used. The front end's
// own types live in vexil::cimport; what the rest of the system calls is in
// CTableImport.h.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace vexil::cimport {

// A place in one of the files of a read: the file's index in the read's file
// table (0 is the file being imported), line and column counted from 1 in
// bytes of the spliced line as the user's editor shows it (the line where the
// token starts). line 0: no place.
struct SourceLocation {
    std::uint32_t file = 0;
    std::uint32_t line = 0;
    std::uint32_t column = 0;

    bool operator==(const SourceLocation&) const = default;
};

enum class TokenKind : std::uint8_t {
    End, // the end of the input, or the end of a directive's line
    Identifier, // also keywords: C has no reserved words before phase 7
    Number, // a preprocessing number; value holds an integer constant's value
    BadNumber, // a preprocessing number that is no integer constant; problem says why
    CharConstant, // 'x', L'x', u'x', U'x', u8'x'; value holds its value
    String, // "…" with any prefix, text as written
    HeaderName, // <stdio.h> in an #include line only
    Punctuator, // punct says which
    Other, // a byte that is no token of C ('@', '$', '`', a lone '\'): an error where it is read
};

// Every punctuator of C and C++ that a table or a macro file can hold.
enum class Punct : std::uint8_t {
    None,
    LBracket,
    RBracket,
    LParen,
    RParen,
    LBrace,
    RBrace,
    Dot,
    Arrow, //
    PlusPlus,
    MinusMinus,
    Amp,
    Star,
    Plus,
    Minus,
    Tilde,
    Bang, //
    Slash,
    Percent,
    ShiftLeft,
    ShiftRight,
    Less,
    Greater,
    LessEqual,
    GreaterEqual, //
    EqualEqual,
    NotEqual,
    Caret,
    Pipe,
    AmpAmp,
    PipePipe,
    Question,
    Colon,
    ColonColon, //
    Semicolon,
    Ellipsis,
    Assign,
    StarAssign,
    SlashAssign,
    PercentAssign,
    PlusAssign, //
    MinusAssign,
    ShiftLeftAssign,
    ShiftRightAssign,
    AmpAssign,
    CaretAssign,
    PipeAssign, //
    Comma,
    Hash,
    HashHash, //
};

// The punctuator that the byte c alone spells; None for a byte that spells none.
constexpr Punct PunctOfByte(char c)
{
    switch (c) {
    case '[':
        return Punct::LBracket;
    case ']':
        return Punct::RBracket;
    case '(':
        return Punct::LParen;
    case ')':
        return Punct::RParen;
    case '{':
        return Punct::LBrace;
    case '}':
        return Punct::RBrace;
    case '.':
        return Punct::Dot;
    case '&':
        return Punct::Amp;
    case '*':
        return Punct::Star;
    case '+':
        return Punct::Plus;
    case '-':
        return Punct::Minus;
    case '~':
        return Punct::Tilde;
    case '!':
        return Punct::Bang;
    case '/':
        return Punct::Slash;
    case '%':
        return Punct::Percent;
    case '<':
        return Punct::Less;
    case '>':
        return Punct::Greater;
    case '^':
        return Punct::Caret;
    case '|':
        return Punct::Pipe;
    case '?':
        return Punct::Question;
    case ':':
        return Punct::Colon;
    case ';':
        return Punct::Semicolon;
    case '=':
        return Punct::Assign;
    case ',':
        return Punct::Comma;
    case '#':
        return Punct::Hash;
    default:
        return Punct::None;
    }
}

// Each punctuator as C spells it, by its kind; one table at namespace scope,
// so that no call copies it.
inline constexpr std::string_view PunctTexts[] = { "", "[", "]", "(", ")", "{", "}", ".", "->",
    "++", "--", "&", "*", "+", "-", "~", "!", "/", "%", "<<", ">>", "<", ">",
    "<=", ">=", "==", "!=", "^", "|", "&&", "||", "?", ":", "::", ";", "...", "=",
    "*=", "/=", "%=", "+=", "-=", "<<=", ">>=", "&=", "^=", "|=", ",", "#", "##" };
static_assert(std::size(PunctTexts) == static_cast<std::size_t>(Punct::HashHash) + 1);

// A punctuator as C spells it ("<<=", "::"); empty for None.
constexpr std::string_view PunctText(Punct punct)
{
    const auto index = static_cast<std::size_t>(punct);
    return index < std::size(PunctTexts) ? PunctTexts[index] : std::string_view {};
}

struct Token {
    TokenKind kind = TokenKind::End;
    Punct punct = Punct::None;
    // Space or a line end stood before this token (for '#' stringizing and
    // for comparing with cpp's output; not for meaning).
    bool spaceBefore = false;
    // A macro's name that stood inside that macro's own expansion: it is
    // never expanded, however often it is rescanned.
    bool painted = false;
    // The value of a Number (its digits and base; the suffix in text) or of a
    // CharConstant. A constant past 64 bits is a BadNumber.
    std::uint64_t value = 0;
    // The token as written (after splicing), up to MaxTokenBytes bytes.
    std::string text;
    // For BadNumber: why it is none ("'0x' has no digits").
    std::string problem;
    // Where the token was written: in a macro's body, the definition's place.
    SourceLocation spelled;
    // Where it stands in the stream that was read: for a token from a macro
    // expansion, the place of the outermost macro name used; otherwise spelled.
    SourceLocation at;

    bool is(Punct p) const { return kind == TokenKind::Punctuator && punct == p; }
    bool isIdentifier(std::string_view name) const
    {
        return kind == TokenKind::Identifier && text == name;
    }
    bool fromMacro() const { return !(spelled == at); }

    // Member by member, the texts by their own swap: the readers that hold
    // a value's tokens in place swap them for each value, and the generic
    // swap's three moves of each text cost three times as much.
    friend void swap(Token& a, Token& b) noexcept
    {
        std::swap(a.kind, b.kind);
        std::swap(a.punct, b.punct);
        std::swap(a.spaceBefore, b.spaceBefore);
        std::swap(a.painted, b.painted);
        std::swap(a.value, b.value);
        a.text.swap(b.text);
        // Almost always both empty: nothing to swap.
        if (!a.problem.empty() || !b.problem.empty())
            a.problem.swap(b.problem);
        std::swap(a.spelled, b.spelled);
        std::swap(a.at, b.at);
    }
};

// A token's text is kept up to this many bytes; a longer name matches no array
// name, and messages quote its start.
inline constexpr std::size_t MaxTokenBytes = 1024;

} // namespace vexil::cimport
