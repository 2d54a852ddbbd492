#include "cimport/TableReader.h"

#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <utility>

namespace vexil {

namespace {

    std::string HexText(std::uint64_t value)
    {
        std::string text;
        AppendHex(text, static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFF)), 2);
        return text;
    }

} // namespace

bool LayoutHasCodes(const ExportLayout& layout)
{
    for (std::size_t t = 0; t < layout.tableCount; ++t) {
        const TableLayout& table = layout.tables[t];
        if (std::find(
                table.columns.begin(), table.columns.begin() + table.columnCount, Column::Code)
            != table.columns.begin() + table.columnCount)
            return true;
    }
    return false;
}

TableReader::TableReader(const TableLayout& table, bool layoutHasCodes,
    const TableReadSettings& settings, TableEntries& into, std::optional<IntegerType> elementType)
    : m_highFirst(settings.highByteFirst)
    , m_codesFromFirst(!layoutHasCodes)
    , m_layoutHasCodes(layoutHasCodes)
    , m_firstCode(settings.firstCode)
    , m_elementType(elementType)
    , m_into(into)
{
    for (std::size_t c = 0; c < table.columnCount; ++c) {
        for (std::size_t part = 0; part < ColumnValues(table.columns[c]); ++part)
            m_positions[m_perEntry++] = { table.columns[c], part };
        m_hasData = m_hasData || table.columns[c] != Column::Code;
        m_dataWord = m_dataWord || table.columns[c] == Column::DataWord;
    }
}

void TableReader::add(const Token& number)
{
    add({ { number.value, { 64, false } }, number.at, number.text });
}

std::uint16_t TableReader::columnValue(const TableValue& value, Column column) const
{
    const bool word = column == Column::DataWord;
    const unsigned columnBits = word ? 16 : 8;
    IntegerValue v = value.value;
    // The bits of an element no wider than its column are taken as they are
    // when the value fits it as signed or as unsigned, as C stores a -1 or a
    // 0x80 in a char. A wider element holds the number itself.
    unsigned bits = columnBits;
    if (m_elementType && m_elementType->bits > columnBits) {
        v = ConvertTo(v, *m_elementType);
        bits = 0;
    } else if (m_elementType) {
        bits = m_elementType->bits;
    }
    const std::uint64_t mask = (std::uint64_t { 1 } << bits) - 1;
    const bool fitsSigned = bits > 0 && v.negative()
        && static_cast<std::int64_t>(v.raw) >= -static_cast<std::int64_t>(mask / 2) - 1;
    if (v.negative() && !fitsSigned) {
        ThrowAt<FormatError>(value.at,
            QuoteText(value.text) + " is negative ("
                + std::to_string(static_cast<std::int64_t>(v.raw)) + "), and "
                + (word ? "16 bits hold 0 to 0xFFFF" : "a byte holds 0 to 0xFF"));
    }
    if (!v.negative() && v.raw > (bits > 0 ? mask : ColumnMaximum(column))) {
        ThrowAt<FormatError>(value.at,
            QuoteText(value.text) + " is too large for "
                + (word ? "16 bits, which hold up to 0xFFFF" : "a byte, which holds up to 0xFF"));
    }
    return static_cast<std::uint16_t>(v.raw & (bits > 0 ? mask : 0xFFFFu));
}

void TableReader::startEntry(const Location& at)
{
    if (!m_codesFromFirst)
        return;
    const std::uint64_t code = std::uint64_t { m_firstCode } + m_index;
    if (code > 0xFF) {
        ThrowAt<FormatError>(at,
            "Entry " + std::to_string(m_index) + " would get the code 0x" + HexText(code)
                + ", past 0xFF");
    }
    if (m_codeSeen[code])
        ThrowAt<FormatError>(
            at, "The entry of index " + std::to_string(m_index) + " is given twice");
    m_code = static_cast<std::uint8_t>(code);
}

void TableReader::appendEntry(const Location& at)
{
    ++m_index;
    if (!m_hasData) {
        if (m_into.codes.size() >= Charset::MaxEntries) {
            try {
                Charset::ThrowTooManyEntries();
            } catch (const VexilError& error) {
                ThrowAt<FormatError>(at, error.what());
            }
        }
        m_into.codes.push_back(m_code);
        return;
    }
    const TCharEntry entry { m_code, DataWordFromBytes(m_pair, m_highFirst) };
    if (m_codesFromFirst) {
        // At most 256 codes: kept until the end, where they go in index order.
        m_codeSeen[m_code] = true;
        m_indexed.push_back(entry);
        return;
    }
    try {
        m_into.entries.append(entry);
    } catch (const VexilError& error) {
        ThrowAt<FormatError>(at, error.what());
    }
}

void TableReader::add(const TableValue& value)
{
    const auto [column, part] = m_positions[m_position];
    const std::uint16_t v = columnValue(value, column);
    if (m_position == 0)
        startEntry(value.at);
    if (column == Column::Code)
        m_code = static_cast<std::uint8_t>(v);
    else if (column == Column::DataWord)
        m_pair = { static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v) };
    else if (part == 0)
        m_pair.first = static_cast<std::uint8_t>(v);
    else
        m_pair.second = static_cast<std::uint8_t>(v);
    if (++m_position < m_perEntry)
        return;
    m_position = 0;
    appendEntry(value.at);
}

void TableReader::addEntry(const std::vector<TableValue>& values, const Location& open)
{
    if (m_position != 0)
        ThrowAt<FormatError>(open, "An entry in braces inside an entry without");
    const std::size_t n = values.size();
    const bool fits = m_layoutHasCodes ? (n == 2 || n == 3) && m_hasData : n == 2 && !m_dataWord;
    if (!fits) {
        ThrowAt<FormatError>(open,
            "An entry of " + std::to_string(n) + (n == 1 ? " value" : " values")
                + " in braces does not fit this layout: its entries "
                + (m_layoutHasCodes
                        ? "in braces hold a code and a word, or a code and two bytes"
                        : (m_dataWord ? "are words without braces" : "in braces hold two bytes")));
    }
    startEntry(open);
    std::size_t next = 0;
    if (m_layoutHasCodes)
        m_code = static_cast<std::uint8_t>(columnValue(values[next++], Column::Code));
    if (n - next == 1) {
        const std::uint16_t word = columnValue(values[next], Column::DataWord);
        m_pair = { static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word) };
    } else {
        m_pair = { static_cast<std::uint8_t>(columnValue(values[next], Column::DataBytes)),
            static_cast<std::uint8_t>(columnValue(values[next + 1], Column::DataBytes)) };
    }
    appendEntry(open);
}

void TableReader::setIndex(const TableValue& index, bool entryInBraces)
{
    if (!m_codesFromFirst)
        ThrowAt<FormatError>(index.at, "A designator in a table that holds its own codes");
    if (index.value.negative())
        ThrowAt<FormatError>(index.at, "The index " + QuoteText(index.text) + " is negative");
    std::uint64_t entry = index.value.raw;
    if (!entryInBraces && m_perEntry > 1) {
        // The index of a value, in a table of several values per entry.
        if (m_position != 0 || entry % m_perEntry != 0) {
            ThrowAt<FormatError>(index.at,
                "The index " + QuoteText(index.text) + " falls inside an entry of "
                    + std::to_string(m_perEntry) + " values");
        }
        entry /= m_perEntry;
    }
    m_index = std::min<std::uint64_t>(entry, std::uint64_t { 1 } << 32);
    m_designated = true;
}

void TableReader::finish(const Location& end)
{
    if (m_position != 0) {
        ThrowAt<FormatError>(end,
            std::to_string(m_index * m_perEntry + m_position)
                + " numbers do not divide into entries of " + std::to_string(m_perEntry));
    }
    if (m_designated) {
        std::stable_sort(m_indexed.begin(), m_indexed.end(),
            [](const TCharEntry& a, const TCharEntry& b) { return a.Code < b.Code; });
    }
    for (const TCharEntry& entry : m_indexed)
        m_into.entries.append(entry);
    m_indexed.clear();
    m_into.end = end;
}

namespace {

    bool StartsAValue(const Token& token)
    {
        return token.kind == TokenKind::Number || token.kind == TokenKind::BadNumber
            || token.kind == TokenKind::Identifier || token.is('(') || token.is('-')
            || token.is('+') || token.is('~') || token.is('!');
    }

    class InitializerReader {
    public:
        InitializerReader(TokenSource& tokens, const NameTable& names, TableReader& table,
            const std::string& name, std::size_t rowValues)
            : m_in(tokens, names)
            , m_names(names)
            , m_table(table)
            , m_name(name)
            , m_rowValues(rowValues)
        {
        }

        void run(const Location& open)
        {
            m_token = m_in.next();
            bool separated = true;
            for (;;) {
                if (m_token.kind == TokenKind::End)
                    ThrowAt<FormatError>(
                        open, "Array " + QuoteText(m_name) + " has no closing '}'");
                if (m_token.is('}')) {
                    if (!m_row.empty()) {
                        ThrowAt<FormatError>(m_token.at,
                            std::to_string(m_rowValuesRead)
                                + " numbers do not divide into entries of "
                                + std::to_string(m_rowValues));
                    }
                    m_table.finish(m_token.at);
                    return;
                }
                if (m_token.is(',')) {
                    if (separated)
                        ThrowAt<FormatError>(m_token.at, "A number is missing before ','");
                    separated = true;
                    m_token = m_in.next();
                    continue;
                }
                if (!separated)
                    missingComma();
                item();
                separated = false;
            }
        }

    private:
        [[noreturn]] void unexpected() const
        {
            if (m_token.kind == TokenKind::Directive) {
                // Its branches could hold other values than the compiler reads.
                ThrowAt<FormatError>(m_token.at, "Preprocessor line inside the array");
            }
            if (m_token.kind == TokenKind::End)
                ThrowAt<FormatError>(m_token.at, "Array " + QuoteText(m_name) + " ends early");
            ThrowAt<FormatError>(m_token.at,
                "Unexpected " + QuoteText(m_token.text) + " in array " + QuoteText(m_name));
        }

        [[noreturn]] void missingComma() const
        {
            if (m_token.kind == TokenKind::BadNumber)
                ThrowAt<ConversionError>(m_token.at, m_token.problem);
            if (StartsAValue(m_token) && !m_token.is('('))
                ThrowAt<FormatError>(
                    m_token.at, "A ',' is missing before " + QuoteText(m_in.lastSource().text));
            unexpected();
        }

        TableValue value()
        {
            if (!StartsAValue(m_token))
                unexpected();
            if (m_token.kind == TokenKind::BadNumber)
                ThrowAt<ConversionError>(m_token.at, m_token.problem);
            const Location at = m_token.at;
            m_in.startText();
            const IntegerValue v = ReadConstantExpression(m_in, m_token, m_names);
            return { v, at, m_in.text() };
        }

        void expect(char punct)
        {
            if (!m_token.is(punct)) {
                if (m_token.kind == TokenKind::Punct) {
                    ThrowAt<FormatError>(m_token.at,
                        std::string("A '") + punct + "' is missing before "
                            + QuoteText(m_token.text));
                }
                unexpected();
            }
            m_token = m_in.next();
        }

        // [index] = value, or a value; either in braces.
        void item()
        {
            std::optional<TableValue> index;
            if (m_token.is('[')) {
                m_token = m_in.next();
                index = value();
                expect(']');
                expect('=');
            }
            if (!m_token.is('{') && m_rowValues > 1) {
                // A row without its braces: its values make one entry.
                if (m_row.empty())
                    m_rowOpen = m_token.at;
                if (index && !m_row.empty()) {
                    ThrowAt<FormatError>(index->at,
                        "The index " + QuoteText(index->text) + " falls inside an entry of "
                            + std::to_string(m_rowValues) + " values");
                }
                if (index)
                    m_table.setIndex(*index, true);
                m_row.push_back(value());
                ++m_rowValuesRead;
                if (m_row.size() == m_rowValues) {
                    m_table.addEntry(m_row, m_rowOpen);
                    m_row.clear();
                }
                return;
            }
            if (!m_token.is('{')) {
                if (index)
                    m_table.setIndex(*index, false);
                m_table.add(value());
                return;
            }
            const Location open = m_token.at;
            m_token = m_in.next();
            std::vector<TableValue> values;
            bool separated = true;
            for (;;) {
                if (m_token.is('}'))
                    break;
                if (m_token.is(',') && !separated) {
                    separated = true;
                    m_token = m_in.next();
                    continue;
                }
                if (m_token.is(','))
                    ThrowAt<FormatError>(m_token.at, "A number is missing before ','");
                if (!separated)
                    missingComma();
                if (values.size() == 3)
                    ThrowAt<FormatError>(m_token.at, "An entry in braces of more than 3 values");
                values.push_back(value());
                separated = false;
            }
            m_token = m_in.next();
            if (index)
                m_table.setIndex(*index, true);
            m_table.addEntry(values, open);
        }

        MacroExpander m_in;
        const NameTable& m_names;
        TableReader& m_table;
        const std::string& m_name;
        std::size_t m_rowValues;
        std::vector<TableValue> m_row;
        std::size_t m_rowValuesRead = 0;
        Location m_rowOpen;
        Token m_token;
    };

} // namespace

void ReadInitializer(TokenSource& tokens, const NameTable& names, TableReader& table,
    const std::string& arrayName, const Location& open, std::size_t rowValues)
{
    InitializerReader(tokens, names, table, arrayName, rowValues).run(open);
}

void ReadInitializer(SourceTokens& lexer, const NameTable& names, TableReader& table,
    const std::string& arrayName, const Location& open)
{
    LexerTokens tokens(lexer);
    ReadInitializer(tokens, names, table, arrayName, open);
}

PlainListReader::PlainListReader(
    const ExportLayout& layout, const TableReadSettings& settings, TableEntries& into)
    : m_table(layout.tables[0], LayoutHasCodes(layout), settings, into)
{
}

void PlainListReader::add(const Token& token)
{
    if (token.kind == TokenKind::Number) {
        m_table.add(token);
        m_separated = false;
    } else if (token.is(',') && !m_separated) {
        m_separated = true;
    } else if (token.kind == TokenKind::BadNumber) {
        ThrowAt<ConversionError>(token.at, token.problem);
    } else {
        ThrowAt<FormatError>(
            token.at, "Unexpected " + QuoteText(token.text) + " in a list of numbers");
    }
}

void PlainListReader::finish(const Location& end)
{
    m_table.finish(end);
}

} // namespace vexil
