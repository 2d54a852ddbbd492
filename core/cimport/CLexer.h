#pragma once

// The tokens of C source as the table import needs them: integer and character
// constants with their values, names, and single bytes of punctuation, each
// with its line and column. Comments and white space are passed over; a
// preprocessor line is a token of its own that the reader skips or reads.

#include "cimport/Token.h"
#include "file/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexil {

// Where a byte of the file stands: line and column counted from 1, in bytes.
// file: the header the byte is in, as messages name it; null for the file
// being read. For a token of a macro defined in a header, defined is where
// the header's definition wrote it (definedFile null otherwise).
struct Location {
    std::size_t line = 1;
    std::size_t column = 1;
    const std::string* file = nullptr;
    const std::string* definedFile = nullptr;
    std::size_t definedLine = 0;
    std::size_t definedColumn = 0;
};

// Error with the message and the place it is about; a token of a header's
// macro names the definition's place too.
template <class Error> Error ErrorAt(const Location& at, const std::string& message)
{
    Error error(at.definedFile ? message + " (inside the definition at " + *at.definedFile + ":"
                + std::to_string(at.definedLine) + ":" + std::to_string(at.definedColumn) + ")"
                               : message);
    error.line = at.line;
    error.column = at.column;
    if (at.file)
        error.file = *at.file;
    return error;
}

// Throws that error.
template <class Error> [[noreturn]] void ThrowAt(const Location& at, const std::string& message)
{
    throw ErrorAt<Error>(at, message);
}

enum class TokenKind {
    End,
    Number, // an integer or character constant with its value
    BadNumber, // a constant that is none, with the reason in problem
    Identifier,
    Punct, // C punctuation: one byte, or "<<", ">>", "::"; a string literal is one '"'
    Directive, // the '#' that starts a preprocessor line
};

struct Token {
    TokenKind kind = TokenKind::End;
    Location at;
    // The value of a Number, saturated at TooLargeValue.
    std::uint64_t value = 0;
    // The token as written, up to QuoteSourceBytes bytes (a name up to
    // MaxNameBytes + 1, so a longer one is known to be longer).
    std::string text;
    std::string problem;
    // A Punct's punctuator; None for a '"' or a byte that is none.
    cimport::Punct punct = cimport::Punct::None;

    // Whether this is the punctuator of the byte c, by its kind; a '"' by its text.
    bool is(char c) const
    {
        if (kind != TokenKind::Punct)
            return false;
        const cimport::Punct of = cimport::PunctOfByte(c);
        return of != cimport::Punct::None ? punct == of : text.size() == 1 && text[0] == c;
    }
    bool is(cimport::Punct of) const { return kind == TokenKind::Punct && punct == of; }
    bool isName(std::string_view name) const
    {
        return kind == TokenKind::Identifier && text == name;
    }
};

// Where the values of constants stop counting: above anything a table holds.
inline constexpr std::uint64_t TooLargeValue = std::uint64_t { 1 } << 32;
// Names longer than this are kept no further and match no array name.
inline constexpr std::size_t MaxNameBytes = 1024;

// Where the tokens of a file come from: its bytes, or a preprocessor.
class SourceTokens {
public:
    virtual ~SourceTokens() = default;
    virtual Token next() = 0;
    // After a Directive token: the next token of the same line; End at its end.
    virtual Token nextInDirective() = 0;
    // After a Directive token: passes over the rest of its line.
    virtual void skipDirective() = 0;
    // Where the next token stands: after the last one, the end of the file.
    virtual const Location& location() const = 0;
};

// Reads the source piece by piece as the tokens need it: memory stays bounded
// whatever the length of a comment, a line or a token, and an endless source
// gives its tokens one after the other.
class CLexer : public SourceTokens {
public:
    explicit CLexer(ByteSource& source)
        : m_in(source)
    {
    }

    // The next token; End at the end of the file, or at a byte 0x1A where a
    // line begins. Errors are FormatError "Unterminated comment" at the
    // comment's start, and FormatError at a byte that C source never holds
    // outside comments and literals (a NUL, a control byte), so that binary
    // input ends at once.
    Token next() override;

    // After a Directive token: the next token of the same line, continued by
    // a backslash before the line end; End at the line's end.
    Token nextInDirective() override;

    // After a Directive token: passes over the rest of its line, continued by
    // a backslash before the line end, with the comments and quotes in it.
    void skipDirective() override;

    // Where the next byte stands: after the last token, the end of the file.
    const Location& location() const override { return m_at; }

private:
    static constexpr int End = -1;

    // The byte `ahead` bytes after the next one (0 or 1), or End.
    int peek(std::size_t ahead = 0)
    {
        const std::string_view bytes = m_in.peek(ahead + 1);
        return bytes.size() > ahead ? static_cast<unsigned char>(bytes[ahead]) : End;
    }
    int get();
    int take(Token& token);

    void skipSpace(bool inDirective);
    Token token(bool inDirective);
    bool comment();
    void skipQuoted(char quote);
    Token number(Token token);
    Token character(Token token);

    ByteReader m_in;
    Location m_at;
    // Nothing but white space and comments since the last line end: a '#'
    // here starts a preprocessor line.
    bool m_lineStart = true;
};

} // namespace vexil
