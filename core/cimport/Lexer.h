#pragma once

// The lexer of the C front end: translation phases 1 to 3 over a source read
// piece by piece, so that memory stays bounded whatever the length of a
// line, a comment or a token. A byte that C source never holds outside
// comments and literals is a FormatError at once, so binary input ends at
// its first bytes.

#include "cimport/Token.h"
#include "file/TextLines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexil::cimport {

// Throws Error with the message, at the token's place: in a macro's body the
// body's place, and the message names where the macro was used. files name
// the files by index, as Preprocessor::files() gives them.
template <class Error>
[[noreturn]] void ThrowLocated(
    const Token& token, const std::vector<std::string>& files, const std::string& message);

// The same at a place that is no token's.
template <class Error>
[[noreturn]] void ThrowLocated(
    const SourceLocation& at, const std::vector<std::string>& files, const std::string& message);

// "font.c:12:9", as messages name a place.
std::string PlaceText(const SourceLocation& at, const std::vector<std::string>& files);

struct NumberReading;

// The lexer's classes of bytes (Lexer.cpp): bits of LexerClasses[byte].
enum : std::uint8_t {
    ByteIdentifier = 1, // a letter, a digit or '_'
    ByteNameStart = 2, // a letter or '_'
    ByteBlank = 4, // ' ' or tab
    ByteLonePunct = 8, // a punctuator of one byte that no byte after lengthens
    ByteSpaceStart = 16, // space, a line end, '/', '\\' or 0x1A: where skipping may start
};
extern const std::array<std::uint8_t, 256> LexerClasses;

inline bool ByteIs(char c, std::uint8_t bits)
{
    return (LexerClasses[static_cast<unsigned char>(c)] & bits) != 0;
}

class Lexer {
public:
    // file: the index of the source in the read's file table; fileName: how
    // an error names it (empty for the imported file, as VexilError::file).
    explicit Lexer(ByteSource& source, std::uint32_t file = 0, std::string fileName = {});
    explicit Lexer(std::string_view bytes, std::uint32_t file = 0, std::string fileName = {});

    // The next token; End at the end of the source or at a byte 0x1A where a
    // line begins. In a directive (after directive()), End at the line's end
    // too, and the line is over.
    Token next()
    {
        Token token;
        next(token);
        return token;
    }
    // The same into token, whose buffers are used again.
    void next(Token& token);

    // The token just returned by next() was the first of its line: a '#'
    // there starts a directive.
    bool atLineStart() const { return m_tokenStartsLine; }

    // From now to the end of the current line, next() gives End at the line's end.
    void directive() { m_inDirective = true; }
    bool inDirective() const { return m_inDirective; }

    // In a directive: a header name <...> when the line goes on with one,
    // else the next token as next() gives it.
    Token nextHeaderName();

    // In a directive: passes over the rest of its line.
    void skipLine();

    // Bytes taken from the source so far.
    std::uint64_t bytesRead() const
    {
        return m_consumed + static_cast<std::uint64_t>(m_p - m_base);
    }

    // Where the next byte stands.
    SourceLocation location() const { return { m_file, m_line, m_column }; }

private:
    static constexpr int EndOfInput = -1;

    // The byte ahead bytes after the next one, splices not passed over.
    int raw(std::size_t ahead)
    {
        if (static_cast<std::size_t>(m_end - m_p) > ahead)
            return static_cast<unsigned char>(m_p[ahead]);
        return rawSlow(ahead);
    }
    int rawSlow(std::size_t ahead);
    // Passes over the backslash-newlines at the next byte and returns it.
    int peek()
    {
        for (;;) {
            const int c = raw(0);
            if (c != '\\')
                return c;
            const int n = raw(1);
            if (n != '\n' && n != '\r')
                return c;
            ++m_p;
            newLine();
        }
    }
    int peekSecond();
    // Takes the next byte, which peek() returned and which is no line end.
    void step()
    {
        ++m_p;
        ++m_column;
    }
    int take(std::string& text, std::size_t limit = MaxTokenBytes)
    {
        const int c = peek();
        step();
        if (text.size() < limit)
            text += static_cast<char>(c);
        return c;
    }
    bool lineEndAhead();
    void newLine();
    bool skipSpace();
    bool comment();
    void identifier(Token& token);
    // A plain constant, or false with nothing taken; number() reads any.
    bool plainNumber(Token& token);
    void number(Token& token);
    void finishNumber(Token& token, const NumberReading& reading);
    void quoted(Token& token, char quote);
    void punctuator(Token& token, int c);
    [[noreturn]] void badByte(int c);

    ByteReader m_in;
    const char* m_base = nullptr; // the bytes held, from m_p to m_end
    const char* m_p = nullptr;
    const char* m_end = nullptr;
    std::uint64_t m_consumed = 0; // bytes skipped in m_in before m_base
    std::uint32_t m_file = 0;
    std::uint32_t m_line = 1;
    std::uint32_t m_column = 1;
    std::string m_fileName;
    bool m_lineStart = true;
    bool m_tokenStartsLine = false;
    bool m_inDirective = false;
    bool m_ended = false;
    bool m_atStart = true;
};

} // namespace vexil::cimport
