/*
 * Builds table entries from the number tokens of a C array or a plain list. ReadInitializer and
 * PlainListReader check the punctuation and pass each number to TableReader, which assigns it to a
 * column by its position in the entry and stores the entry once its last number arrives. Finishing
 * then rejects an incomplete entry and records the end location. Errors carry the location of the
 * token at fault, or of the array's opening or end.
 */
#include "TableReader.h"

#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <utility>

namespace vexil {

namespace {

    std::string HexText(std::uint64_t value)
    {
        std::string text;
        // Values beyond 32 bits are shown as 0xFFFFFFFF instead of losing their upper bits in the
        // cast.
        AppendHex(text, static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFF)), 2);
        return text;
    }

} // namespace

bool LayoutHasCodes(const ExportLayout& layout)
{
    for (std::size_t t = 0; t < layout.tableCount; ++t) {
        const TableLayout& table = layout.tables[t];
        // Only the first columnCount elements describe the table, so the search must stop there.
        if (std::find(
                table.columns.begin(), table.columns.begin() + table.columnCount, Column::Code)
            != table.columns.begin() + table.columnCount)
            return true;
    }
    return false;
}

TableReader::TableReader(const TableLayout& table, bool layoutHasCodes,
    const CTableSettings& settings, TableEntries& into)
    : m_highFirst(settings.highByteFirst)
    , m_codesFromFirst(!layoutHasCodes)
    , m_firstCode(settings.firstCode)
    , m_into(into)
{
    for (std::size_t c = 0; c < table.columnCount; ++c) {
        // A column that takes two values fills two successive positions, with parts 0 and 1. The
        // resulting m_perEntry is the number of values in one entry.
        for (std::size_t part = 0; part < ColumnValues(table.columns[c]); ++part)
            m_positions[m_perEntry++] = { table.columns[c], part };
        m_hasData = m_hasData || table.columns[c] != Column::Code;
    }
}

void TableReader::add(const Token& number)
{
    const auto [column, part] = m_positions[m_position];
    // This check must precede the cast to 16 bits, which would otherwise turn 0x10000 into 0.
    if (number.value > ColumnMaximum(column)) {
        ThrowAt<FormatError>(number.at,
            QuoteText(number.text) + " is too large for "
                + (column == Column::DataWord ? "16 bits, which hold up to 0xFFFF"
                                              : "a byte, which holds up to 0xFF"));
    }
    const auto value = static_cast<std::uint16_t>(number.value);
    if (m_position == 0 && m_codesFromFirst) {
        // Without a code column in any table, the code follows from the entry's index. The sum is
        // made in 64 bits so that it cannot wrap: first code 0xF0 and index 16 give 0x100, which
        // is refused at the entry's first number.
        const std::uint64_t code = std::uint64_t { m_firstCode } + m_index;
        if (code > 0xFF) {
            ThrowAt<FormatError>(number.at,
                "Entry " + std::to_string(m_index) + " would get the code 0x" + HexText(code)
                    + ", past 0xFF");
        }
        m_code = static_cast<std::uint8_t>(code);
    }
    if (column == Column::Code)
        m_code = static_cast<std::uint8_t>(value);
    else if (column == Column::DataWord)
        m_pair = { static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value) };
    else if (part == 0)
        m_pair.first = static_cast<std::uint8_t>(value);
    else
        m_pair.second = static_cast<std::uint8_t>(value);
    // Until the entry is complete, its values wait in m_code and m_pair.
    if (++m_position < m_perEntry)
        return;
    m_position = 0;
    ++m_index;
    if (m_hasData) {
        m_into.entries.append({ m_code, DataWordFromBytes(m_pair, m_highFirst) });
    } else {
        // A table of codes alone fills the separate code list, whose limit is checked before it
        // grows.
        if (m_into.codes.size() >= Charset::MaxEntries)
            Charset::ThrowTooManyEntries();
        m_into.codes.push_back(m_code);
    }
}

void TableReader::finish(const Location& end)
{
    if (m_position != 0) {
        // The message counts all numbers read: two full entries of 3 plus one number left over
        // make 7.
        ThrowAt<FormatError>(end,
            std::to_string(m_index * m_perEntry + m_position)
                + " numbers do not divide into entries of " + std::to_string(m_perEntry));
    }
    m_into.end = end;
}

void ReadInitializer(
    CLexer& lexer, TableReader& table, const std::string& arrayName, const Location& open)
{
    // Starting as true lets the first number come without a comma and rejects a leading one. A
    // comma before the closing brace is accepted, and so is an empty array. The opening brace must
    // already have been read, since another one here is an unexpected token.
    bool separated = true;
    for (;;) {
        const Token token = lexer.next();
        // The end of the text says little about the cause, so the error points to where the array
        // opened.
        if (token.kind == TokenKind::End)
            ThrowAt<FormatError>(open, "Array " + QuoteText(arrayName) + " has no closing '}'");
        if (token.is('}')) {
            table.finish(token.at);
            return;
        }
        if (token.is(',')) {
            if (separated)
                ThrowAt<FormatError>(token.at, "A number is missing before ','");
            separated = true;
        } else if (token.kind == TokenKind::Number) {
            if (!separated)
                ThrowAt<FormatError>(token.at, "A ',' is missing before " + QuoteText(token.text));
            table.add(token);
            separated = false;
        } else if (token.kind == TokenKind::BadNumber) {
            ThrowAt<ConversionError>(token.at, token.problem);
        } else if (token.kind == TokenKind::Directive) {
            // Its branches could hold other values than the compiler reads.
            ThrowAt<FormatError>(token.at, "Preprocessor line inside the array");
        } else {
            ThrowAt<FormatError>(token.at,
                "Unexpected " + QuoteText(token.text) + " in array " + QuoteText(arrayName));
        }
    }
}

PlainListReader::PlainListReader(
    const ExportLayout& layout, const CTableSettings& settings, TableEntries& into)
    : m_table(layout.tables[0], LayoutHasCodes(layout), settings, into)
{
}

void PlainListReader::add(const Token& token)
{
    // After the first error the remaining tokens are ignored, so a later one cannot replace it. It
    // is kept until finish() throws it.
    if (m_error)
        return;
    try {
        read(token);
    } catch (const VexilError&) {
        m_error = std::current_exception();
    }
}

void PlainListReader::read(const Token& token)
{
    // Unlike in an array, numbers may follow each other without a comma. Two commas in a row are
    // still refused, because the second fails the m_separated test and reaches the last branch.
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
    // The kept error comes first; otherwise the numbers skipped after it could be reported as an
    // incomplete entry.
    if (m_error)
        std::rethrow_exception(m_error);
    m_table.finish(end);
}

} // namespace vexil
