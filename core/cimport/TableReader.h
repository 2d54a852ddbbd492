#pragma once

// The numbers of a constant table gathered into entries as the table's layout
// says, before the assignment is read back.

#include "CharsetUnit.h"
#include "cimport/CTableImport.h"
#include "cimport/CTypes.h"
#include "cimport/Place.h"
#include "cimport/Token.h"
#include "formats/CLayouts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// One value of a table as an expression gave it, with its place and its text.
struct TableValue {
    IntegerValue value;
    Location at;
    std::string text;
};

// How one array's values become entries.
struct TableReadSettings {
    bool highByteFirst = true;
    std::uint32_t firstCode = 0; // of the layouts without codes
};

// The values of one table, taken one at a time or an entry at a time.
class TableReader {
public:
    // Without a code column in the whole layout, the entry of index i gets the
    // code settings.firstCode + i. Values are converted to elementType when
    // the table declares one.
    TableReader(const TableLayout& table, bool layoutHasCodes, const TableReadSettings& settings,
        TableEntries& into, std::optional<IntegerType> elementType = std::nullopt);

    // The next value of the table; FormatError at the value when it is too
    // large for its column or its entry's code would pass 0xFF, and for a
    // negative value unless the element type is no wider than its column.
    void add(const TableValue& value);

    // A whole entry in braces: a row of a 2-D array or a struct. Without
    // codes in the layout, two bytes; with them, a code and a word, or a code
    // and two bytes. FormatError at open for another count.
    void addEntry(std::span<const TableValue> values, const Location& open);

    // A designator [index]: the next entry has this index, and so the code
    // firstCode + index. FormatError at the index in a layout with codes.
    // entryInBraces: the index of an entry, else of a value.
    void setIndex(const TableValue& index, bool entryInBraces);

    // At the end of the values: FormatError at end unless they make whole entries.
    void finish(const Location& end);

private:
    struct Position {
        Column column;
        std::size_t part;
    };
    std::uint16_t columnValue(const TableValue& value, Column column) const;
    void startEntry(const Location& at);
    void appendEntry(const Location& at);

    std::array<Position, 4> m_positions {};
    std::size_t m_perEntry = 0;
    bool m_hasData = false;
    bool m_dataWord = false;
    bool m_highFirst;
    bool m_codesFromFirst;
    bool m_layoutHasCodes;
    std::uint32_t m_firstCode;
    std::optional<IntegerType> m_elementType;
    // The largest value a byte and a word column take as it is, as the
    // element type holds it too.
    std::array<std::uint64_t, 2> m_plainLimit {};
    TableEntries& m_into;
    std::size_t m_position = 0;
    std::uint64_t m_index = 0;
    std::uint8_t m_code = 0;
    DataBytePair m_pair { 0, 0 };
    // With codes from the index: the codes given, and the entries in the
    // order of their codes at the end, as the array holds them.
    std::array<bool, 256> m_codeSeen {};
    std::vector<TCharEntry> m_indexed;
    bool m_designated = false;
};

// A file without braces, read as a list of numbers separated by commas or
// blanks, and stopped at its first error.
class PlainListReader {
public:
    // The layout has one table.
    PlainListReader(
        const ExportLayout& layout, const TableReadSettings& settings, TableEntries& into);

    // The next token of the file, which is the imported file itself.
    void add(const cimport::Token& token);

    // At the end of the file: finishes the table.
    void finish(const Location& end);

private:
    TableReader m_table;
    bool m_separated = true;
};

} // namespace vexil
