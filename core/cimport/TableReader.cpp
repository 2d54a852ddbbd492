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
    for (const unsigned bits : { 8u, 16u }) {
        std::uint64_t limit = (std::uint64_t { 1 } << bits) - 1;
        if (m_elementType && m_elementType->bits <= bits)
            limit = std::min(limit, (std::uint64_t { 1 } << m_elementType->bits) - 1);
        m_plainLimit[bits == 16 ? 1 : 0] = limit;
    }
    for (std::size_t c = 0; c < table.columnCount; ++c) {
        for (std::size_t part = 0; part < ColumnValues(table.columns[c]); ++part)
            m_positions[m_perEntry++] = { table.columns[c], part };
        m_hasData = m_hasData || table.columns[c] != Column::Code;
        m_dataWord = m_dataWord || table.columns[c] == Column::DataWord;
    }
}

std::uint16_t TableReader::columnValue(const TableValue& value, Column column) const
{
    const bool word = column == Column::DataWord;
    // A value that both its column and its element type hold as it is, as
    // nearly every value is: no conversion to look at.
    if (!value.value.negative() && value.value.raw <= m_plainLimit[word ? 1 : 0])
        return static_cast<std::uint16_t>(value.value.raw);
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

void TableReader::addEntry(std::span<const TableValue> values, const Location& open)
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

PlainListReader::PlainListReader(
    const ExportLayout& layout, const TableReadSettings& settings, TableEntries& into)
    : m_table(layout.tables[0], LayoutHasCodes(layout), settings, into)
{
}

void PlainListReader::add(const cimport::Token& token)
{
    using Kind = cimport::TokenKind;
    const Location at = LocalPlace(token.at);
    if (token.kind == Kind::Number || token.kind == Kind::CharConstant) {
        m_table.add({ { token.value, { 64, false } }, at, token.text });
        m_separated = false;
    } else if (token.is(cimport::Punct::Comma) && !m_separated) {
        m_separated = true;
    } else if (token.kind == Kind::BadNumber) {
        ThrowAt<ConversionError>(at, token.problem);
    } else {
        ThrowAt<FormatError>(at, "Unexpected " + QuoteText(token.text) + " in a list of numbers");
    }
}

void PlainListReader::finish(const Location& end)
{
    m_table.finish(end);
}

} // namespace vexil
