/*
 * Turns a byte stream into C tokens, one a call. next() and nextInDirective() share token(), which
 * passes over space and comments, looks at the byte that follows and hands constants to number()
 * or character(). Bytes are consumed through get(), which keeps the position that messages name.
 * m_lineStart carries over between calls and decides whether a '#' opens a preprocessor line; the
 * caller then reads that line with nextInDirective() or drops it with skipDirective(), and both
 * leave its line feed for next(). Malformed constants come back as BadNumber, while stray bytes
 * and unterminated comments throw.
 */
#include "cimport/CLexer.h"
#include "cimport/PreprocessedTokens.h"

#include "CIdentifier.h"
#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vexil {

namespace {

    bool IsBlank(int c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }

    // u or U before or after l, L, ll or LL, or either alone.
    bool IsIntegerSuffix(std::string_view suffix)
    {
        // One u goes, from the front or else the back, and the rest must be the l part alone:
        // "ull" and "LLU" pass, "uu" and "lL" do not.
        if (!suffix.empty() && (suffix.front() == 'u' || suffix.front() == 'U'))
            suffix.remove_prefix(1);
        else if (!suffix.empty() && (suffix.back() == 'u' || suffix.back() == 'U'))
            suffix.remove_suffix(1);
        return suffix.empty() || suffix == "l" || suffix == "L" || suffix == "ll" || suffix == "LL";
    }

    // A saturated value stays saturated in any base from 2 up, and as value never exceeds 2^32
    // here, the product cannot overflow 64 bits.
    std::uint64_t AppendDigit(std::uint64_t value, int base, int digit)
    {
        return std::min(
            value * static_cast<unsigned>(base) + static_cast<unsigned>(digit), TooLargeValue);
    }

} // namespace

Token CLexer::next()
{
    return token(false);
}

Token CLexer::nextInDirective()
{
    return token(true);
}

Token CLexer::token(bool inDirective)
{
    skipSpace(inDirective);
    Token token;
    token.at = m_at;
    const int c = peek();
    // Nothing is read here, so a further call in the directive gives End again, and next() still
    // finds the line feed that begins a line.
    if (c == End || (inDirective && c == '\n') || (c == 0x1A && m_lineStart))
        return token;
    if (c >= '0' && c <= '9')
        return number(std::move(token));
    if (c == '\'')
        return character(std::move(token));
    if (IsCIdentifierStart(c)) {
        token.kind = TokenKind::Identifier;
        while (IsCIdentifierChar(peek())) {
            const int b = get();
            if (token.text.size() <= MaxNameBytes)
                token.text += static_cast<char>(b);
        }
        return token;
    }
    if (c < 0x20 || c >= 0x7F) {
        std::string byte = "0x";
        AppendHex(byte, static_cast<std::uint32_t>(c), 2);
        ThrowAt<FormatError>(m_at, "The byte " + byte + " is not C source");
    }
    token.kind = c == '#' && m_lineStart && !inDirective ? TokenKind::Directive : TokenKind::Punct;
    m_lineStart = false;
    token.text = static_cast<char>(get());
    const int n = peek();
    // Joins two bytes at most: "<<<" comes as "<<" and "<".
    if ((c == '<' || c == '>' || c == ':') && n == c)
        token.text += static_cast<char>(get());
    if (c == '"')
        skipQuoted('"');
    token.punct = PunctOf(token.text);
    return token;
}

void CLexer::skipDirective()
{
    // The last byte other than '\r', so a backslash continues the line before "\r\n" as before
    // "\n".
    int previous = 0;
    for (int c = peek(); c != End; c = peek()) {
        if (c == '\n' && previous != '\\')
            return;
        // The line feeds inside a block comment are consumed here and do not end the directive; a
        // // comment stops before its line feed, which then does.
        if (c == '/' && comment()) {
            previous = 0;
            continue;
        }
        get();
        // The apostrophe of "#error don't" opens a quote that skipQuoted() gives up at the line
        // end, so the directive still ends there.
        if (c == '"' || c == '\'')
            skipQuoted(static_cast<char>(c));
        if (c != '\r')
            previous = c;
    }
}

int CLexer::get()
{
    const int c = peek();
    if (c == End)
        return End;
    m_in.skip(1);
    if (c == '\n') {
        ++m_at.line;
        m_at.column = 1;
    } else {
        ++m_at.column;
    }
    return c;
}

// The byte is consumed even when text is full, so a long constant is read to its end and valued
// whole. Callers peek first: at End the -1 would be appended as a byte.
int CLexer::take(Token& token)
{
    const int c = get();
    if (token.text.size() < QuoteSourceBytes)
        token.text += static_cast<char>(c);
    return c;
}

void CLexer::skipSpace(bool inDirective)
{
    for (;;) {
        const int c = peek();
        if (inDirective && c == '\\' && (peek(1) == '\n' || peek(1) == '\r')) {
            // A line continued.
            get();
            if (peek() == '\r')
                get();
            if (peek() == '\n')
                get();
            continue;
        }
        if (inDirective && c == '\n')
            return;
        if (IsBlank(c)) {
            // Line feeds inside a comment do not pass here, so a '#' behind a block comment that
            // began after code starts no directive.
            m_lineStart = m_lineStart || c == '\n';
            get();
        } else if (c != '/' || !comment()) {
            // token() tests the flag for these two bytes, so they must leave it as it is.
            if (c != '#' && c != 0x1A)
                m_lineStart = false;
            return;
        }
    }
}

// At a '/': passes over the comment that starts there; false, with nothing
// read, when none does.
bool CLexer::comment()
{
    const int c = peek(1);
    if (c != '/' && c != '*')
        return false;
    // The missing end shows only at the end of the file, when m_at is far from the place to
    // report.
    const Location start = m_at;
    get();
    get();
    int previous = 0;
    if (c == '/') {
        // A backslash at the end of the line continues the comment.
        for (int b = peek(); b != End; b = peek()) {
            if (b == '\n' && previous != '\\')
                break;
            if (b != '\r')
                previous = b;
            get();
        }
        return true;
    }
    for (;;) {
        const int b = get();
        if (b == End)
            ThrowAt<FormatError>(start, "Unterminated comment");
        if (previous == '*' && b == '/')
            return true;
        previous = b;
    }
}

// The rest of a string or character literal that is passed over; it ends at
// its quote or at the end of the line.
void CLexer::skipQuoted(char quote)
{
    for (int c = peek(); c != End && c != '\n'; c = peek()) {
        get();
        if (c == quote)
            return;
        // The byte after a backslash goes with it, so an escaped quote does not end the literal.
        if (c == '\\' && peek() != End)
            get();
    }
}

// An integer constant: hexadecimal (0x), binary (0b), octal (0...) or decimal,
// with digit separators (') and the suffixes u and l.
Token CLexer::number(Token token)
{
    int base = 10;
    int digits = 0;
    bool bad = false;
    // A lone 0 is already a digit, so "0" is valid; after 0x or 0b digits stays 0, and the prefix
    // alone is refused.
    if (take(token) == '0') {
        const int c = peek();
        if (c == 'x' || c == 'X' || c == 'b' || c == 'B') {
            take(token);
            base = c == 'x' || c == 'X' ? 16 : 2;
        } else {
            base = 8;
            digits = 1;
        }
    } else {
        token.value = static_cast<std::uint64_t>(token.text[0] - '0');
        digits = 1;
    }
    for (;;) {
        const int next = peek();
        // A digit separator stands between two digits.
        const bool separator = next == '\'' && digits > 0;
        const int c = separator ? peek(1) : next;
        const int digit = c == End ? -1 : HexDigitValue(static_cast<char>(c));
        // Decimal digits too large for the base are still read, so 019 is one bad constant, not 01
        // and 9. Letters end a number that is not hexadecimal and go to the suffix.
        if (digit < 0 || (base == 16 ? false : digit >= 10))
            break;
        if (separator)
            take(token);
        take(token);
        bad = bad || digit >= base;
        // For 0x1F the value is 1, then 1 * 16 + 15 = 31.
        token.value = AppendDigit(token.value, base, digit);
        ++digits;
    }
    std::string suffix;
    // Taking '.' too makes 1.5 one bad constant.
    while (IsCIdentifierChar(peek()) || peek() == '.') {
        const int c = take(token);
        if (suffix.size() < 4)
            suffix += static_cast<char>(c);
        else
            bad = true;
    }
    token.kind = TokenKind::Number;
    if (bad || digits == 0 || !IsIntegerSuffix(suffix)) {
        token.kind = TokenKind::BadNumber;
        token.problem = QuoteText(token.text) + " is not an integer constant";
    }
    return token;
}

// A character constant: one byte, or an escape of one.
Token CLexer::character(Token token)
{
    take(token);
    token.kind = TokenKind::Number;
    const int c = peek();
    if (c == '\\') {
        take(token);
        const int e = peek();
        const bool hex = e == 'x';
        if (hex || (e >= '0' && e <= '7')) {
            if (hex)
                take(token);
            const int base = hex ? 16 : 8;
            int digits = 0;
            for (;;) {
                const int d = peek() == End ? -1 : HexDigitValue(static_cast<char>(peek()));
                // '\101' runs through 1, 8 and 65. Hexadecimal digits have no limit, and
                // saturation keeps an overlong value above 0xFF.
                if (d < 0 || d >= base || (!hex && digits == 3))
                    break;
                take(token);
                token.value = AppendDigit(token.value, base, d);
                ++digits;
            }
            if (digits == 0 || token.value > 0xFF)
                token.kind = TokenKind::BadNumber;
        } else {
            // The byte after the backslash and the byte it stands for; '\0'
            // is an octal escape.
            constexpr std::array<std::pair<int, char>, 11> Escapes { { { 'n', '\n' }, { 't', '\t' },
                { 'r', '\r' }, { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'v', '\v' },
                { '\'', '\'' }, { '"', '"' }, { '\\', '\\' }, { '?', '?' } } };
            const auto found = std::find_if(Escapes.begin(), Escapes.end(),
                [e](const std::pair<int, char>& escape) { return escape.first == e; });
            if (found == Escapes.end()) {
                token.kind = TokenKind::BadNumber;
            } else {
                take(token);
                token.value = static_cast<unsigned char>(found->second);
            }
        }
    } else if (c == End || c == '\'' || c == '\n' || c == '\r') {
        // In '' the second quote is left to be taken as the closing one below.
        token.kind = TokenKind::BadNumber;
    } else {
        token.value = static_cast<std::uint64_t>(take(token));
    }
    if (peek() == '\'') {
        take(token);
    } else {
        token.kind = TokenKind::BadNumber;
        // Passes over the rest of a constant like 'ab' so that it does not come back as tokens,
        // but leaves the line end for skipSpace() to set m_lineStart.
        for (int b = peek(); b != End && b != '\n' && b != '\r'; b = peek()) {
            take(token);
            if (b == '\'')
                break;
        }
    }
    if (token.kind == TokenKind::BadNumber)
        token.problem = QuoteText(token.text) + " is not a character constant of one byte";
    return token;
}

} // namespace vexil
