// The literals and punctuators of the lexer.

#include "CIdentifier.h"
#include "Utilities.h"
#include "cimport/Lexer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace vexil::cimport {

namespace {

    // u or U before or after l, L, ll, LL, z or Z, or either alone.
    bool IsIntegerSuffix(std::string_view suffix)
    {
        // At most one u is dropped, from one end only, and what remains must match a spelling
        // whole: "ull" leaves "ll" and passes, "ulu" leaves "lu" and fails.
        if (!suffix.empty() && (suffix.front() == 'u' || suffix.front() == 'U'))
            suffix.remove_prefix(1);
        else if (!suffix.empty() && (suffix.back() == 'u' || suffix.back() == 'U'))
            suffix.remove_suffix(1);
        // Both letters of a pair must have the same case, so "lL" fails. An empty rest covers no
        // suffix as well as a lone u.
        return suffix.empty() || suffix == "l" || suffix == "L" || suffix == "ll" || suffix == "LL"
            || suffix == "z" || suffix == "Z";
    }

    // The value of a constant with no suffix and no separator, hexadecimal
    // (0x, up to 15 digits) or decimal (up to 18 digits, no leading 0), which
    // can never be too large: the numbers of a table, taken without
    // NumberReading. False for every other spelling, which NumberReading
    // reads.
    bool PlainInteger(std::string_view text, std::uint64_t& value)
    {
        std::uint64_t v = 0;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            // Seventeen bytes are the prefix and 15 digits, 60 bits in all, so the shifts below
            // lose nothing.
            if (text.size() > 17)
                return false;
            for (std::size_t i = 2; i < text.size(); ++i) {
                const char c = text[i];
                unsigned digit;
                if (c >= '0' && c <= '9')
                    digit = static_cast<unsigned>(c - '0');
                else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                    digit = static_cast<unsigned>((c | 0x20) - 'a' + 10);
                else
                    return false;
                v = v << 4 | digit;
            }
        } else {
            // A lone "0" passes, while "012" is octal and "0x" without digits lands here too; both
            // are refused. The text must not be empty, since its first byte is read unchecked.
            if (text.size() > 18 || (text[0] == '0' && text.size() > 1))
                return false;
            for (const char c : text) {
                if (c < '0' || c > '9')
                    return false;
                v = v * 10 + static_cast<unsigned>(c - '0');
            }
        }
        // Written on success only, so after a refusal token.value still holds the 0 that next()
        // put there.
        value = v;
        return true;
    }

} // namespace

// An integer constant read byte by byte: hexadecimal (0x), binary (0b),
// octal (0...) or decimal, digit separators (') between digits, and the
// suffixes u, l, ll and z; anything else makes it bad.
struct NumberReading {
    // The phase only moves forward: AfterZero lasts one byte, to tell a base prefix from an octal
    // constant, and Suffix is never left.
    enum class Phase { First, AfterZero, Digits, Suffix };
    Phase phase = Phase::First;
    int base = 10;
    // Digits since the base prefix. The leading 0 of an octal constant counts as one, which makes
    // "0" valid and "0x" not.
    int digits = 0;
    bool bad = false;
    // Once set it stays set, and value is then meaningless.
    bool tooLarge = false;
    // True while the last byte read was a separator, which catches a doubled one and one that no
    // digit follows.
    bool separator = false;
    std::uint64_t value = 0;
    // The longest valid suffix has three letters, as "ull", so four bytes hold any valid one, and
    // whatever does not fit is bad anyway.
    char suffix[4] = {};
    std::size_t suffixLength = 0;

    // All state is in the fields, so a constant may arrive in pieces. The first byte must be a
    // digit or '.'. For "0x1F", '0' sets base 8, 'x' changes it to 16 and clears digits, '1' gives
    // 1 and 'F' gives 1 * 16 + 15 = 31.
    void feed(char c)
    {
        switch (phase) {
        case Phase::First:
            if (c == '0') {
                base = 8;
                digits = 1;
                phase = Phase::AfterZero;
            } else if (c == '.') {
                // A number that begins with '.' is no integer; what follows is merely swallowed as
                // suffix.
                bad = true;
                phase = Phase::Suffix;
            } else {
                value = static_cast<std::uint64_t>(c - '0');
                digits = 1;
                phase = Phase::Digits;
            }
            return;
        case Phase::AfterZero:
            // A byte that is no base letter falls through and is judged as an octal digit, a
            // separator or a suffix, as the 'u' of "0u".
            phase = Phase::Digits;
            if (c == 'x' || c == 'X' || c == 'b' || c == 'B') {
                base = c == 'x' || c == 'X' ? 16 : 2;
                // The 0 counted before was part of the prefix, so at least one digit must still
                // come.
                digits = 0;
                return;
            }
            [[fallthrough]];
        case Phase::Digits: {
            if (c == '\'') {
                bad = bad || digits == 0 || separator;
                separator = true;
                return;
            }
            const int d = HexDigitValue(c);
            // 8 and 9 count as digits even in base 8 or 2 and are then marked bad, so "09" fails
            // as a digit, not as a suffix. Letters are digits in base 16 only; elsewhere they
            // begin the suffix.
            if (d >= 0 && (base == 16 || d < 10)) {
                bad = bad || d >= base;
                // The short circuit stops the arithmetic after the first overflow. With
                // 18446744073709551616 the multiplication still gives 18446744073709551610, and
                // adding the last 6 overflows.
                tooLarge = tooLarge
                    || __builtin_mul_overflow(value, static_cast<std::uint64_t>(base), &value)
                    || __builtin_add_overflow(value, static_cast<std::uint64_t>(d), &value);
                ++digits;
                separator = false;
                return;
            }
            // A separator right before the suffix, as in "1'u", is bad. The byte itself falls
            // through to become the suffix's first.
            bad = bad || separator;
            phase = Phase::Suffix;
            [[fallthrough]];
        }
        case Phase::Suffix:
            if (suffixLength < sizeof suffix)
                suffix[suffixLength++] = c;
            else
                bad = true;
            return;
        }
    }

    // A whole number at once, as feed() byte by byte would read it.
    void feedAll(std::string_view text)
    {
        // Needs a fresh reading and a text that is not empty. Here i passes the prefix, then the
        // digits, and ends at the suffix.
        std::size_t i = 0;
        phase = Phase::Digits;
        if (text[0] == '.') {
            bad = true;
            return;
        }
        if (text[0] == '0') {
            // OR with 0x20 folds the case, so 'X' and 'B' match too.
            const char x = text.size() > 1 ? static_cast<char>(text[1] | 0x20) : 0;
            if (x == 'x' || x == 'b') {
                base = x == 'x' ? 16 : 2;
                i = 2;
            } else {
                base = 8;
                digits = 1;
                i = 1;
            }
        }
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\'') {
                bad = bad || digits == 0 || separator;
                separator = true;
                continue;
            }
            const int d = HexDigitValue(c);
            if (d < 0 || (base != 16 && d >= 10))
                break;
            bad = bad || d >= base;
            tooLarge = tooLarge
                || __builtin_mul_overflow(value, static_cast<std::uint64_t>(base), &value)
                || __builtin_add_overflow(value, static_cast<std::uint64_t>(d), &value);
            ++digits;
            separator = false;
        }
        // The length is judged before the copy, which is clipped to the buffer, so a long tail is
        // marked bad and never overruns it.
        if (i < text.size()) {
            bad = bad || separator || text.size() - i > sizeof suffix;
            suffixLength = std::min(text.size() - i, sizeof suffix);
            std::copy_n(text.data() + i, suffixLength, suffix);
        }
    }

    bool valid() const
    {
        // A separator still pending means that the text ended in one. tooLarge is left out on
        // purpose of this test, as finishNumber() reports it with a message of its own.
        return !bad && !separator && digits > 0
            && IsIntegerSuffix(std::string_view(suffix, suffixLength));
    }
};

// A preprocessing number, and whether it is an integer constant: hexadecimal
// (0x), binary (0b), octal (0...) or decimal, with digit separators (')
// between digits and the suffixes u, l, ll and z.
void Lexer::number(Token& token)
{
    NumberReading reading;
    char previous = 0;
    // Most numbers are held whole, with no splice or separator: read at once.
    {
        // This pass only looks: m_p stays put until the whole number is known to be held, so the
        // loop further down can start over from the first byte.
        const char* p = m_p;
        while (p < m_end
            && (IsCIdentifierChar(static_cast<unsigned char>(*p)) || *p == '.'
                || ((*p == '+' || *p == '-')
                    && (previous == 'e' || previous == 'E' || previous == 'p'
                        || previous == 'P')))) {
            // Kept for the sign rule: '+' or '-' belongs to the number only right after e, E, p or
            // P, so "1e+5" is one token but "1+5" is three.
            previous = *p;
            ++p;
        }
        const auto count = static_cast<std::size_t>(p - m_p);
        // At the end of the held bytes more digits may follow, a backslash may begin a splice and
        // a quote may be a separator; all three need the loop below. The length limit ensures that
        // the text is not cut, since the value is read from it.
        if (p < m_end && *p != '\\' && *p != '\'' && count <= MaxTokenBytes) {
            token.text.assign(m_p, count);
            m_column += static_cast<std::uint32_t>(count);
            m_p = p;
            if (PlainInteger(token.text, token.value)) {
                token.kind = TokenKind::Number;
                return;
            }
            reading.feedAll(token.text);
            return finishNumber(token, reading);
        }
        previous = 0;
    }
    for (;;) {
        // As far as the bytes held go without a splice.
        const char* p = m_p;
        while (p < m_end) {
            const char c = *p;
            if (IsCIdentifierChar(static_cast<unsigned char>(c)) || c == '.'
                || ((c == '+' || c == '-')
                    && (previous == 'e' || previous == 'E' || previous == 'p'
                        || previous == 'P'))) {
                // Each byte is fed even when the text below is cut at MaxTokenBytes, so validity
                // and value rest on the whole number.
                reading.feed(c);
                previous = c;
                ++p;
            } else {
                break;
            }
        }
        const auto count = static_cast<std::size_t>(p - m_p);
        if (token.text.size() < MaxTokenBytes)
            token.text.append(m_p, std::min(count, MaxTokenBytes - token.text.size()));
        m_column += static_cast<std::uint32_t>(count);
        // Must come before peek(), which may refill the buffer and move m_p; p is stale after that
        // and is taken afresh each round.
        m_p = p;
        // A splice, a quote, or the end of what is held.
        const int c = peek();
        // A quote goes on with the number only if a letter, digit or '_' follows it; otherwise it
        // is left for the next token.
        const bool continues = IsCIdentifierChar(c) || c == '.'
            || ((c == '+' || c == '-')
                && (previous == 'e' || previous == 'E' || previous == 'p' || previous == 'P'))
            || (c == '\'' && IsCIdentifierChar(peekSecond()));
        if (!continues)
            break;
        take(token.text);
        reading.feed(static_cast<char>(c));
        previous = static_cast<char>(c);
    }
    finishNumber(token, reading);
}

void Lexer::finishNumber(Token& token, const NumberReading& reading)
{
    // Validity comes first, so a number both malformed and too large is reported as malformed.
    if (!reading.valid()) {
        token.kind = TokenKind::BadNumber;
        token.problem = QuoteText(token.text) + " is not an integer constant";
    } else if (reading.tooLarge) {
        token.kind = TokenKind::BadNumber;
        token.problem
            = QuoteText(token.text) + " is too large: constants go up to 0xFFFFFFFFFFFFFFFF";
    } else {
        token.kind = TokenKind::Number;
        token.value = reading.value;
    }
}

// A character constant of one byte or an escape of one, with its value, or a
// string literal; either ends at its line's end.
void Lexer::quoted(Token& token, char quote)
{
    // The text may already hold a prefix such as L, read by identifier(); the opening quote is
    // appended to it and the kind is replaced below.
    take(token.text);
    const auto lineEnd = [](int c) { return c == EndOfInput || c == '\n' || c == '\r'; };
    if (quote == '"') {
        token.kind = TokenKind::String;
        for (int c = peek(); !lineEnd(c); c = peek()) {
            take(token.text);
            if (c == '"')
                return;
            // Takes the escaped byte along with its backslash, so that \" does not close the
            // string.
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
                // Octal stops after three digits, while hexadecimal runs on as long as digits
                // come.
                if (d < 0 || d >= base || (!hex && digits == 3))
                    break;
                take(token.text);
                // Capping at 0x100 keeps a long escape from overflowing and still marks it too
                // large, as any further digit gives at least 0x100 again. '\x41' goes 4, then 65;
                // '\400' goes 4, 32, 256 and is bad.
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
        // Nothing is taken here: for '' the second quote is taken below as the closing one.
        bad = true;
    } else {
        // take() gives the byte as 0 to 255, so the value is never negative.
        value = static_cast<std::uint64_t>(take(token.text));
    }
    if (peek() == '\'') {
        take(token.text);
    } else {
        // More than one byte, as in 'ab', or no closing quote: the rest up to a quote or the
        // line's end joins this token, so one mistake gives one bad token.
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

// Takes the longest punctuator that begins with c. Since peek() passes over splices, one split
// across lines is still read whole, and its text has no trace of the splice.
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
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '~':
    case '?':
    case ';':
    case ',':
        p = PunctOfByte(static_cast<char>(c));
        break;
    case ':':
        // The digraph :> is the same punctuator as ']', though the text keeps its own spelling.
        p = peek() == '>' ? (take(token.text), Punct::RBracket)
                          : longer(':', Punct::ColonColon, Punct::Colon);
        break;
    case '.':
        // Both dots are checked before either is taken, so ".." gives two Dot tokens.
        if (peek() == '.' && peekSecond() == '.') {
            take(token.text);
            take(token.text);
            p = Punct::Ellipsis;
        } else {
            p = Punct::Dot;
        }
        break;
    case '-':
        // Each alternative takes its second byte only when it matches, so "-->" gives MinusMinus
        // and leaves '>' for the next token.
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
        // Comments do not get this far, as skipSpace() has passed over them.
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
            // %:%: is the digraph for ##. It needs both further bytes; with just a '%' next, the
            // token is Hash and the '%' stays.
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
        // Three bytes are decided in two steps: "<<=" takes the second '<' here, then longer()
        // looks for the '='.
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
        // The lexer does not throw here but hands the problem on in the token; punct stays None,
        // as next() set it.
        token.problem = "Unexpected " + QuoteText(token.text);
        return;
    }
    token.punct = p;
}

} // namespace vexil::cimport
