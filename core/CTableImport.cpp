#include "CTableImport.h"

#include "CLayouts.h"
#include "Errors.h"
#include "FileAccess.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

namespace vexil {

namespace {

    // Where a byte of the file stands: line and column counted from 1, in bytes.
    struct Location {
        std::size_t line = 1;
        std::size_t column = 1;
    };

    template <class Error> [[noreturn]] void ThrowAt(const Location& at, const std::string& message)
    {
        Error error(message);
        error.line = at.line;
        error.column = at.column;
        throw error;
    }

    // The bytes of the source one at a time, read in pieces, with the location
    // of the next one.
    class ByteReader {
    public:
        static constexpr int End = -1;

        explicit ByteReader(ByteSource& source)
            : m_source(&source)
            , m_buffer(std::size_t { 1 } << 16, '\0')
        {
        }

        // The byte `ahead` bytes after the next one (0 or 1), or End.
        int peek(std::size_t ahead = 0)
        {
            while (m_size - m_pos <= ahead) {
                if (!refill())
                    return End;
            }
            return static_cast<unsigned char>(m_buffer[m_pos + ahead]);
        }

        int get()
        {
            const int c = peek();
            if (c == End)
                return End;
            ++m_pos;
            if (c == '\n') {
                ++m_at.line;
                m_at.column = 1;
            } else {
                ++m_at.column;
            }
            return c;
        }

        const Location& location() const { return m_at; }

    private:
        // Keeps the unread bytes and appends the next piece of the source.
        bool refill()
        {
            if (!m_source)
                return false;
            const std::size_t unread = m_size - m_pos;
            std::memmove(m_buffer.data(), m_buffer.data() + m_pos, unread);
            m_pos = 0;
            const std::size_t count
                = m_source->read(m_buffer.data() + unread, m_buffer.size() - unread);
            m_size = unread + count;
            if (count == 0)
                m_source = nullptr;
            return count > 0;
        }

        ByteSource* m_source;
        std::string m_buffer;
        std::size_t m_pos = 0;
        std::size_t m_size = 0;
        Location m_at;
    };

    enum class Kind {
        End,
        Number, // an integer or character constant with its value
        BadNumber, // a constant that is none, with the reason in problem
        Identifier,
        Punct, // one byte of C punctuation or anything else
    };

    struct Token {
        Kind kind = Kind::End;
        Location at;
        // The value of a Number, saturated at TooLarge.
        std::uint64_t value = 0;
        // The token as written, up to QuoteSourceBytes bytes (a name up to
        // MaxNameBytes + 1, so a longer one is known to be longer).
        std::string text;
        std::string problem;
        bool is(char punct) const
        {
            return kind == Kind::Punct && text.size() == 1 && text[0] == punct;
        }
    };

    constexpr std::uint64_t TooLarge = std::uint64_t { 1 } << 32;
    // Names longer than this are kept no further and match no array name.
    constexpr std::size_t MaxNameBytes = 1024;

    bool IsIdentifierStart(int c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    bool IsIdentifierChar(int c)
    {
        return IsIdentifierStart(c) || (c >= '0' && c <= '9');
    }

    bool IsBlank(int c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }

    // u or U before or after l, L, ll or LL, or either alone.
    bool IsIntegerSuffix(std::string_view suffix)
    {
        if (!suffix.empty() && (suffix.front() == 'u' || suffix.front() == 'U'))
            suffix.remove_prefix(1);
        else if (!suffix.empty() && (suffix.back() == 'u' || suffix.back() == 'U'))
            suffix.remove_suffix(1);
        return suffix.empty() || suffix == "l" || suffix == "L" || suffix == "ll" || suffix == "LL";
    }

    // The tokens of C text: comments, white space and preprocessor lines are
    // passed over, string literals are read as one Punct token each. Memory
    // stays bounded whatever the length of a comment, a line or a token.
    class Tokenizer {
    public:
        explicit Tokenizer(ByteSource& source)
            : m_in(source)
        {
        }

        // Inside a table a preprocessor line is an error: its branches could
        // hold other values than the compiler reads.
        Token next(bool inTable)
        {
            skipSpace(inTable);
            Token token;
            token.at = m_in.location();
            const int c = m_in.peek();
            if (c == ByteReader::End)
                return token;
            if (c >= '0' && c <= '9')
                return number(std::move(token));
            if (c == '\'')
                return character(std::move(token));
            if (IsIdentifierStart(c)) {
                token.kind = Kind::Identifier;
                while (IsIdentifierChar(m_in.peek())) {
                    const int b = m_in.get();
                    if (token.text.size() <= MaxNameBytes)
                        token.text += static_cast<char>(b);
                }
                return token;
            }
            token.kind = Kind::Punct;
            token.text = static_cast<char>(m_in.get());
            if (c == '"')
                skipQuoted('"');
            return token;
        }

        // Where the next byte stands: after the last token, the end of the file.
        const Location& location() const { return m_in.location(); }

    private:
        void skipSpace(bool inTable)
        {
            for (;;) {
                const int c = m_in.peek();
                if (IsBlank(c)) {
                    m_lineStart = m_lineStart || c == '\n';
                    m_in.get();
                } else if (c == '/' && comment()) {
                } else if (c == '#' && m_lineStart) {
                    if (inTable)
                        ThrowAt<FormatError>(m_in.location(), "Preprocessor line inside the array");
                    preprocessorLine();
                } else {
                    m_lineStart = false;
                    return;
                }
            }
        }

        // At a '/': passes over the comment that starts there; false, with
        // nothing read, when none does.
        bool comment()
        {
            const int c = m_in.peek(1);
            if (c != '/' && c != '*')
                return false;
            const Location start = m_in.location();
            m_in.get();
            m_in.get();
            int previous = 0;
            if (c == '/') {
                // A backslash at the end of the line continues the comment.
                for (int b = m_in.peek(); b != ByteReader::End; b = m_in.peek()) {
                    if (b == '\n' && previous != '\\')
                        break;
                    if (b != '\r')
                        previous = b;
                    m_in.get();
                }
                return true;
            }
            for (;;) {
                const int b = m_in.get();
                if (b == ByteReader::End)
                    ThrowAt<FormatError>(start, "Unterminated comment");
                if (previous == '*' && b == '/')
                    return true;
                previous = b;
            }
        }

        // A line from '#' up to its end, continued by a backslash before the
        // line end; comments and quotes within it are read as such.
        void preprocessorLine()
        {
            int previous = 0;
            for (int c = m_in.peek(); c != ByteReader::End; c = m_in.peek()) {
                if (c == '\n' && previous != '\\')
                    return;
                if (c == '/' && comment()) {
                    previous = 0;
                    continue;
                }
                m_in.get();
                if (c == '"' || c == '\'')
                    skipQuoted(static_cast<char>(c));
                if (c != '\r')
                    previous = c;
            }
        }

        // The rest of a string or character literal outside a table; it ends at
        // its quote or at the end of the line.
        void skipQuoted(char quote)
        {
            for (int c = m_in.peek(); c != ByteReader::End && c != '\n'; c = m_in.peek()) {
                m_in.get();
                if (c == quote)
                    return;
                if (c == '\\' && m_in.peek() != ByteReader::End)
                    m_in.get();
            }
        }

        int take(Token& token)
        {
            const int c = m_in.get();
            if (token.text.size() < QuoteSourceBytes)
                token.text += static_cast<char>(c);
            return c;
        }

        // An integer constant: hexadecimal (0x), binary (0b), octal (0...) or
        // decimal, with digit separators (') and the suffixes u and l.
        Token number(Token token)
        {
            int base = 10;
            int digits = 0;
            bool bad = false;
            if (take(token) == '0') {
                const int c = m_in.peek();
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
                const int next = m_in.peek();
                // A digit separator stands between two digits.
                const bool separator = next == '\'' && digits > 0;
                const int c = separator ? m_in.peek(1) : next;
                const int digit = c == ByteReader::End ? -1 : HexDigitValue(static_cast<char>(c));
                if (digit < 0 || (base == 16 ? false : digit >= 10))
                    break;
                if (separator)
                    take(token);
                take(token);
                bad = bad || digit >= base;
                token.value = std::min(
                    token.value * static_cast<unsigned>(base) + static_cast<unsigned>(digit),
                    TooLarge);
                ++digits;
            }
            std::string suffix;
            while (IsIdentifierChar(m_in.peek()) || m_in.peek() == '.') {
                const int c = take(token);
                if (suffix.size() < 4)
                    suffix += static_cast<char>(c);
                else
                    bad = true;
            }
            token.kind = Kind::Number;
            if (bad || digits == 0 || !IsIntegerSuffix(suffix)) {
                token.kind = Kind::BadNumber;
                token.problem = QuoteText(token.text) + " is not an integer constant";
            }
            return token;
        }

        // A character constant: one byte, or an escape of one.
        Token character(Token token)
        {
            take(token);
            token.kind = Kind::Number;
            const int c = m_in.peek();
            if (c == '\\') {
                take(token);
                const int e = m_in.peek();
                const bool hex = e == 'x';
                if (hex || (e >= '0' && e <= '7')) {
                    if (hex)
                        take(token);
                    const int base = hex ? 16 : 8;
                    int digits = 0;
                    for (;;) {
                        const int d = m_in.peek() == ByteReader::End
                            ? -1
                            : HexDigitValue(static_cast<char>(m_in.peek()));
                        if (d < 0 || d >= base || (!hex && digits == 3))
                            break;
                        take(token);
                        token.value = std::min(
                            token.value * static_cast<unsigned>(base) + static_cast<unsigned>(d),
                            TooLarge);
                        ++digits;
                    }
                    if (digits == 0 || token.value > 0xFF)
                        token.kind = Kind::BadNumber;
                } else {
                    // The byte after the backslash and the byte it stands
                    // for; '\0' is an octal escape.
                    constexpr std::array<std::pair<int, char>, 11> Escapes { { { 'n', '\n' },
                        { 't', '\t' }, { 'r', '\r' }, { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' },
                        { 'v', '\v' }, { '\'', '\'' }, { '"', '"' }, { '\\', '\\' },
                        { '?', '?' } } };
                    const auto found = std::find_if(Escapes.begin(), Escapes.end(),
                        [e](const std::pair<int, char>& escape) { return escape.first == e; });
                    if (found == Escapes.end()) {
                        token.kind = Kind::BadNumber;
                    } else {
                        take(token);
                        token.value = static_cast<unsigned char>(found->second);
                    }
                }
            } else if (c == ByteReader::End || c == '\'' || c == '\n' || c == '\r') {
                token.kind = Kind::BadNumber;
            } else {
                token.value = static_cast<std::uint64_t>(take(token));
            }
            if (m_in.peek() == '\'') {
                take(token);
            } else {
                token.kind = Kind::BadNumber;
                for (int b = m_in.peek(); b != ByteReader::End && b != '\n' && b != '\r';
                     b = m_in.peek()) {
                    take(token);
                    if (b == '\'')
                        break;
                }
            }
            if (token.kind == Kind::BadNumber)
                token.problem = QuoteText(token.text) + " is not a character constant of one byte";
            return token;
        }

        ByteReader m_in;
        bool m_lineStart = true;
    };

    // Segments from output bits: each bit lights every segment that takes it.
    class ReverseMapping {
    public:
        explicit ReverseMapping(const Assignment& assignment)
        {
            for (int segment = 0; segment < SegmentCount; ++segment) {
                const std::uint8_t bit = assignment[static_cast<std::size_t>(segment)];
                if (bit < m_segmentsOfBit.size())
                    m_segmentsOfBit[bit] |= SegmentMasks[static_cast<std::size_t>(segment)];
            }
            for (std::size_t bit = 0; bit < m_segmentsOfBit.size(); ++bit) {
                if (m_segmentsOfBit[bit] == 0)
                    m_unused |= static_cast<std::uint16_t>(1u << bit);
            }
            for (std::size_t byte = 0; byte < 256; ++byte) {
                for (std::size_t bit = 0; bit < 8; ++bit) {
                    if (byte & (1u << bit)) {
                        m_low[byte] |= m_segmentsOfBit[bit];
                        m_high[byte] |= m_segmentsOfBit[bit + 8];
                    }
                }
            }
        }

        std::uint16_t segments(std::uint16_t word) const
        {
            return static_cast<std::uint16_t>(m_low[word & 0xFF] | m_high[word >> 8]);
        }
        std::uint16_t dropped(std::uint16_t word) const { return word & m_unused; }

        // "Segments g and m share bit 6: both light where it is set", once per bit.
        void noteSharedBits(std::vector<std::string>& notes) const
        {
            for (std::size_t bit = 0; bit < m_segmentsOfBit.size(); ++bit) {
                std::vector<std::string> letters;
                for (int segment = 0; segment < SegmentCount; ++segment) {
                    if (m_segmentsOfBit[bit] & SegmentMasks[static_cast<std::size_t>(segment)])
                        letters.emplace_back(1, SegmentLetters[static_cast<std::size_t>(segment)]);
                }
                if (letters.size() > 1) {
                    notes.push_back("Segments " + ListText(letters) + " share bit "
                        + std::to_string(bit) + ": " + (letters.size() == 2 ? "both" : "all")
                        + " light where it is set");
                }
            }
        }

        // "a", "a and b", "a, b and c".
        static std::string ListText(const std::vector<std::string>& items)
        {
            std::string text;
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    text += i + 1 == items.size() ? " and " : ", ";
                text += items[i];
            }
            return text;
        }

    private:
        std::array<std::uint16_t, 16> m_segmentsOfBit {};
        std::uint16_t m_unused = 0;
        std::array<std::uint16_t, 256> m_low {};
        std::array<std::uint16_t, 256> m_high {};
    };

    // The notes about bits that lit no segment: one line per entry, or, when
    // many entries lost bits, one line per bit, so the output stays readable.
    class DroppedBits {
    public:
        void add(std::size_t index, std::uint8_t code, std::uint16_t dropped)
        {
            if (dropped == 0)
                return;
            if (m_lines.size() <= LinesPerEntryUpTo)
                m_lines.push_back("Entry " + std::to_string(index) + " (code " + CodeHexText(code)
                    + "): " + BitsText(dropped)
                    + (std::popcount(dropped) == 1 ? " lights" : " light") + " no segment and "
                    + (std::popcount(dropped) == 1 ? "was" : "were") + " dropped");
            for (std::size_t bit = 0; bit < m_count.size(); ++bit) {
                if ((dropped & (1u << bit)) && m_count[bit]++ == 0)
                    m_first[bit] = { index, code };
            }
        }

        void appendTo(std::vector<std::string>& notes) const
        {
            if (m_lines.size() <= LinesPerEntryUpTo) {
                notes.insert(notes.end(), m_lines.begin(), m_lines.end());
                return;
            }
            for (std::size_t bit = 0; bit < m_count.size(); ++bit) {
                if (m_count[bit] == 0)
                    continue;
                notes.push_back("Bit " + std::to_string(bit)
                    + " lights no segment and was dropped from " + std::to_string(m_count[bit])
                    + (m_count[bit] == 1 ? " entry" : " entries") + ", the first entry "
                    + std::to_string(m_first[bit].first) + " (code "
                    + CodeHexText(m_first[bit].second) + ")");
            }
        }

    private:
        static constexpr std::size_t LinesPerEntryUpTo = 20;

        static std::string BitsText(std::uint16_t bits)
        {
            std::vector<std::string> numbers;
            for (int bit = 0; bit < 16; ++bit) {
                if (bits & (1u << bit))
                    numbers.push_back(std::to_string(bit));
            }
            return (numbers.size() == 1 ? "bit " : "bits ") + ReverseMapping::ListText(numbers);
        }

        std::vector<std::string> m_lines;
        std::array<std::size_t, 16> m_count {};
        std::array<std::pair<std::size_t, std::uint8_t>, 16> m_first {};
    };

    // What the tables hold before the assignment is read back: entries with
    // their code and data word as written, and the codes of a table of codes.
    struct Gathered {
        Charset entries;
        std::vector<std::uint8_t> codes;
        Location end; // the '}' of the table read last
    };

    // The numbers of one table, gathered into entries as its layout says.
    class TableReader {
    public:
        // Without a code column in the whole layout, entry i gets the code
        // firstCode + i.
        TableReader(const TableLayout& table, bool layoutHasCodes, const CTableSettings& settings,
            Gathered& into)
            : m_highFirst(settings.highByteFirst)
            , m_codesFromFirst(!layoutHasCodes)
            , m_firstCode(settings.firstCode)
            , m_into(into)
        {
            for (std::size_t c = 0; c < table.columnCount; ++c) {
                for (std::size_t part = 0; part < ColumnValues(table.columns[c]); ++part)
                    m_positions[m_perEntry++] = { table.columns[c], part };
                m_hasData = m_hasData || table.columns[c] != Column::Code;
            }
        }

        void add(const Token& number)
        {
            const auto [column, part] = m_positions[m_position];
            if (number.value > ColumnMaximum(column)) {
                ThrowAt<FormatError>(number.at,
                    QuoteText(number.text) + " is too large for "
                        + (column == Column::DataWord ? "16 bits, which hold up to 0xFFFF"
                                                      : "a byte, which holds up to 0xFF"));
            }
            const auto value = static_cast<std::uint16_t>(number.value);
            if (m_position == 0 && m_codesFromFirst) {
                const std::uint64_t code = std::uint64_t { m_firstCode } + m_index;
                if (code > 0xFF) {
                    ThrowAt<FormatError>(number.at,
                        "Entry " + std::to_string(m_index) + " would get the code 0x"
                            + HexText(code) + ", past 0xFF");
                }
                m_code = static_cast<std::uint8_t>(code);
            }
            if (column == Column::Code)
                m_code = static_cast<std::uint8_t>(value);
            else if (column == Column::DataWord)
                m_pair
                    = { static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value) };
            else if (part == 0)
                m_pair.first = static_cast<std::uint8_t>(value);
            else
                m_pair.second = static_cast<std::uint8_t>(value);
            if (++m_position < m_perEntry)
                return;
            m_position = 0;
            ++m_index;
            if (m_hasData) {
                m_into.entries.append({ m_code, DataWordFromBytes(m_pair, m_highFirst) });
            } else {
                if (m_into.codes.size() >= Charset::MaxEntries)
                    Charset::ThrowTooManyEntries();
                m_into.codes.push_back(m_code);
            }
        }

        // At the end of the numbers: they must make whole entries.
        void finish(const Location& end)
        {
            if (m_position != 0) {
                ThrowAt<FormatError>(end,
                    std::to_string(m_index * m_perEntry + m_position)
                        + " numbers do not divide into entries of " + std::to_string(m_perEntry));
            }
            m_into.end = end;
        }

    private:
        static std::string HexText(std::uint64_t value)
        {
            std::string text;
            AppendHex(
                text, static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFF)), 2);
            return text;
        }

        struct Position {
            Column column;
            std::size_t part;
        };
        std::array<Position, 4> m_positions {};
        std::size_t m_perEntry = 0;
        bool m_hasData = false;
        bool m_highFirst;
        bool m_codesFromFirst;
        std::uint32_t m_firstCode;
        Gathered& m_into;
        std::size_t m_position = 0;
        std::size_t m_index = 0;
        std::uint8_t m_code = 0;
        DataBytePair m_pair { 0, 0 };
    };

    // Finds the array initializers of C text: "= {" in a declaration that has a
    // '[', named by the identifier before its first '['. Every other block is
    // passed over.
    class DeclarationScanner {
    public:
        explicit DeclarationScanner(Tokenizer& tokens)
            : m_tokens(tokens)
        {
        }

        // onArray(name, at) runs at the '{' of each array initializer and reads
        // or skips it (skip()); it returns false to end the scan. onToken(token)
        // sees every token outside the blocks, braces aside, until the first
        // '{'.
        template <class OnArray, class OnToken> void run(OnArray&& onArray, OnToken&& onToken)
        {
            bool bracket = false;
            std::string name;
            Token previous;
            int parens = 0;
            // After extern "C" or namespace NAME a block holds declarations
            // of the file's level, not code.
            bool opensDeclarations = false;
            for (Token token = m_tokens.next(false); token.kind != Kind::End;
                 token = m_tokens.next(false)) {
                if (token.is('{')) {
                    m_sawBrace = true;
                    if (previous.is('=') && bracket && !name.empty()) {
                        if (!onArray(name, token.at))
                            return;
                    } else if (!opensDeclarations) {
                        skip();
                    }
                    bracket = false;
                    name.clear();
                    parens = 0;
                    opensDeclarations = false;
                } else {
                    if (!m_sawBrace)
                        onToken(token);
                    if (token.kind == Kind::Identifier && token.text == "namespace") {
                        opensDeclarations = true;
                    } else if (token.is('"')) {
                        opensDeclarations
                            = previous.kind == Kind::Identifier && previous.text == "extern";
                    } else if (token.is('(')) {
                        ++parens;
                    } else if (token.is(')')) {
                        parens = std::max(parens - 1, 0);
                    } else if (token.is('[') && !bracket) {
                        bracket = true;
                        if (previous.kind == Kind::Identifier)
                            name = previous.text;
                    }
                    if (token.is(';') || token.is('}') || (token.is(',') && parens == 0)) {
                        bracket = false;
                        name.clear();
                        parens = 0;
                    }
                    if (token.is(';') || token.is('=') || token.is('('))
                        opensDeclarations = false;
                }
                previous = std::move(token);
            }
        }

        // Passes over a block whose '{' was read last.
        void skip()
        {
            std::size_t depth = 1;
            for (Token token = m_tokens.next(false); token.kind != Kind::End;
                 token = m_tokens.next(false)) {
                if (token.is('{'))
                    ++depth;
                else if (token.is('}') && --depth == 0)
                    return;
            }
        }

        bool sawBrace() const { return m_sawBrace; }

    private:
        Tokenizer& m_tokens;
        bool m_sawBrace = false;
    };

    class Importer {
    public:
        Importer(ByteSource& source, const CTableSettings& settings)
            : m_tokens(source)
            , m_scanner(m_tokens)
            , m_settings(settings)
            , m_layout(Layouts.at(static_cast<std::size_t>(settings.format)))
        {
            for (std::size_t t = 0; t < m_layout.tableCount; ++t) {
                for (std::size_t c = 0; c < m_layout.tables[t].columnCount; ++c)
                    m_layoutHasCodes
                        = m_layoutHasCodes || m_layout.tables[t].columns[c] == Column::Code;
            }
            if (!settings.arrayName.empty())
                m_base = settings.arrayName;
        }

        CTableImport run()
        {
            // Until anything else turns up, the file may be a plain list of numbers.
            Gathered plain;
            std::optional<TableReader> list;
            std::exception_ptr listError;
            bool separated = true;
            if (m_settings.arrayName.empty() && m_layout.tableCount == 1)
                list.emplace(m_layout.tables[0], m_layoutHasCodes, m_settings, plain);
            const auto stopList = [&](std::exception_ptr error) {
                if (!listError)
                    listError = std::move(error);
                list.reset();
            };

            m_scanner.run(
                [this](const std::string& name, const Location& at) { return array(name, at); },
                [&](const Token& token) {
                    if (!list)
                        return;
                    try {
                        if (token.kind == Kind::Number) {
                            list->add(token);
                            separated = false;
                        } else if (token.is(',') && !separated) {
                            separated = true;
                        } else if (token.kind == Kind::BadNumber) {
                            ThrowAt<ConversionError>(token.at, token.problem);
                        } else {
                            ThrowAt<FormatError>(token.at,
                                "Unexpected " + QuoteText(token.text) + " in a list of numbers");
                        }
                    } catch (const VexilError&) {
                        stopList(std::current_exception());
                    }
                });

            if (!m_scanner.sawBrace() && m_settings.arrayName.empty()) {
                if (m_layout.tableCount != 1)
                    throw FormatError(
                        "The code-and-data layout needs two arrays, and the file has none");
                if (listError)
                    std::rethrow_exception(listError);
                list->finish(m_tokens.location());
                return finish(plain);
            }
            for (std::size_t t = 0; t < m_layout.tableCount; ++t) {
                if (!m_read[t]) {
                    if (m_base.empty())
                        throw FormatError("No array initializer in the file");
                    throw FormatError("No array "
                        + QuoteText(m_base + std::string(m_layout.tables[t].suffix))
                        + " in the file");
                }
            }
            if (m_layout.tableCount > 1 && m_gathered.codes.size() != m_gathered.entries.size()) {
                ThrowAt<FormatError>(m_gathered.end,
                    "Arrays " + QuoteText(m_base + std::string(m_layout.tables[0].suffix)) + " and "
                        + QuoteText(m_base + std::string(m_layout.tables[1].suffix)) + " hold "
                        + std::to_string(m_gathered.codes.size()) + " and "
                        + std::to_string(m_gathered.entries.size()) + " entries");
            }
            return finish(m_gathered);
        }

    private:
        // An array initializer of the file: read when it is one of the layout's
        // tables, passed over otherwise. False once every table is read.
        bool array(const std::string& name, const Location& at)
        {
            if (m_base.empty()) {
                for (std::size_t t = 0; t < m_layout.tableCount && m_base.empty(); ++t) {
                    const std::string_view suffix = m_layout.tables[t].suffix;
                    if (name.size() > suffix.size() && name.ends_with(suffix))
                        m_base = name.substr(0, name.size() - suffix.size());
                }
                if (m_base.empty()) {
                    std::string names;
                    for (std::size_t t = 0; t < m_layout.tableCount; ++t)
                        names += std::string(t ? " or NAME" : "NAME")
                            + std::string(m_layout.tables[t].suffix);
                    ThrowAt<FormatError>(at,
                        "Array " + QuoteText(name) + " is not named " + names
                            + ", as this layout needs");
                }
            }
            for (std::size_t t = 0; t < m_layout.tableCount; ++t) {
                if (m_read[t] || name.size() > MaxNameBytes
                    || name != m_base + std::string(m_layout.tables[t].suffix))
                    continue;
                TableReader table(m_layout.tables[t], m_layoutHasCodes, m_settings, m_gathered);
                readInitializer(table, name, at);
                m_read[t] = true;
                return !std::all_of(m_read.begin(),
                    m_read.begin() + static_cast<std::ptrdiff_t>(m_layout.tableCount),
                    [](bool read) { return read; });
            }
            m_scanner.skip();
            return true;
        }

        // The numbers between '{' and '}', separated by commas, a last comma allowed.
        void readInitializer(TableReader& table, const std::string& name, const Location& open)
        {
            bool separated = true;
            for (;;) {
                const Token token = m_tokens.next(true);
                if (token.kind == Kind::End)
                    ThrowAt<FormatError>(open, "Array " + QuoteText(name) + " has no closing '}'");
                if (token.is('}')) {
                    table.finish(token.at);
                    return;
                }
                if (token.is(',')) {
                    if (separated)
                        ThrowAt<FormatError>(token.at, "A number is missing before ','");
                    separated = true;
                } else if (token.kind == Kind::Number) {
                    if (!separated)
                        ThrowAt<FormatError>(
                            token.at, "A ',' is missing before " + QuoteText(token.text));
                    table.add(token);
                    separated = false;
                } else if (token.kind == Kind::BadNumber) {
                    ThrowAt<ConversionError>(token.at, token.problem);
                } else {
                    ThrowAt<FormatError>(token.at,
                        "Unexpected " + QuoteText(token.text) + " in array " + QuoteText(name));
                }
            }
        }

        // The entries with the assignment read back, and the notes of what it lost.
        CTableImport finish(const Gathered& gathered) const
        {
            CTableImport result;
            const ReverseMapping mapping(m_settings.assignment);
            mapping.noteSharedBits(result.notes);
            DroppedBits dropped;
            const auto& entries = gathered.entries.entries();
            result.charset.reserve(entries.size());
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const std::uint8_t code
                    = gathered.codes.empty() ? entries[i].Code : gathered.codes[i];
                result.charset.append({ code, mapping.segments(entries[i].Data) });
                dropped.add(i, code, mapping.dropped(entries[i].Data));
            }
            dropped.appendTo(result.notes);
            return result;
        }

        Tokenizer m_tokens;
        DeclarationScanner m_scanner;
        const CTableSettings& m_settings;
        const ExportLayout& m_layout;
        bool m_layoutHasCodes = false;
        std::string m_base; // the array name without the table's suffix
        std::array<bool, 2> m_read {};
        Gathered m_gathered;
    };

} // namespace

std::vector<std::string> ListCArrays(ByteSource& source)
{
    Tokenizer tokens(source);
    DeclarationScanner scanner(tokens);
    std::vector<std::string> names;
    try {
        scanner.run(
            [&](const std::string& name, const Location&) {
                names.push_back(name);
                scanner.skip();
                return true;
            },
            [](const Token&) {});
    } catch (const FormatError&) {
        // An unterminated comment ends the file; the arrays before it can
        // still be read.
    }
    return names;
}

std::vector<std::string> ListCArrays(const std::filesystem::path& path)
{
    FileReader file(path);
    return ListCArrays(file);
}

CTableImport ImportCTable(ByteSource& source, const CTableSettings& settings)
{
    return Importer(source, settings).run();
}

CTableImport ImportCTable(const std::filesystem::path& path, const CTableSettings& settings)
{
    FileReader file(path);
    return ImportCTable(file, settings);
}

std::uint32_t ParseFirstCode(std::string_view text)
{
    const auto value = TryParseInteger(text);
    if (!value || *value < 0 || *value > 0xFF)
        throw ConversionError(
            "the first code " + QuoteText(text) + " is not a code from 0 to 0xFF");
    return static_cast<std::uint32_t>(*value);
}

} // namespace vexil
