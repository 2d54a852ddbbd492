#pragma once

// The table layouts of the C source export, described once: the C writer
// writes them and the table import reads them back through this description.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vexil {

enum TExportFormat {
    efByteArray = 0, // two data bytes per entry
    efByteArrayWithCode = 1, // code and two data bytes per entry
    efWordArray = 2, // one 16-bit value per entry
    efCodeAndDataArrays = 3, // a byte array of codes, then an array of 16-bit values
    efIndexedWordArray = 4, // one 16-bit value per code from the lowest to the highest
};

// What an entry line holds after its indent, in order, separated by ", ".
enum class Column {
    Code, // "0xCC"
    DataBytes, // "0xHH, 0xLL" in the chosen order
    DataWord, // "0xHHLL" in the chosen order
};

// How many numbers of the table a column takes.
constexpr std::size_t ColumnValues(Column column)
{
    return column == Column::DataBytes ? 2 : 1;
}

// The largest number a column holds: a byte, or a 16-bit word.
constexpr std::uint32_t ColumnMaximum(Column column)
{
    return column == Column::DataWord ? 0xFFFF : 0xFF;
}

// One constant table of the file.
struct TableLayout {
    std::string_view part; // "Code", "Data": heads the table with "// PART part of ..."
    std::string_view type; // the C element type
    std::string_view suffix; // after the array name
    std::array<Column, 2> columns;
    std::size_t columnCount;
    bool codeComment; // the character in quotes after a printable code
};

// The tables of an export layout, written one after the other.
struct ExportLayout {
    std::array<TableLayout, 2> tables;
    std::size_t tableCount;
    std::string_view caption; // how the editor's dialogs name the layout
};

// Indexed by TExportFormat.
inline constexpr std::array<ExportLayout, 4> Layouts { {
    { { { { "", "unsigned char", "", { Column::DataBytes }, 1, false } } }, 1,
        "Byte array without code" },
    { { { { "", "unsigned char", "", { Column::Code, Column::DataBytes }, 2, true } } }, 1,
        "Byte array with code" },
    { { { { "", "unsigned int", "", { Column::DataWord }, 1, false } } }, 1,
        "Word array without code" },
    { { { { "Code", "unsigned char", "_code", { Column::Code }, 1, true },
          { "Data", "unsigned int", "_data", { Column::DataWord }, 1, true } } },
        2, "2 arrays: code = byte[]; data = word[]" },
} };

// The table indexed by code: entry c - FIRST holds the word of code c, 0 for a
// code without an entry. Kept out of Layouts, which the table import reads
// back: an import of it is not there yet.
inline constexpr ExportLayout IndexedLayout {
    { { { "", "unsigned int", "", { Column::DataWord }, 1, true } } }, 1,
    "Word array indexed by code"
};

// The layout of any format an export writes.
constexpr const ExportLayout& ExportLayoutOf(TExportFormat format)
{
    return format == efIndexedWordArray ? IndexedLayout
                                        : Layouts.at(static_cast<std::size_t>(format));
}

// The layout an export or an import takes until the user chooses another.
inline constexpr TExportFormat DefaultExportFormat = efByteArrayWithCode;

// The two bytes of a data word in the order the table holds them: as two byte
// values, or as the high and the low byte of one 16-bit value.
struct DataBytePair {
    std::uint8_t first;
    std::uint8_t second;
};

constexpr DataBytePair DataBytesInOrder(std::uint16_t word, bool highFirst)
{
    const auto high = static_cast<std::uint8_t>(word >> 8);
    const auto low = static_cast<std::uint8_t>(word & 0xFF);
    return highFirst ? DataBytePair { high, low } : DataBytePair { low, high };
}

// The data word of the two bytes in the table's order: DataBytesInOrder reversed.
constexpr std::uint16_t DataWordFromBytes(DataBytePair pair, bool highFirst)
{
    const std::uint8_t high = highFirst ? pair.first : pair.second;
    const std::uint8_t low = highFirst ? pair.second : pair.first;
    return static_cast<std::uint16_t>(high << 8 | low);
}

} // namespace vexil
