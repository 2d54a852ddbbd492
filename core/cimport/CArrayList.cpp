/*
 * Lists the arrays of a C source and, for each export format, the names that can be chosen for
 * import. CArrayReader takes tokens from the preprocessor through the declaration scanner; at an
 * array's '{' it starts the shape reader, and a walker then steps through the initializer. The
 * finished shape goes to CArrayList::add, which works out the choices. Only counts and nesting are
 * kept, not the values. Reading goes in slices, with the state held between calls.
 */
#include "cimport/CArrayList.h"

#include "cimport/InitializerWalker.h"

#include "Errors.h"
#include "cimport/DeclarationScanner.h"
#include "file/FileAccess.h"

#include <algorithm>
#include <utility>

namespace vexil {

// Every array is stored, and then tried against each format: alone where the format has one table
// or the array holds whole entries, otherwise as one half of a pair.
void CArrayList::add(CArrayInfo array)
{
    m_arrays.push_back(std::move(array));
    const std::size_t index = m_arrays.size() - 1;
    const CArrayInfo& added = m_arrays.back();
    // Only the first array of a name gives choices; later ones stay in the list without any.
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
        // Pairs are found by the base name alone, whichever half comes first. They keep pointers
        // to the stored arrays, so m_arrays must not move its elements as it grows.
        Pair& pair = m_pairs[role.base];
        (role.table == 0 ? pair.code : pair.data) = &added;
        // The array that completes the pair carries the choice; the length cuts its name down to
        // the shared base.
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
    // The view points into the stored name, so it must not outlive the list.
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

// The counting machine behind ArrayShapeReader, fed one token at a time. It tells values directly
// in the outer braces (flat) from groups in inner braces, since the two layouts are counted and
// limited differently.
struct ArrayShapeReader::State {
    // The initializer being read.
    CArrayInfo array;
    // The elements that the declared size takes, values and groups (0: any),
    // and those begun so far.
    std::uint64_t flatLimit = 0;
    std::uint64_t groupLimit = 0;
    std::size_t flatStarted = 0;
    std::size_t groupsStarted = 0;
    // 1 between the outer braces, 2 inside a group.
    std::size_t depth = 0;
    // Open parentheses within a value; while above 0, commas and braces belong to the value.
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
            // Every integer width other than 8 bits counts as a word.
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
        array.element = ElementOf(declared);
        array.structType = declared.structType;
        array.dimensions = declared.dimensions;
        array.lastDimension = static_cast<std::size_t>(declared.lastDimension.value_or(0));
        array.declaredSize = static_cast<std::size_t>(declared.firstDimension.value_or(0));
        flatLimit = groupLimit = 0;
        if (declared.firstDimension && declared.dimensions == 1) {
            flatLimit = groupLimit = *declared.firstDimension;
        } else if (declared.firstDimension && declared.dimensions == 2) {
            groupLimit = *declared.firstDimension;
            // For [3][2] the limits are 3 groups or 6 flat values. An unknown last dimension makes
            // the product 0, which means no limit.
            flatLimit = *declared.firstDimension * declared.lastDimension.value_or(0);
        }
        flatStarted = groupsStarted = 0;
        array.depth = 1;
        depth = 1;
        valueParens = 0;
        designator = false;
        atElementStart = true;
        elementValue = elementGroup = groupValue = false;
        groupCount = groups = flatValues = runStart = 0;
        groupsDiffer = false;
    }

    // An element of the array begins at token: past the declared size, the
    // first extra one is where C stops the array.
    void startElement(
        const cimport::Token& token, ReadPlaces& places, std::size_t& started, std::uint64_t limit)
    {
        // With a limit of 3 the fourth element is marked, and only that one, as excess is then
        // set. Once a designator has placed an element, the count no longer tells the position, so
        // the test stops.
        if (++started > limit && limit > 0 && !array.designated && !array.excess) {
            array.excess = true;
            array.excessAt = places.placeOf(token);
        }
    }

    // Ends the element at the present depth, at a ',' or '}'.
    void endElement()
    {
        if (depth == 1) {
            // Only an element that had a value counts, so a last comma before '}' adds nothing.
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
    void endValueDesignator()
    {
        if (!valueDesignator)
            return;
        valueDesignator = false;
        // In { 0x41, 1, [2] = 0x42, 2 } the index is a single even number and two values precede
        // it, so the pairs hold. [3], or an index of several tokens such as [1+1], ends them for
        // good.
        const bool even = designatorTokens == 1 && m_lastIndexNumber && m_lastIndexValue % 2 == 0
            && (flatValues - runStart) % 2 == 0;
        array.designatedInPairs = array.designatedInPairs && even;
        runStart = flatValues;
    }

    using P = cimport::Punct;

    bool initializer(const cimport::Token& token, ReadPlaces& places)
    {
        // Between '[' or '.' and the '=' the tokens name a place, so none of them counts as a
        // value.
        if (designator) {
            if (token.is(P::LBracket))
                ++designatorBrackets;
            else if (token.is(P::RBracket) && designatorBrackets > 0)
                --designatorBrackets;
            else if (token.is(P::Assign) && designatorBrackets == 0)
                designator = false;
            else if (designatorBrackets > 0)
                ++designatorTokens;
            if (!designator)
                endValueDesignator();
            else if (designatorBrackets > 0 && !token.is(P::LBracket) && !token.is(P::RBracket)) {
                m_lastIndexNumber = token.kind == cimport::TokenKind::Number
                    || token.kind == cimport::TokenKind::CharConstant;
                m_lastIndexValue = token.value;
            }
            return false;
        }
        // Anything but a brace or comma outside parentheses is part of a value: F(1, 2) is one
        // value, not two.
        if (valueParens > 0
            || !(token.is(P::LBrace) || token.is(P::RBrace) || token.is(P::Comma))) {
            if (token.is(P::LParen))
                ++valueParens;
            else if (token.is(P::RParen) && valueParens > 0)
                --valueParens;
            // Only at the start of an element; later in a value, as in x[1], the bracket belongs
            // to the expression.
            if (atElementStart && (token.is(P::LBracket) || token.is(P::Dot))) {
                // [index] = or .field =: the place of the value, not a value.
                designator = true;
                designatorBrackets = token.is(P::LBracket) ? 1 : 0;
                designatorTokens = 0;
                // Only an [index] directly in the outer braces affects the order of the array's
                // elements; one inside a group, or a .field, is just skipped.
                const bool top = depth == 1 && token.is(P::LBracket);
                array.designated = array.designated || top;
                valueDesignator = top;
                // atElementStart stays true, so the value after the '=' still counts as the
                // beginning of its element.
                return false;
            }
            // Counts at the first token of a value only, so an expression of many tokens is one
            // element.
            if (depth == 1 && atElementStart)
                startElement(token, places, flatStarted, flatLimit);
            atElementStart = false;
            if (depth == 1)
                elementValue = true;
            else if (depth == 2)
                groupValue = true;
            return false;
        }
        if (token.is(P::Comma)) {
            endElement();
            return false;
        }
        if (token.is(P::LBrace)) {
            if (depth == 1)
                startElement(token, places, groupsStarted, groupLimit);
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
            // Each group is compared with the one before: { 1, 2 }, { 3 } differ. The first has
            // nothing to compare with.
            if (groups > 0 && groupCount != array.groupValues)
                groupsDiffer = true;
            array.groupValues = groupCount;
            ++groups;
        }
        // After a closed group only a ',' begins the next element.
        atElementStart = false;
        if (--depth > 0)
            return false;
        // { { 0x41, 1 }, { 0x42, 2 } } gives 2 elements of 2 values. Groups of unequal size, or
        // mixed with flat values, leave groupValues at 0.
        if (array.depth == 2) {
            array.elements = groups;
            if (groupsDiffer || flatValues > 0)
                array.groupValues = 0;
        } else {
            array.elements = flatValues;
            // No designator follows the last run to check it, so its pairs are checked here.
            if (array.designated && (flatValues - runStart) % 2 != 0)
                array.designatedInPairs = false;
        }
        // True only at the '}' that closes the whole initializer.
        return true;
    }

    bool m_lastIndexNumber = false;
    std::uint64_t m_lastIndexValue = 0;
};

ArrayShapeReader::ArrayShapeReader()
    : m_state(std::make_unique<State>())
{
}

// Defined here, where State is complete, as the unique_ptr needs to delete it.
ArrayShapeReader::~ArrayShapeReader() = default;

void ArrayShapeReader::start(const ArrayDeclaration& array)
{
    m_state->start(array);
}

bool ArrayShapeReader::initializer(const cimport::Token& token, ReadPlaces& places)
{
    return m_state->initializer(token, places);
}

// For an initializer that breaks off: elements is set only at the closing '}', so the shape is
// marked as not complete.
void ArrayShapeReader::unterminated()
{
    m_state->array.complete = false;
}

const CArrayInfo& ArrayShapeReader::shape() const
{
    return m_state->array;
}

// Leaves the state's array moved from; start() gives it a fresh one before the next initializer.
CArrayInfo ArrayShapeReader::take()
{
    return std::move(m_state->array);
}

// The order of the members matters: the scanner is given the preprocessor, the places and the
// names, so they are built before it and destroyed after it.
struct CArrayReader::State {
    State(ByteSource& source, cimport::PreprocessorSettings settings,
        const std::filesystem::path& path)
        : preprocessor(source, {}, path, std::move(settings))
        , places(preprocessor)
        , scanner(preprocessor, places, &names)
    {
    }

    cimport::Preprocessor preprocessor;
    ReadPlaces places;
    NameTable names; // for the sizes, as the import has them
    DeclarationScanner scanner;
    ArrayShapeReader shapes;
    std::optional<InitializerWalker> walker; // of the array being read
    bool ended = false;
    bool inArray = false;
    std::optional<VexilError> error;
};

CArrayReader::CArrayReader(
    ByteSource& source, cimport::PreprocessorSettings settings, const std::filesystem::path& path)
    : m_state(std::make_unique<State>(source, std::move(settings), path))
{
}

CArrayReader::~CArrayReader() = default;

// Does at most the given number of steps, each a scanner token or a walker step, and returns
// whether more is left. A call may stop inside an array; inArray and the walker let the next one
// go on there.
bool CArrayReader::read(std::size_t tokens, CArrayList& into)
{
    State& s = *m_state;
    try {
        for (std::size_t n = 0; n < tokens && !s.ended; ++n) {
            if (s.inArray) {
                if (!s.walker->step()) {
                    s.inArray = false;
                    into.add(s.shapes.take());
                    // The walker may have met the end of the file itself, and then the scanner
                    // must not be asked again.
                    s.ended = s.walker->fileEnded();
                }
                continue;
            }
            const cimport::Token& token = s.scanner.next();
            if (token.kind == cimport::TokenKind::End) {
                s.ended = true;
            } else if (token.is(cimport::Punct::LBrace) && token.at.file != 0) {
                // A header's arrays are none of the file's.
                into.sawBrace = true;
                // The block is passed over, so nothing inside it is taken for a declaration of the
                // file.
                s.scanner.skipBlock();
            } else if (token.is(cimport::Punct::LBrace)) {
                into.sawBrace = true;
                // The shape is set up from the declaration just scanned before the walker feeds it
                // the first token.
                s.shapes.start(s.scanner.array());
                s.walker.emplace(s.preprocessor, s.places, s.shapes);
                s.inArray = true;
            }
        }
    } catch (const cimport::ImportCancelled&) {
        // Cancelling and read failures go to the caller; their handlers stand before the
        // VexilError one, which would keep the error instead.
        throw;
    } catch (const IoError&) {
        throw;
    } catch (const VexilError& error) {
        s.error = error;
        // An unterminated comment ends the file; the arrays before it can
        // still be read.
        if (s.inArray) {
            // The array cut off by the error is still listed, marked as incomplete.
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

// Null while no error was kept; the pointer is into the reader's state and ends with it.
const VexilError* CArrayReader::error() const
{
    return m_state->error ? &*m_state->error : nullptr;
}

// Reads to the end in slices of 65536 steps. An error in the C text is not thrown: the list then
// holds what was read up to it.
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
    // Declared before the reader, which takes its bytes from it and so must be destroyed first.
    FileReader file(path);
    CArrayList list;
    CArrayReader reader(file, settings, path);
    while (reader.read(std::size_t { 1 } << 16, list)) { }
    return list;
}

} // namespace vexil
