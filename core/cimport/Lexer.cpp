#include "cimport/Lexer.h"

#include "CIdentifier.h"
#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vexil::cimport {

namespace {

    constexpr bool IsSpace(int c)
    {
        return c == ' ' || c == '\t' || c == '\f' || c == '\v';
    }

    constexpr bool IsDigit(int c)
    {
        return c >= '0' && c <= '9';
    }

    // The punctuator of one byte that c is when the byte after it is a
    // letter, a digit, '_' or a blank, which lengthen no punctuator: the
    // OR-ed names of a table ("SEG_A|SEG_D") need no call then. None for a
    // byte that needs punctuator()'s look at what follows.
    Punct ShortOperator(char c)
    {
        switch (c) {
        case '|':
        case '&':
        case '+':
        case '-':
        case '*':
        case '^':
        case '!':
        case '=':
            return PunctOfByte(c);
        default:
            return Punct::None;
        }
    }

} // namespace

// What each byte can begin or continue, one load per byte in the hot loops,
// as SQLite's tokenizer does. Built from the identifier rule of
// CIdentifier.h, so that there is still one rule.
constexpr std::array<std::uint8_t, 256> LexerClasses = [] {
    std::array<std::uint8_t, 256> classes {};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t bits = 0;
        if (IsCIdentifierChar(c))
            bits |= ByteIdentifier;
        if (IsCIdentifierStart(c))
            bits |= ByteNameStart;
        if (c == ' ' || c == '\t')
            bits |= ByteBlank;
        // What skipSpace() may pass over or stop at: space, a line end, a
        // comment's '/', a splice's backslash, the 0x1A that ends a file.
        if (IsSpace(c) || c == '\n' || c == '\r' || c == '/' || c == '\\' || c == 0x1A)
            bits |= ByteSpaceStart;
        classes[static_cast<std::size_t>(c)] = bits;
    }
    // The punctuators of one byte that no next byte lengthens.
    for (const char c : { '[', ']', '(', ')', '{', '}', '~', '?', ';', ',' })
        classes[static_cast<unsigned char>(c)] |= ByteLonePunct;
    return classes;
}();

std::string PlaceText(const SourceLocation& at, const std::vector<std::string>& files)
{
    std::string text = at.file < files.size() ? files[at.file] : std::string();
    text += ':' + std::to_string(at.line) + ':' + std::to_string(at.column);
    return text;
}

template <class Error>
void ThrowLocated(
    const SourceLocation& at, const std::vector<std::string>& files, const std::string& message)
{
    Error error(message);
    error.line = at.line;
    error.column = at.column;
    if (at.file != 0 && at.file < files.size())
        error.file = files[at.file];
    throw error;
}

template <class Error>
void ThrowLocated(
    const Token& token, const std::vector<std::string>& files, const std::string& message)
{
    if (!token.fromMacro())
        ThrowLocated<Error>(token.spelled, files, message);
    ThrowLocated<Error>(token.spelled, files,
        message + " (in the expansion of a macro at " + PlaceText(token.at, files) + ")");
}

template void ThrowLocated<FormatError>(
    const SourceLocation&, const std::vector<std::string>&, const std::string&);
template void ThrowLocated<ConversionError>(
    const SourceLocation&, const std::vector<std::string>&, const std::string&);
template void ThrowLocated<IoError>(
    const SourceLocation&, const std::vector<std::string>&, const std::string&);
template void ThrowLocated<FormatError>(
    const Token&, const std::vector<std::string>&, const std::string&);
template void ThrowLocated<ConversionError>(
    const Token&, const std::vector<std::string>&, const std::string&);

Lexer::Lexer(ByteSource& source, std::uint32_t file, std::string fileName)
    : m_in(source)
    , m_file(file)
    , m_fileName(std::move(fileName))
{
}

Lexer::Lexer(std::string_view bytes, std::uint32_t file, std::string fileName)
    : m_in(bytes)
    , m_file(file)
    , m_fileName(std::move(fileName))
{
}

int Lexer::rawSlow(std::size_t ahead)
{
    const auto used = static_cast<std::size_t>(m_p - m_base);
    m_in.skip(used);
    m_consumed += used;
    m_in.peek(ahead + 1);
    const std::string_view held = m_in.available();
    m_base = m_p = held.data();
    m_end = m_base + held.size();
    if (m_atStart) {
        m_atStart = false;
        // A UTF-8 byte-order mark is no part of the source.
        if (m_in.peek(3) == "\xEF\xBB\xBF") {
            m_p += 3;
            return rawSlow(ahead);
        }
    }
    return held.size() > ahead ? static_cast<unsigned char>(m_p[ahead]) : EndOfInput;
}

// The byte after the next one, backslash-newlines passed over, nothing taken.
int Lexer::peekSecond()
{
    std::size_t i = 0;
    for (int seen = 0;; ++seen) {
        while (raw(i) == '\\' && (raw(i + 1) == '\n' || raw(i + 1) == '\r'))
            i += raw(i + 1) == '\r' && raw(i + 2) == '\n' ? 3 : 2;
        if (seen == 1)
            return raw(i);
        ++i;
    }
}

// Takes a line end at the next byte: LF, CR LF or CR.
void Lexer::newLine()
{
    if (raw(0) == '\r' && raw(1) == '\n')
        ++m_p;
    ++m_p;
    ++m_line;
    m_column = 1;
}

void Lexer::badByte(int c)
{
    std::string byte = "0x";
    AppendHex(byte, static_cast<std::uint32_t>(c), 2);
    FormatError error("The byte " + byte + " is not C source");
    error.line = m_line;
    error.column = m_column;
    error.file = m_fileName;
    throw error;
}

// Passes over white space and comments; true when there were any. Stops at a
// line end in a directive.
bool Lexer::skipSpace()
{
    bool any = false;
    for (;;) {
        const int c = peek();
        if (IsSpace(c)) {
            const char* p = m_p + 1;
            while (p < m_end && ByteIs(*p, ByteBlank))
                ++p;
            m_column += static_cast<std::uint32_t>(p - m_p);
            m_p = p;
        } else if (c == '\n' || c == '\r') {
            if (m_inDirective)
                return any;
            newLine();
            m_lineStart = true;
        } else if (c == '/' && comment()) {
        } else if (c == 0x1A && m_lineStart) {
            m_ended = true;
            return any;
        } else {
            return any;
        }
        any = true;
    }
}

// At a '/': passes over the comment that starts there; false, with nothing
// taken, when none does.
bool Lexer::comment()
{
    const int second = peekSecond();
    if (second != '/' && second != '*')
        return false;
    const SourceLocation start = location();
    step();
    peek();
    step();
    if (second == '/') {
        for (int c = peek(); c != EndOfInput && c != '\n' && c != '\r'; c = peek()) {
            const char* p = m_p + 1;
            while (p < m_end && *p != '\n' && *p != '\r' && *p != '\\')
                ++p;
            m_column += static_cast<std::uint32_t>(p - m_p);
            m_p = p;
        }
        return true;
    }
    for (bool star = false;;) {
        const int c = peek();
        if (c == EndOfInput) {
            FormatError error("Unterminated comment");
            error.line = start.line;
            error.column = start.column;
            error.file = m_fileName;
            throw error;
        }
        if (c == '\n' || c == '\r') {
            newLine();
            star = false;
            continue;
        }
        step();
        if (star && c == '/')
            return true;
        star = c == '*';
        if (!star) {
            // Up to the next byte that can matter.
            const char* p = m_p;
            while (p < m_end && *p != '*' && *p != '\n' && *p != '\r' && *p != '\\')
                ++p;
            m_column += static_cast<std::uint32_t>(p - m_p);
            m_p = p;
        }
    }
}

// A plain hexadecimal or decimal constant held whole, by far the most common:
// valued in the one pass that finds its end. Anything else (a suffix, a
// separator, a splice, more digits than 64 bits surely hold, a byte after it
// that would lengthen the pp-number) is left to the full reading.
bool Lexer::plainNumber(Token& token)
{
    const char* p = m_p;
    std::uint64_t v = 0;
    std::size_t digits = 0;
    if (m_end - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x') {
        for (p += 2; p < m_end; ++p, ++digits) {
            const char c = *p;
            if (c >= '0' && c <= '9')
                v = v << 4 | static_cast<unsigned>(c - '0');
            else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                v = v << 4 | static_cast<unsigned>((c | 0x20) - 'a' + 10);
            else
                break;
        }
        // 0x1E+1 is one pp-number.
        if (digits == 0 || digits > 16
            || (p < m_end && (*p == '+' || *p == '-') && (p[-1] | 0x20) == 'e'))
            return false;
    } else {
        for (; p < m_end && *p >= '0' && *p <= '9'; ++p, ++digits)
            v = v * 10 + static_cast<unsigned>(*p - '0');
        // 012 is octal, and 19 digits may pass 64 bits.
        if (digits > 18 || (digits > 1 && m_p[0] == '0'))
            return false;
    }
    if (p == m_end || IsCIdentifierChar(static_cast<unsigned char>(*p)) || *p == '.' || *p == '\\'
        || *p == '\'')
        return false;
    const auto count = static_cast<std::size_t>(p - m_p);
    token.text.assign(m_p, count);
    token.value = v;
    token.kind = TokenKind::Number;
    m_column += static_cast<std::uint32_t>(count);
    m_p = p;
    return true;
}

void Lexer::next(Token& token)
{
    token.kind = TokenKind::End;
    token.punct = Punct::None;
    token.painted = false;
    token.value = 0;
    token.text.clear();
    token.problem.clear();
    // Most tokens follow another or a single space: no call for those.
    if (m_ended || m_atStart)
        token.spaceBefore = !m_ended && skipSpace();
    else if (m_p < m_end && !ByteIs(*m_p, ByteSpaceStart))
        token.spaceBefore = false;
    else if (m_p + 1 < m_end && *m_p == ' ' && !ByteIs(m_p[1], ByteSpaceStart)) {
        ++m_p;
        ++m_column;
        token.spaceBefore = true;
    } else
        token.spaceBefore = !m_ended && skipSpace();
    token.spelled = token.at = location();
    const int c = m_ended ? EndOfInput : peek();
    if (c == EndOfInput || ((c == '\n' || c == '\r') && m_inDirective)) {
        m_inDirective = false;
        m_tokenStartsLine = false;
        return;
    }
    token.spaceBefore = token.spaceBefore || m_lineStart;
    m_tokenStartsLine = m_lineStart;
    m_lineStart = false;
    if (ByteIs(static_cast<char>(c), ByteLonePunct)) {
        // ',' '{' '}' and the like: the byte is the whole token.
        token.kind = TokenKind::Punctuator;
        token.punct = PunctOfByte(static_cast<char>(c));
        token.text.assign(1, static_cast<char>(c));
        step();
        return;
    }
    if (ByteIs(static_cast<char>(c), ByteNameStart)) {
        identifier(token);
        if (token.text.size() <= 2) {
            const int q = peek();
            if ((q == '\'' || q == '"')
                && (token.text == "L" || token.text == "u" || token.text == "U"
                    || token.text == "u8"))
                quoted(token, static_cast<char>(q));
        }
        return;
    }
    if (m_p + 1 < m_end && (ByteIs(m_p[1], ByteIdentifier) || m_p[1] == ' ' || m_p[1] == '\t')) {
        const Punct p = ShortOperator(static_cast<char>(c));
        if (p != Punct::None) {
            token.kind = TokenKind::Punctuator;
            token.punct = p;
            token.text.assign(1, static_cast<char>(c));
            step();
            return;
        }
    }
    if (IsDigit(c) || (c == '.' && IsDigit(peekSecond()))) {
        if (!plainNumber(token))
            number(token);
    } else if (c == '\'' || c == '"') {
        quoted(token, static_cast<char>(c));
    } else if (c < 0x20 || c >= 0x7F) {
        badByte(c);
    } else {
        punctuator(token, c);
    }
}

Token Lexer::nextHeaderName()
{
    skipSpace();
    if (peek() != '<')
        return next();
    Token token;
    token.spaceBefore = true;
    token.spelled = token.at = location();
    token.kind = TokenKind::HeaderName;
    take(token.text);
    for (int c = peek(); c != EndOfInput && c != '\n' && c != '\r'; c = peek()) {
        if (c < 0x20 && c != '\t')
            badByte(c);
        take(token.text);
        if (c == '>')
            return token;
    }
    token.kind = TokenKind::Other;
    token.problem = "The header name " + QuoteText(token.text) + " has no '>'";
    return token;
}

void Lexer::skipLine()
{
    while (m_inDirective)
        next();
}

void Lexer::identifier(Token& token)
{
    token.kind = TokenKind::Identifier;
    for (;;) {
        const char* s = m_p;
        while (s < m_end && ByteIs(*s, ByteIdentifier))
            ++s;
        const auto count = static_cast<std::size_t>(s - m_p);
        if (token.text.size() < MaxTokenBytes)
            token.text.append(m_p, std::min(count, MaxTokenBytes - token.text.size()));
        m_column += static_cast<std::uint32_t>(count);
        m_p = s;
        if (s < m_end && *s != '\\')
            return;
        if (!IsCIdentifierChar(peek()))
            return;
    }
}

} // namespace vexil::cimport
