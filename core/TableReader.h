#pragma once

// The numbers of a constant table gathered into entries as the table's layout
// says, before the assignment is read back.

#include "CLayouts.h"
#include "CLexer.h"
#include "CTableImport.h"
#include "CharsetUnit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace vexil {

// What the tables hold: entries with their code and data word as written, and
// the codes of a table of codes alone.
struct TableEntries {
    Charset entries;
    std::vector<std::uint8_t> codes;
    Location end; // the end of the table read last
};

// Whether any table of the layout has a column of codes.
bool LayoutHasCodes(const ExportLayout& layout);

// The numbers of one table, taken one at a time.
class TableReader {
public:
    // Without a code column in the whole layout, entry i gets the code
    // settings.firstCode + i.
    TableReader(const TableLayout& table, bool layoutHasCodes, const CTableSettings& settings,
        TableEntries& into);

    // The next number of the table; FormatError at the number when it is too
    // large for its column or its entry's code would pass 0xFF.
    void add(const Token& number);

    // At the end of the numbers: FormatError at end unless they make whole entries.
    void finish(const Location& end);

private:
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
    TableEntries& m_into;
    std::size_t m_position = 0;
    std::size_t m_index = 0;
    std::uint8_t m_code = 0;
    DataBytePair m_pair { 0, 0 };
};

// Reads an initializer whose '{' the lexer read last: numbers separated by
// commas, a last comma allowed, up to its '}'. Anything else, a preprocessor
// line among them too, is an error at its place; a missing '}' is one at open.
void ReadInitializer(
    CLexer& lexer, TableReader& table, const std::string& arrayName, const Location& open);

// A file without braces, read as a list of numbers separated by commas or
// blanks. The file is one only when no '{' follows, so the first error is kept
// until finish() rather than thrown, and nothing after it is read.
class PlainListReader {
public:
    // The layout has one table.
    PlainListReader(const ExportLayout& layout, const CTableSettings& settings, TableEntries& into);

    // The next token of the file.
    void add(const Token& token);

    // At the end of the file: throws the first error, or finishes the table.
    void finish(const Location& end);

private:
    void read(const Token& token);

    TableReader m_table;
    bool m_separated = true;
    std::exception_ptr m_error;
};

} // namespace vexil
