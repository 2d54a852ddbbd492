#pragma once

// The arrays of C source that the table import can read, each with its shape,
// and which of them fit each layout: the import's list of arrays to choose from.
// The list is read a few tokens at a time, so a window can build it from a file
// of any size without stopping.
//
// How an array fits a table of a layout (see CLayouts.h):
// - Its element type, from the declaration: a type of one byte (char,
//   uint8_t, byte, ...) fits the byte tables, an integer type of two bytes or
//   more (int, uint16_t, word, ...) the word tables. A type the list cannot size
//   (a struct, a typedef name) is judged by its initializer alone; a pointer or
//   another type that is no integer fits nothing.
// - Its initializer's nesting: values one after the other (flat), or groups of
//   values in braces, one group an entry (also a last dimension, [N][2], with
//   the braces left out). What each layout's entries can be:
//     byte array without code: flat bytes, two an entry; pairs of bytes;
//     byte array with code:    flat bytes, three an entry; groups of code, high
//                              and low byte; pairs of code and word, of a word
//                              or unsized type (2-D word arrays, structs);
//     word array without code: flat words;
//     code and data:           NAME_code flat bytes and NAME_data flat words,
//                              as many of each; or one array of entries in
//                              braces as the byte array with code takes them.
//   Designated elements ([index] = value) take their code from the index, so
//   they fit only the layouts without codes, one element an entry; flat bytes
//   in pairs only when each index is an even number. An initializer nested
//   deeper, with groups of different sizes or values beside groups, with a
//   preprocessor line inside or without its '}' fits nothing; so does a flat
//   one whose count is not a whole number of entries, and one of more
//   initializers than its declared size. An empty array fits as its
//   declaration does. Of a conditional, the branch C takes is read alone.
// - An array name that comes again is judged by its first array, the one the
//   import reads.

#include "Errors.h"
#include "cimport/DeclarationScanner.h"
#include "cimport/Place.h"
#include "cimport/Preprocessor.h"
#include "file/TextLines.h"
#include "formats/CLayouts.h"

#include <array>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vexil {

// What an array's declaration says its elements are.
enum class ElementType {
    Byte, // an integer type of one byte
    Word, // an integer type of two bytes or more
    Unsized, // a name the list cannot size: a struct, a typedef
    Other, // a pointer or another type that holds no table values
};

struct CArrayInfo {
    std::string name;
    ElementType element = ElementType::Unsized;
    bool structType = false; // declared with struct, union or class
    // The declared size of the last of two or more dimensions, when it is
    // written as a number; 0 otherwise.
    std::size_t lastDimension = 0;
    std::size_t dimensions = 0; // the declarator's [] pairs
    std::size_t depth = 0; // brace nesting: 1 values, 2 groups of values
    // The values of a flat initializer, or its groups.
    std::size_t elements = 0;
    // The values in each group; 0 when the groups differ or values stand beside them.
    std::size_t groupValues = 0;
    bool designated = false; // [index] = designators place the elements
    // Each designator of a value is an even number, and the values between
    // designators come in pairs: they place whole entries of two bytes.
    bool designatedInPairs = true;
    // Closed by its '}' with no preprocessor line inside.
    bool complete = true;
    // The declared size, font[96], when it is one number; 0 otherwise.
    std::size_t declaredSize = 0;
    // More initializers than the declared size: the first extra one is at excessAt.
    bool excess = false;
    Location excessAt;
};

// The table of the code-and-data layout that is one array of whole entries,
// a code and a word each, beside NAME_code (0) and NAME_data (1).
inline constexpr std::size_t WholeEntries = 2;

// Which table of the layout an array would be, by its name and declaration:
// the one table of a one-table layout; in the code-and-data layout NAME_code
// or NAME_data of the pair NAME, or else one array of whole entries (rows and
// structs are always that).
struct ArrayRole {
    std::string_view base; // the name to import it by: NAME for a pair
    std::size_t table;
};
ArrayRole RoleOf(const CArrayInfo& array, TExportFormat format);

// Why an array is not the table of the layout with that index.
enum class Misfit {
    None,
    Incomplete,
    NotIntegers, // pointers, floating point, bool
    WrongType, // words for bytes, bytes for words
    DesignatedWithCodes,
    DesignatedInEntry, // a designator places one value of an entry of several
    DesignatedRows, // designators in rows written without their braces
    TooDeep,
    UnevenGroups,
    GroupSize,
    NotInBraces, // whole entries written one value after the other
    NotWholeEntries,
    TooManyInitializers, // more than the declared size
};

// The one rule of which arrays can be which table of a layout; every choice
// the list offers and every table the import takes goes through it.
Misfit FitOf(const CArrayInfo& array, TExportFormat format, std::size_t table);
inline bool FitsTable(const CArrayInfo& array, TExportFormat format, std::size_t table)
{
    return FitOf(array, format, table) == Misfit::None;
}
// The misfits of an array that is the layout's table in all but a detail the
// user can mend: the import tells them as they are when no other array fits.
bool NearlyFits(Misfit misfit);

// Whether NAME_code and NAME_data make a table of the code-and-data layout.
bool FitsPair(const CArrayInfo& code, const CArrayInfo& data);

// The reason, to follow "does not fit the layout 'CAPTION': "; for every
// misfit.
std::string MisfitText(Misfit misfit, const CArrayInfo& array, TExportFormat format);

// The shape of a file's arrays: the declaration as the DeclarationScanner
// read it, and the initializer's tokens as the lexer gives them. The list and
// the import read shapes through it alike.
class ArrayShapeReader {
public:
    ArrayShapeReader();
    ~ArrayShapeReader();
    ArrayShapeReader(const ArrayShapeReader&) = delete;
    ArrayShapeReader& operator=(const ArrayShapeReader&) = delete;

    // The initializer of the scanner's array opens.
    void start(const ArrayDeclaration& array);
    // The next token of the initializer; true once its '}' is read. places
    // names where the tokens stand.
    bool initializer(const cimport::Token& token, ReadPlaces& places);
    // The initializer ends without its '}'.
    void unterminated();
    // The array read last, or being read; its declaration is known from start().
    const CArrayInfo& shape() const;
    CArrayInfo take();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The arrays of a file in its order, and for each layout the choices among
// them, each once: the names of the arrays that fit a one-table layout; for
// the code-and-data layout the base NAME of each pair NAME_code and NAME_data
// that fits, in the order the pair completes. Adding is linear in the arrays.
class CArrayList {
public:
    CArrayList() = default;
    CArrayList(const CArrayList&) = delete;
    CArrayList& operator=(const CArrayList&) = delete;
    CArrayList(CArrayList&&) = default;
    CArrayList& operator=(CArrayList&&) = default;

    void add(CArrayInfo array);

    const std::deque<CArrayInfo>& arrays() const { return m_arrays; }
    std::size_t choiceCount(TExportFormat format) const;
    // The array name to import for the choice (the base, for code and data).
    std::string_view choice(TExportFormat format, std::size_t index) const;
    // Where the choice of that name stands, if the layout offers it.
    std::optional<std::size_t> findChoice(TExportFormat format, std::string_view name) const;

    // Whether the file holds a '{' at all: without one, it is a plain list.
    bool sawBrace = false;

private:
    struct Choice {
        std::size_t array;
        std::size_t length; // of the name or its base
    };
    struct Pair {
        const CArrayInfo* code = nullptr;
        const CArrayInfo* data = nullptr;
    };

    // Deque: the names stay in place, so the sets can view them.
    std::deque<CArrayInfo> m_arrays;
    std::unordered_set<std::string_view> m_seen;
    std::unordered_map<std::string_view, Pair> m_pairs;
    std::array<std::vector<Choice>, Layouts.size()> m_choices;
};

// Reads the arrays of C source a few tokens at a time into a list, after C's
// preprocessor, as the import reads them: the arrays of the conditional
// branches taken, with the macros, include folders and forced headers of the
// settings (the import's, see CTableImport.h); the arrays of headers are none
// of the file's. An error of the file (an unterminated comment, an #error)
// ends it, kept for error(): the arrays before it can still be read. Other errors are
// the source's (IoError), and ImportCancelled from the progress callback.
class CArrayReader {
public:
    // The source stays the caller's and must outlive the reader; path is
    // the file's, where its quoted includes are looked up first.
    explicit CArrayReader(ByteSource& source, cimport::PreprocessorSettings settings = {},
        const std::filesystem::path& path = {});
    ~CArrayReader();
    CArrayReader(const CArrayReader&) = delete;
    CArrayReader& operator=(const CArrayReader&) = delete;

    // Reads up to `tokens` more tokens and adds the arrays they complete to
    // the list; false once the file is read.
    bool read(std::size_t tokens, CArrayList& into);
    // The error of the file that ended the list early, with its line, column
    // and file, as the import reports it; none while none came.
    const VexilError* error() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The arrays of a whole file.
CArrayList ListCArrays(
    const std::filesystem::path& path, const cimport::PreprocessorSettings& settings = {});
CArrayList ListCArrays(ByteSource& source, const cimport::PreprocessorSettings& settings = {});

} // namespace vexil
