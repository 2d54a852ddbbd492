// The one rule of which arrays can be which table of a layout.

#include "cimport/CArrayList.h"

#include <algorithm>

namespace vexil {

namespace {

    bool HasCodeColumn(const TableLayout& table)
    {
        // Only the first columnCount entries of columns are in use, so both the search and the
        // test for "not found" stop there rather than at the array's end.
        return std::find(table.columns.begin(),
                   table.columns.begin() + static_cast<std::ptrdiff_t>(table.columnCount),
                   Column::Code)
            != table.columns.begin() + static_cast<std::ptrdiff_t>(table.columnCount);
    }

    // One table with codes is enough: where codes and data lie in separate tables, the data table
    // has no code column itself, yet its layout still holds codes.
    bool LayoutWithCodes(const ExportLayout& layout)
    {
        for (std::size_t t = 0; t < layout.tableCount; ++t) {
            if (HasCodeColumn(layout.tables[t]))
                return true;
        }
        return false;
    }

} // namespace

// Decides by name and shape which table an array can be. With a suffix of "_data", font_data gives
// the name font and that table's index. An array of two dimensions or of structs counts as whole
// entries whatever its name, and so does a name that is nothing but the suffix.
ArrayRole RoleOf(const CArrayInfo& array, TExportFormat format)
{
    const ExportLayout& layout = Layouts.at(static_cast<std::size_t>(format));
    const std::string_view name = array.name;
    if (layout.tableCount == 1)
        return { name, 0 };
    if (array.dimensions < 2 && !array.structType) {
        for (std::size_t t = 0; t < layout.tableCount; ++t) {
            const std::string_view suffix = layout.tables[t].suffix;
            if (name.size() > suffix.size() && name.ends_with(suffix))
                return { name.substr(0, name.size() - suffix.size()), t };
        }
    }
    return { name, WholeEntries };
}

// The tests run from the array's own state to its grouping, and the first misfit found is
// returned. Their order therefore decides which reason the user is told.
Misfit FitOf(const CArrayInfo& array, TExportFormat format, std::size_t table)
{
    const ExportLayout& layout = Layouts.at(static_cast<std::size_t>(format));
    if (!array.complete)
        return Misfit::Incomplete;
    if (array.excess)
        return Misfit::TooManyInitializers;
    if (array.element == ElementType::Other)
        return Misfit::NotIntegers;
    const bool whole = table == WholeEntries && layout.tableCount > 1;
    // One array of whole entries takes them as the byte array with code does.
    const TableLayout& columns = whole ? Layouts[efByteArrayWithCode].tables[0]
                                       : layout.tables.at(std::min(table, layout.tableCount - 1));
    std::size_t perEntry = 0;
    bool words = false;
    bool dataBytes = false;
    for (std::size_t c = 0; c < columns.columnCount; ++c) {
        // perEntry is the number of values one entry takes over all columns: a code and two data
        // bytes make 3.
        perEntry += ColumnValues(columns.columns[c]);
        words = words || columns.columns[c] == Column::DataWord;
        dataBytes = dataBytes || columns.columns[c] == Column::DataBytes;
    }
    const ElementType wanted = words ? ElementType::Word : ElementType::Byte;
    // Unsized elements pass for bytes and words alike; other elements must match the width the
    // columns ask for.
    const bool typeFits = array.element == wanted || array.element == ElementType::Unsized;
    // The code comes from the index or from the table, never both.
    if (array.designated && (whole || LayoutWithCodes(layout)))
        return Misfit::DesignatedWithCodes;
    if (array.dimensions > 2 || array.depth > 2)
        return Misfit::TooDeep;

    // Values in braces, or a last dimension with the braces left out.
    std::size_t groupSize = 0;
    std::size_t entries = array.elements;
    if (array.depth == 2) {
        if (array.groupValues == 0)
            return Misfit::UnevenGroups;
        groupSize = array.groupValues;
    } else if (array.dimensions == 2 && array.lastDimension > 0) {
        if (array.designated)
            return Misfit::DesignatedRows;
        if (array.elements % array.lastDimension != 0)
            return Misfit::NotWholeEntries;
        groupSize = array.lastDimension;
        entries = array.elements / array.lastDimension;
    }
    // From here the values are one flat list. Whole entries are refused, as they need a grouping,
    // and otherwise the count must divide evenly: 7 values at 3 per entry leave one over.
    if (groupSize == 0) {
        if (whole)
            return Misfit::NotInBraces;
        if (!typeFits)
            return Misfit::WrongType;
        // A designated element is one entry, or a pair of bytes at an even index.
        if (array.designated && perEntry > 1 && !(perEntry == 2 && array.designatedInPairs))
            return Misfit::DesignatedInEntry;
        return entries % perEntry == 0 ? Misfit::None : Misfit::NotWholeEntries;
    }
    // Groups of one value are excluded, so { {1}, {2} } in a layout with one value per entry ends
    // as a misfit of size.
    if (groupSize == perEntry && perEntry > 1)
        return typeFits ? Misfit::None : Misfit::WrongType;
    // A code beside a word in place of the two data bytes: (code, word) pairs.
    if (dataBytes && HasCodeColumn(columns) && groupSize == perEntry - 1)
        return array.element != ElementType::Byte ? Misfit::None : Misfit::WrongType;
    return Misfit::GroupSize;
}

bool FitsPair(const CArrayInfo& code, const CArrayInfo& data)
{
    // Each array must fit its own table, and codes and data must match one to one: 96 codes beside
    // 95 data values are no pair.
    return FitsTable(code, efCodeAndDataArrays, 0) && FitsTable(data, efCodeAndDataArrays, 1)
        && code.elements == data.elements;
}

std::string MisfitText(Misfit misfit, const CArrayInfo& array, TExportFormat format)
{
    const bool codeData = Layouts.at(static_cast<std::size_t>(format)).tableCount > 1;
    // The table is worked out again from the array's name, not handed over from FitOf(), so the
    // wording follows the role the name gives it. Table 1 of a layout with several tables is the
    // one that takes words.
    const ArrayRole role = RoleOf(array, format);
    const bool wordsWanted = format == efWordArray || (codeData && role.table == 1);
    switch (misfit) {
    case Misfit::None:
        return {};
    case Misfit::Incomplete:
        return "a preprocessor line is inside it, or its '}' is missing";
    case Misfit::NotIntegers:
        return "its elements are no integers";
    case Misfit::WrongType:
        if (codeData && role.table == WholeEntries)
            return "its entries in braces hold bytes, and a code and a word need a wider type";
        return wordsWanted ? "its elements are bytes, and the layout takes words"
                           : "its elements are wider than bytes, and the layout takes bytes";
    case Misfit::DesignatedWithCodes:
        return "its designators give codes, and the layout holds its own";
    case Misfit::DesignatedInEntry:
        return "a designator places a value inside an entry";
    case Misfit::DesignatedRows:
        return "designators place its rows without their braces";
    case Misfit::TooDeep:
        return "it nests deeper than entries in braces";
    case Misfit::UnevenGroups:
        return "its entries in braces differ in size, or values stand beside them";
    case Misfit::GroupSize:
        return format == efWordArray
            ? "its entries are in braces, and the layout takes words"
            : "its entries in braces are of a size the layout does not take";
    case Misfit::NotInBraces:
        return "the layout takes NAME_code and NAME_data, or one array of entries in braces";
    case Misfit::NotWholeEntries:
        return "its values do not divide into whole entries";
    case Misfit::TooManyInitializers:
        return "it holds more initializers than its size " + std::to_string(array.declaredSize);
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn of a misfit left without a text.
    return {};
}

// The misfits of an array that is the layout's table in all but a detail
// the user can mend: told as they are when no other array fits.
bool NearlyFits(Misfit misfit)
{
    switch (misfit) {
    case Misfit::Incomplete:
    case Misfit::TooManyInitializers:
    case Misfit::NotWholeEntries:
    case Misfit::DesignatedWithCodes:
    case Misfit::DesignatedInEntry:
    case Misfit::DesignatedRows:
        return true;
    // A misfit added later counts as no near fit until it is listed above.
    default:
        return false;
    }
}

} // namespace vexil
