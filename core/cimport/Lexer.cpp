#include "cimport/Lexer.h"

#include "CIdentifier.h"
#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vexil::cimport {

namespace {

    bool IsSpace(int c)
    {
        return c == ' ' || c == '\t' || c == '\f' || c == '\v';
    }

    bool IsDigit(int c)
    {
        return c >= '0' && c <= '9';
    }

    // u or U before or after l, L, ll, LL, z or Z, or either alone.
    bool IsIntegerSuffix(std::string_view suffix)
    {
        if (!suffix.empty() && (suffix.front() == 'u' || suffix.front() == 'U'))
            suffix.remove_prefix(1);
        else if (!suffix.empty() && (suffix.back() == 'u' || suffix.back() == 'U'))
            suffix.remove_suffix(1);
        return suffix.empty() || suffix == "l" || suffix == "L" || suffix == "ll" || suffix == "LL"
            || suffix == "z" || suffix == "Z";
    }

    void Append(std::string& text, int c, std::size_t limit)
    {
        if (text.size() < limit)
            text += static_cast<char>(c);
    }

} // namespace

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

int Lexer::raw(std::size_t ahead)
{
    if (static_cast<std::size_t>(m_end - m_p) > ahead)
        return static_cast<unsigned char>(m_p[ahead]);
    return rawSlow(ahead);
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

// Passes over the backslash-newlines at the next byte and returns it.
int Lexer::peek()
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

// Takes the next byte, which peek() returned and which is no line end.
void Lexer::step()
{
    ++m_p;
    ++m_column;
}

int Lexer::take(std::string& text, std::size_t limit)
{
    const int c = peek();
    step();
    Append(text, c, limit);
    return c;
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
            step();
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
        for (int c = peek(); c != EndOfInput && c != '\n' && c != '\r'; c = peek())
            step();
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
    }
}

Token Lexer::next()
{
    Token token;
    if (!m_ended)
        token.spaceBefore = skipSpace();
    token.spelled = token.at = location();
    const int c = m_ended ? EndOfInput : peek();
    if (c == EndOfInput || ((c == '\n' || c == '\r') && m_inDirective)) {
        m_inDirective = false;
        m_tokenStartsLine = false;
        return token;
    }
    token.spaceBefore = token.spaceBefore || m_lineStart;
    m_tokenStartsLine = m_lineStart;
    m_lineStart = false;
    if (IsDigit(c) || (c == '.' && IsDigit(peekSecond()))) {
        number(token);
    } else if (IsCIdentifierStart(c)) {
        identifier(token);
        const int q = peek();
        if ((q == '\'' || q == '"')
            && (token.text == "L" || token.text == "u" || token.text == "U" || token.text == "u8"))
            quoted(token, static_cast<char>(q));
    } else if (c == '\'' || c == '"') {
        quoted(token, static_cast<char>(c));
    } else if (c < 0x20 || c >= 0x7F) {
        badByte(c);
    } else {
        punctuator(token, c);
    }
    return token;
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
        while (s < m_end && IsCIdentifierChar(static_cast<unsigned char>(*s)))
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

// A preprocessing number, and whether it is an integer constant: hexadecimal
// (0x), binary (0b), octal (0...) or decimal, with digit separators (')
// between digits and the suffixes u, l, ll and z.
void Lexer::number(Token& token)
{
    int previous = 0;
    // The next byte of the preprocessing number, taken; EndOfInput after it.
    const auto next = [&]() -> int {
        const int c = peek();
        const bool continues = IsCIdentifierChar(c) || c == '.'
            || ((c == '+' || c == '-')
                && (previous == 'e' || previous == 'E' || previous == 'p' || previous == 'P'))
            || (c == '\'' && IsCIdentifierChar(peekSecond()));
        if (!continues)
            return EndOfInput;
        take(token.text);
        previous = c;
        return c;
    };
    int base = 10;
    int digits = 0;
    bool bad = false;
    bool tooLarge = false;
    std::uint64_t value = 0;
    int c = next();
    if (c == '0') {
        c = next();
        if (c == 'x' || c == 'X' || c == 'b' || c == 'B') {
            base = c == 'x' || c == 'X' ? 16 : 2;
            c = next();
        } else {
            base = 8;
            digits = 1;
        }
    } else if (c == '.') {
        bad = true;
    } else {
        value = static_cast<std::uint64_t>(c - '0');
        digits = 1;
        c = next();
    }
    for (;;) {
        if (c == '\'') {
            bad = bad || digits == 0;
            c = next();
            const int d = c == EndOfInput ? -1 : HexDigitValue(static_cast<char>(c));
            bad = bad || d < 0 || (base != 16 && d >= 10);
        }
        const int d = c == EndOfInput ? -1 : HexDigitValue(static_cast<char>(c));
        if (d < 0 || (base != 16 && d >= 10))
            break;
        bad = bad || d >= base;
        const auto b = static_cast<std::uint64_t>(base);
        if (value > (~std::uint64_t { 0 } - static_cast<std::uint64_t>(d)) / b)
            tooLarge = true;
        value = value * b + static_cast<std::uint64_t>(d);
        ++digits;
        c = next();
    }
    std::string suffix;
    for (; c != EndOfInput; c = next()) {
        if (suffix.size() < 4)
            suffix += static_cast<char>(c);
        else
            bad = true;
    }
    if (bad || digits == 0 || !IsIntegerSuffix(suffix)) {
        token.kind = TokenKind::BadNumber;
        token.problem = QuoteText(token.text) + " is not an integer constant";
    } else if (tooLarge) {
        token.kind = TokenKind::BadNumber;
        token.problem
            = QuoteText(token.text) + " is too large: constants go up to 0xFFFFFFFFFFFFFFFF";
    } else {
        token.kind = TokenKind::Number;
        token.value = value;
    }
}

// A character constant of one byte or an escape of one, with its value, or a
// string literal; either ends at its line's end.
void Lexer::quoted(Token& token, char quote)
{
    take(token.text);
    const auto lineEnd = [](int c) { return c == EndOfInput || c == '\n' || c == '\r'; };
    if (quote == '"') {
        token.kind = TokenKind::String;
        for (int c = peek(); !lineEnd(c); c = peek()) {
            take(token.text);
            if (c == '"')
                return;
            if (c == '\\' && !lineEnd(peek()))
                take(token.text);
        }
        token.kind = TokenKind::Other;
        token.problem = "The string " + QuoteText(token.text) + " has no closing quote";
        return;
    }
    token.kind = TokenKind::CharConstant;
    bool bad = false;
    std::uint64_t value = 0;
    const int c = peek();
    if (c == '\\') {
        take(token.text);
        const int e = peek();
        const bool hex = e == 'x';
        if (hex || (e >= '0' && e <= '7')) {
            if (hex)
                take(token.text);
            const int base = hex ? 16 : 8;
            int digits = 0;
            for (;;) {
                const int p = peek();
                const int d = p == EndOfInput ? -1 : HexDigitValue(static_cast<char>(p));
                if (d < 0 || d >= base || (!hex && digits == 3))
                    break;
                take(token.text);
                value = std::min<std::uint64_t>(
                    value * static_cast<unsigned>(base) + static_cast<unsigned>(d), 0x100);
                ++digits;
            }
            bad = digits == 0 || value > 0xFF;
        } else {
            // The byte after the backslash and the byte it stands for; '\0'
            // is an octal escape.
            constexpr std::array<std::pair<int, char>, 11> Escapes { { { 'n', '\n' }, { 't', '\t' },
                { 'r', '\r' }, { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'v', '\v' },
                { '\'', '\'' }, { '"', '"' }, { '\\', '\\' }, { '?', '?' } } };
            const auto found = std::find_if(Escapes.begin(), Escapes.end(),
                [e](const std::pair<int, char>& escape) { return escape.first == e; });
            if (found == Escapes.end()) {
                bad = true;
            } else {
                take(token.text);
                value = static_cast<unsigned char>(found->second);
            }
        }
    } else if (lineEnd(c) || c == '\'') {
        bad = true;
    } else {
        value = static_cast<std::uint64_t>(take(token.text));
    }
    if (peek() == '\'') {
        take(token.text);
    } else {
        bad = true;
        for (int b = peek(); !lineEnd(b); b = peek()) {
            take(token.text);
            if (b == '\'')
                break;
        }
    }
    if (bad) {
        token.kind = TokenKind::BadNumber;
        token.problem = QuoteText(token.text) + " is not a character constant of one byte";
    } else {
        token.value = value;
    }
}

void Lexer::punctuator(Token& token, int c)
{
    token.kind = TokenKind::Punctuator;
    take(token.text);
    // The punctuator c begins, or the longer one when the next byte is n.
    const auto longer = [&](int n, Punct withIt, Punct without) {
        if (peek() == n) {
            take(token.text);
            return withIt;
        }
        return without;
    };
    Punct p = Punct::None;
    switch (c) {
    case '[':
        p = Punct::LBracket;
        break;
    case ']':
        p = Punct::RBracket;
        break;
    case '(':
        p = Punct::LParen;
        break;
    case ')':
        p = Punct::RParen;
        break;
    case '{':
        p = Punct::LBrace;
        break;
    case '}':
        p = Punct::RBrace;
        break;
    case '~':
        p = Punct::Tilde;
        break;
    case '?':
        p = Punct::Question;
        break;
    case ';':
        p = Punct::Semicolon;
        break;
    case ',':
        p = Punct::Comma;
        break;
    case ':':
        p = peek() == '>' ? (take(token.text), Punct::RBracket)
                          : longer(':', Punct::ColonColon, Punct::Colon);
        break;
    case '.':
        if (peek() == '.' && peekSecond() == '.') {
            take(token.text);
            take(token.text);
            p = Punct::Ellipsis;
        } else {
            p = Punct::Dot;
        }
        break;
    case '-':
        p = peek() == '-'   ? (take(token.text), Punct::MinusMinus)
            : peek() == '>' ? (take(token.text), Punct::Arrow)
                            : longer('=', Punct::MinusAssign, Punct::Minus);
        break;
    case '+':
        p = peek() == '+' ? (take(token.text), Punct::PlusPlus)
                          : longer('=', Punct::PlusAssign, Punct::Plus);
        break;
    case '&':
        p = peek() == '&' ? (take(token.text), Punct::AmpAmp)
                          : longer('=', Punct::AmpAssign, Punct::Amp);
        break;
    case '|':
        p = peek() == '|' ? (take(token.text), Punct::PipePipe)
                          : longer('=', Punct::PipeAssign, Punct::Pipe);
        break;
    case '*':
        p = longer('=', Punct::StarAssign, Punct::Star);
        break;
    case '/':
        p = longer('=', Punct::SlashAssign, Punct::Slash);
        break;
    case '^':
        p = longer('=', Punct::CaretAssign, Punct::Caret);
        break;
    case '=':
        p = longer('=', Punct::EqualEqual, Punct::Assign);
        break;
    case '!':
        p = longer('=', Punct::NotEqual, Punct::Bang);
        break;
    case '#':
        p = longer('#', Punct::HashHash, Punct::Hash);
        break;
    case '%':
        if (peek() == ':') {
            take(token.text);
            p = Punct::Hash;
            if (peek() == '%' && peekSecond() == ':') {
                take(token.text);
                take(token.text);
                p = Punct::HashHash;
            }
        } else {
            p = peek() == '>' ? (take(token.text), Punct::RBrace)
                              : longer('=', Punct::PercentAssign, Punct::Percent);
        }
        break;
    case '<':
        if (peek() == '<') {
            take(token.text);
            p = longer('=', Punct::ShiftLeftAssign, Punct::ShiftLeft);
        } else {
            p = peek() == ':'   ? (take(token.text), Punct::LBracket)
                : peek() == '%' ? (take(token.text), Punct::LBrace)
                                : longer('=', Punct::LessEqual, Punct::Less);
        }
        break;
    case '>':
        if (peek() == '>') {
            take(token.text);
            p = longer('=', Punct::ShiftRightAssign, Punct::ShiftRight);
        } else {
            p = longer('=', Punct::GreaterEqual, Punct::Greater);
        }
        break;
    default:
        // '@', '$', '`' or a backslash: no token of C.
        token.kind = TokenKind::Other;
        token.problem = "Unexpected " + QuoteText(token.text);
        return;
    }
    token.punct = p;
}

} // namespace vexil::cimport
