#include "cimport/CArrayList.h"

#include "Errors.h"
#include "cimport/CLexer.h"
#include "cimport/DeclarationScanner.h"
#include "cimport/PreprocessedTokens.h"
#include "file/FileAccess.h"

#include <algorithm>
#include <utility>

namespace vexil {

namespace {

    bool HasCodeColumn(const TableLayout& table)
    {
        return std::find(table.columns.begin(),
                   table.columns.begin() + static_cast<std::ptrdiff_t>(table.columnCount),
                   Column::Code)
            != table.columns.begin() + static_cast<std::ptrdiff_t>(table.columnCount);
    }

    bool LayoutWithCodes(const ExportLayout& layout)
    {
        for (std::size_t t = 0; t < layout.tableCount; ++t) {
            if (HasCodeColumn(layout.tables[t]))
                return true;
        }
        return false;
    }

} // namespace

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

Misfit FitOf(const CArrayInfo& array, TExportFormat format, std::size_t table)
{
    const ExportLayout& layout = Layouts.at(static_cast<std::size_t>(format));
    if (!array.branch.empty())
        return Misfit::InBranch;
    if (!array.complete)
        return Misfit::Incomplete;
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
        perEntry += ColumnValues(columns.columns[c]);
        words = words || columns.columns[c] == Column::DataWord;
        dataBytes = dataBytes || columns.columns[c] == Column::DataBytes;
    }
    const ElementType wanted = words ? ElementType::Word : ElementType::Byte;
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
    if (groupSize == perEntry && perEntry > 1)
        return typeFits ? Misfit::None : Misfit::WrongType;
    // A code beside a word in place of the two data bytes: (code, word) pairs.
    if (dataBytes && HasCodeColumn(columns) && groupSize == perEntry - 1)
        return array.element != ElementType::Byte ? Misfit::None : Misfit::WrongType;
    return Misfit::GroupSize;
}

bool FitsPair(const CArrayInfo& code, const CArrayInfo& data)
{
    return FitsTable(code, efCodeAndDataArrays, 0) && FitsTable(data, efCodeAndDataArrays, 1)
        && code.elements == data.elements;
}

std::string MisfitText(Misfit misfit, const CArrayInfo& array, TExportFormat format)
{
    const bool codeData = Layouts.at(static_cast<std::size_t>(format)).tableCount > 1;
    const ArrayRole role = RoleOf(array, format);
    const bool wordsWanted = format == efWordArray || (codeData && role.table == 1);
    switch (misfit) {
    case Misfit::None:
    case Misfit::InBranch:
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
    }
    return {};
}

void CArrayList::add(CArrayInfo array)
{
    m_arrays.push_back(std::move(array));
    const std::size_t index = m_arrays.size() - 1;
    const CArrayInfo& added = m_arrays.back();
    if (!m_seen.insert(added.name).second)
        return;
    for (std::size_t f = 0; f < Layouts.size(); ++f) {
        const auto format = static_cast<TExportFormat>(f);
        const ArrayRole role = RoleOf(added, format);
        if (Layouts[f].tableCount == 1 || role.table == WholeEntries) {
            if (FitsTable(added, format, role.table))
                m_choices[f].push_back({ index, added.name.size() });
            continue;
        }
        Pair& pair = m_pairs[role.base];
        (role.table == 0 ? pair.code : pair.data) = &added;
        if (pair.code && pair.data && FitsPair(*pair.code, *pair.data))
            m_choices[f].push_back({ index, role.base.size() });
    }
}

std::size_t CArrayList::choiceCount(TExportFormat format) const
{
    return m_choices.at(static_cast<std::size_t>(format)).size();
}

std::string_view CArrayList::choice(TExportFormat format, std::size_t index) const
{
    const Choice& chosen = m_choices.at(static_cast<std::size_t>(format)).at(index);
    return std::string_view(m_arrays[chosen.array].name).substr(0, chosen.length);
}

std::optional<std::size_t> CArrayList::findChoice(TExportFormat format, std::string_view name) const
{
    for (std::size_t i = 0; i < choiceCount(format); ++i) {
        if (choice(format, i) == name)
            return i;
    }
    return std::nullopt;
}

struct ArrayShapeReader::State {
    // The initializer being read.
    CArrayInfo array;
    std::size_t depth = 0;
    int valueParens = 0;
    bool designator = false;
    std::size_t designatorBrackets = 0;
    std::size_t designatorTokens = 0; // of a value's [index]
    bool valueDesignator = false;
    bool atElementStart = true;
    bool elementValue = false; // depth 1: a value since the last ','
    bool elementGroup = false; // depth 1: a group since the last ','
    bool groupValue = false; // depth 2: a value since the last ','
    std::size_t groupCount = 0; // the values of the group being read
    std::size_t groups = 0;
    std::size_t flatValues = 0;
    std::size_t runStart = 0; // the flat values before the last designator
    bool groupsDiffer = false;

    // What the list makes of the scanner's element type.
    static ElementType ElementOf(const ArrayDeclaration& declared)
    {
        using Kind = cimport::CType::Kind;
        if (declared.pointer)
            return ElementType::Other;
        switch (declared.type.kind) {
        case Kind::Integer:
            return declared.type.integer.bits == 8 ? ElementType::Byte : ElementType::Word;
        case Kind::Other:
            return ElementType::Other;
        case Kind::Tagged:
        case Kind::Unknown:
            break;
        }
        return ElementType::Unsized;
    }

    void start(const ArrayDeclaration& declared)
    {
        array = CArrayInfo {};
        array.name = declared.name;
        array.branch = declared.branch;
        array.element = ElementOf(declared);
        array.structType = declared.structType;
        array.dimensions = declared.dimensions;
        array.lastDimension = static_cast<std::size_t>(declared.lastDimension.value_or(0));
        array.depth = 1;
        depth = 1;
        valueParens = 0;
        designator = false;
        atElementStart = true;
        elementValue = elementGroup = groupValue = false;
        groupCount = groups = flatValues = runStart = 0;
        groupsDiffer = false;
    }

    // Ends the element at the present depth, at a ',' or '}'.
    void endElement()
    {
        if (depth == 1) {
            if (elementValue && !elementGroup)
                ++flatValues;
            elementValue = elementGroup = false;
        } else if (depth == 2) {
            if (groupValue)
                ++groupCount;
            groupValue = false;
        }
        atElementStart = true;
    }

    // A value's designator ends at its '=': [N] with N even, after values in pairs.
    void endValueDesignator(const Token& last)
    {
        if (!valueDesignator)
            return;
        valueDesignator = false;
        const bool even = designatorTokens == 1 && last.kind == TokenKind::Number
            && last.value % 2 == 0 && (flatValues - runStart) % 2 == 0;
        array.designatedInPairs = array.designatedInPairs && even;
        runStart = flatValues;
    }

    bool initializer(const Token& token)
    {
        if (designator) {
            if (token.is('['))
                ++designatorBrackets;
            else if (token.is(']') && designatorBrackets > 0)
                --designatorBrackets;
            else if (token.is('=') && designatorBrackets == 0)
                designator = false;
            else if (designatorBrackets > 0)
                ++designatorTokens;
            if (!designator)
                endValueDesignator(m_lastIndex);
            else if (designatorBrackets > 0 && !token.is('[') && !token.is(']'))
                m_lastIndex = token;
            return false;
        }
        if (token.kind == TokenKind::Directive) {
            array.complete = false;
            return false;
        }
        if (valueParens > 0 || !(token.is('{') || token.is('}') || token.is(','))) {
            if (token.is('('))
                ++valueParens;
            else if (token.is(')') && valueParens > 0)
                --valueParens;
            if (atElementStart && (token.is('[') || token.is('.'))) {
                // [index] = or .field =: the place of the value, not a value.
                designator = true;
                designatorBrackets = token.is('[') ? 1 : 0;
                designatorTokens = 0;
                const bool top = depth == 1 && token.is('[');
                array.designated = array.designated || top;
                valueDesignator = top;
                return false;
            }
            atElementStart = false;
            if (depth == 1)
                elementValue = true;
            else if (depth == 2)
                groupValue = true;
            return false;
        }
        if (token.is(',')) {
            endElement();
            return false;
        }
        if (token.is('{')) {
            ++depth;
            array.depth = std::max(array.depth, depth);
            if (depth == 2) {
                elementGroup = true;
                groupCount = 0;
                groupValue = false;
            }
            atElementStart = true;
            return false;
        }
        // '}'
        endElement();
        if (depth == 2) {
            if (groups > 0 && groupCount != array.groupValues)
                groupsDiffer = true;
            array.groupValues = groupCount;
            ++groups;
        }
        atElementStart = false;
        if (--depth > 0)
            return false;
        if (array.depth == 2) {
            array.elements = groups;
            if (groupsDiffer || flatValues > 0)
                array.groupValues = 0;
        } else {
            array.elements = flatValues;
            if (array.designated && (flatValues - runStart) % 2 != 0)
                array.designatedInPairs = false;
        }
        return true;
    }

    Token m_lastIndex;
};

ArrayShapeReader::ArrayShapeReader()
    : m_state(std::make_unique<State>())
{
}

ArrayShapeReader::~ArrayShapeReader() = default;

void ArrayShapeReader::start(const ArrayDeclaration& array)
{
    m_state->start(array);
}

bool ArrayShapeReader::initializer(const Token& token)
{
    return m_state->initializer(token);
}

void ArrayShapeReader::unterminated()
{
    m_state->array.complete = false;
}

const CArrayInfo& ArrayShapeReader::shape() const
{
    return m_state->array;
}

CArrayInfo ArrayShapeReader::take()
{
    return std::move(m_state->array);
}

struct CArrayReader::State {
    State(ByteSource& source, cimport::PreprocessorSettings settings,
        const std::filesystem::path& path)
        : preprocessor(source, {}, path, std::move(settings))
        , lexer([this] { return preprocessor.next(); },
              [this]() -> const std::vector<std::string>& { return preprocessor.files(); })
        , scanner(lexer)
    {
    }

    cimport::Preprocessor preprocessor;
    PreprocessedTokens lexer;
    DeclarationScanner scanner;
    ArrayShapeReader shapes;
    bool ended = false;
    bool inArray = false;
};

CArrayReader::CArrayReader(
    ByteSource& source, cimport::PreprocessorSettings settings, const std::filesystem::path& path)
    : m_state(std::make_unique<State>(source, std::move(settings), path))
{
}

CArrayReader::~CArrayReader() = default;

bool CArrayReader::read(std::size_t tokens, CArrayList& into)
{
    State& s = *m_state;
    try {
        for (std::size_t n = 0; n < tokens && !s.ended; ++n) {
            if (s.inArray) {
                const Token token = s.lexer.next();
                if (token.kind == TokenKind::End) {
                    s.shapes.unterminated();
                    s.inArray = false;
                    into.add(s.shapes.take());
                    s.ended = true;
                } else if (s.shapes.initializer(token)) {
                    s.inArray = false;
                    into.add(s.shapes.take());
                } else if (token.kind == TokenKind::Directive) {
                    s.lexer.skipDirective();
                }
                continue;
            }
            const Token token = s.scanner.next();
            if (token.kind == TokenKind::End) {
                s.ended = true;
            } else if (token.is('{') && s.lexer.last().at.file != 0) {
                // A header's arrays are none of the file's.
                into.sawBrace = true;
                s.scanner.skipBlock();
            } else if (token.is('{')) {
                into.sawBrace = true;
                s.shapes.start(s.scanner.array());
                s.inArray = true;
            }
        }
    } catch (const cimport::ImportCancelled&) {
        throw;
    } catch (const FormatError&) {
        // An unterminated comment ends the file; the arrays before it can
        // still be read.
        if (s.inArray) {
            s.shapes.unterminated();
            s.inArray = false;
            into.add(s.shapes.take());
        }
        s.ended = true;
    }
    // A '{' that opens no array still shows the file is no plain list.
    into.sawBrace = into.sawBrace || s.scanner.sawBrace();
    return !s.ended;
}

CArrayList ListCArrays(ByteSource& source, const cimport::PreprocessorSettings& settings)
{
    CArrayList list;
    CArrayReader reader(source, settings);
    while (reader.read(std::size_t { 1 } << 16, list)) { }
    return list;
}

CArrayList ListCArrays(
    const std::filesystem::path& path, const cimport::PreprocessorSettings& settings)
{
    FileReader file(path);
    CArrayList list;
    CArrayReader reader(file, settings, path);
    while (reader.read(std::size_t { 1 } << 16, list)) { }
    return list;
}

} // namespace vexil
