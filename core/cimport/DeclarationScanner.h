#pragma once

// The declarations of C source at the file's level, read for their array
// initializers: "= {" in a declaration that has a '[', named by the identifier
// before its first '['. Every other block is passed over, except those after
// extern "C" and namespace NAME, which hold declarations of the file's level,
// and those of an enum, whose members are names.
//
// The names a table may use are read on the way: object-like macros,
// const and constexpr integer variables and enum members, with the integer
// constant expressions they stand for, evaluated as C evaluates them.
//
// It reads the preprocessor's tokens themselves, into buffers used again:
// the declarations are read once, and the initializer after each '{' is the
// InitializerWalker's, straight from the same preprocessor.

#include "cimport/CTypes.h"
#include "cimport/Place.h"
#include "cimport/Preprocessor.h"
#include "cimport/Token.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vexil {

// What a name stands for; the macros are the preprocessor's.
struct Definition {
    enum class Kind {
        Constant, // a const or constexpr variable: its initializer, of its type
        EnumMember, // the last explicit value before it, plus offset
    };
    Kind kind = Kind::Constant;
    std::shared_ptr<const std::vector<cimport::Token>> tokens;
    std::uint64_t offset = 0;
    std::optional<IntegerType> type; // a constant's declared type, an enum's underlying type
    bool tooLong = false; // a body longer than is kept
    std::string file; // where it is defined, for messages
    Location at;
    // The value of a constant or an enum member, once evaluated.
    mutable std::optional<IntegerValue> value;
};

// The names of the table's file and of the headers read before it.
class NameTable {
public:
    void define(const std::string& name, Definition definition);
    const Definition* find(const std::string& name) const;

private:
    std::unordered_map<std::string, Definition> m_names;
};

// The size that a dimension's tokens give as a constant expression ([96],
// [26 + 10], [(1 << 7)], [N_LETTERS + N_DIGITS] of the enum members and
// constants of names, the macros expanded before); nullopt for a name not
// defined, a negative value, or tokens that are no expression.
std::optional<std::uint64_t> ConstantSize(
    const std::vector<cimport::Token>& tokens, const NameTable* names = nullptr);

// An array declaration with an initializer, as the scanner saw it.
struct ArrayDeclaration {
    std::string name;
    std::string qualifiedName; // Font::data for data; empty when unqualified
    // For an array in a struct's initializer, name is "m.table" and
    // variable "m"; empty otherwise.
    std::string variable;
    Location at; // its initializer's '{'
    std::vector<std::string> typeWords; // the words before the name
    cimport::CType type; // of its elements, pointers aside
    std::optional<IntegerType> elementType; // type's integer type
    bool pointer = false; // an array of pointers
    bool structType = false; // a struct, union or class
    std::size_t dimensions = 0;
    std::optional<std::uint64_t> innerSize; // the second dimension, when a number
    // The last of two or more dimensions, when it is written as one number.
    std::optional<std::uint64_t> lastDimension;
    // The first dimension, when it is written as one number: font[96].
    std::optional<std::uint64_t> firstDimension;
};

class DeclarationScanner {
public:
    // Reads the preprocessor's tokens; places names where they stand. Names
    // go into names; typedefs go into types, or into the scanner's own table.
    DeclarationScanner(cimport::Preprocessor& tokens, ReadPlaces& places,
        NameTable* names = nullptr, cimport::CTypes* types = nullptr)
        : m_tokens(tokens)
        , m_places(places)
        , m_names(names)
        , m_types(types ? *types : m_ownTypes)
    {
    }

    // The next token of the file's level, with the blocks of code passed
    // over, valid until the next call; End at the end of the file. A '{'
    // comes only where an array initializer opens: arrayName() names the
    // array, and the caller reads the initializer up to its '}' from the
    // preprocessor, or passes over it with skipBlock(). Errors are the
    // preprocessor's, and FormatError for a declaration or a nesting of
    // blocks without end.
    const cimport::Token& next();

    // The array whose initializer's '{' next() returned last.
    const std::string& arrayName() const { return m_array.name; }
    const ArrayDeclaration& array() const { return m_array; }

    // Passes over a block whose '{' was read last, up to its '}'.
    void skipBlock();

    // Whether a '{' has been read.
    bool sawBrace() const { return m_sawBrace; }

private:
    // The next token into token: the one put back, or the preprocessor's.
    void read(cimport::Token& token);
    Location placeOf(const cimport::Token& token) { return m_places.placeOf(token); }
    // Ends the declaration read so far.
    void endDeclaration();
    // After the '=' of a constant: its initializer's tokens, up to the ',' or
    // ';' that ends it, which is put back.
    void readConstant(const cimport::Token& name);
    // After the '{' of an enum: its members, up to its '}'.
    void readEnum();
    // Inside a struct's initializer: true at the '{' of its next member
    // array, false at its '}'.
    bool walkStruct();
    // After "[[": passes over the attribute up to its "]]".
    void skipAttribute();
    Definition definitionAt(const cimport::Token& name);

    // A typedef whose declaration ends here.
    void typedefEnds();
    // The words before the declarator's name of m_words.
    std::vector<std::string> wordsBeforeName(const std::string& name) const;

    cimport::Preprocessor& m_tokens;
    ReadPlaces& m_places;
    NameTable* m_names;
    cimport::CTypes m_ownTypes;
    cimport::CTypes& m_types;
    bool m_sawBrace = false;
    ArrayDeclaration m_array;
    cimport::Token m_token; // the token next() returned
    cimport::Token m_pending; // a token put back, read again first
    bool m_hasPending = false;
    cimport::Token m_scratch; // read by the inner loops

    // The declaration being read.
    cimport::Token m_previous;
    bool m_bracket = false; // a '[' was read
    std::string m_name; // the identifier before its first '['
    std::string m_qualified; // the last qualified name: Font::data
    // The struct initializer being walked: its variable, its braces open.
    std::string m_initVariable;
    std::size_t m_initDepth = 0;
    std::array<cimport::Token, 3> m_walked; // the tokens before, the last first
    std::string m_qualifiedName; // m_name qualified, when it is
    int m_parens = 0;
    int m_squares = 0; // inside '[' ... ']'
    std::size_t m_tokenCount = 0;
    std::vector<std::string> m_words; // its identifiers
    cimport::Token m_lastName; // the last that can be a declarator's name
    std::vector<std::string> m_typeWords; // those before the first declarator's name
    bool m_pointer = false;
    std::size_t m_dimensions = 0;
    std::optional<std::uint64_t> m_innerSize;
    std::vector<cimport::Token> m_dimension; // the tokens of the dimension being read
    std::optional<std::uint64_t> m_lastDimension;
    std::optional<std::uint64_t> m_firstDimension;
    bool m_afterColon = false;
    std::vector<std::string> m_underlying; // after ':' in an enum
    // After extern "C" or namespace NAME: the block that follows holds
    // declarations of the file's level, not code.
    bool m_opensDeclarations = false;
};

} // namespace vexil
