#pragma once

// The one table of C's type names for the import: which words of a
// declaration name an integer type and which say nothing of it, and the
// typedefs seen on the way. The declarations, the casts of constant
// expressions and the fit of an array all ask it, so no two of them can
// disagree about a type.

#include "cimport/ConstantExpression.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexil {

// The front end's integer types, by their short names in vexil.
using cimport::ConvertTo;
using cimport::IntegerType;
using cimport::IntegerValue;
using cimport::IntType;

namespace cimport {

    // What a word of a declaration is.
    enum class TypeWord : std::uint8_t {
        None, // a name, or a macro such as PROGMEM that says nothing of the type
        Qualifier, // const, volatile, static, constexpr, extern, inline, typedef, ...
        Tag, // struct, union, class, enum: the name after it is the tag's
        Signed,
        Unsigned,
        Char,
        Short,
        Int,
        Long,
        Named, // a whole integer type in one word: uint8_t, u16, BYTE, size_t, ...
        NotInteger, // void, float, double, bool, auto
        Attribute, // __attribute__, __declspec, alignas, asm: parentheses follow
    };

    // What a declaration's element is, as a table sees it.
    struct CType {
        enum class Kind : std::uint8_t {
            Integer,
            Tagged, // a struct, union or class
            Unknown, // no type word, an enum, a name not known as a typedef
            Other, // no integer: floating point, bool, void, a pointer
        };
        Kind kind = Kind::Unknown;
        IntegerType integer; // of an Integer

        bool operator==(const CType&) const = default;
        std::optional<IntegerType> integerType() const
        {
            return kind == Kind::Integer ? std::optional(integer) : std::nullopt;
        }
    };

    // The word's kind; named holds the type of a Named word.
    TypeWord TypeWordOf(std::string_view word, IntegerType* named = nullptr);

    // Whether the word is one of an integer type's: Named or a specifier.
    bool IsIntegerTypeWord(std::string_view word);

    class CTypes {
    public:
        // A typedef seen in the source; a later one of the name replaces it.
        void addTypedef(const std::string& name, CType type);

        // The type that a declaration's words before its declarator give
        // ("static const uint8_t PROGMEM", "unsigned long long", "glyph_t"):
        // the words that say nothing of the type are passed over, and the
        // word after a tag keyword is the tag's name. Integer words that do
        // not combine ("unsigned uint8_t") give Unknown.
        CType typeOf(const std::vector<std::string>& words) const;

        // Whether the word begins a type name in a cast: a type word or a
        // typedef known.
        bool startsTypeName(std::string_view word) const;

    private:
        std::unordered_map<std::string, CType> m_typedefs;
    };

} // namespace cimport

// The integer type that the words name, nullopt for any other: as
// CTypes::typeOf without typedefs.
std::optional<IntegerType> IntegerTypeOf(const std::vector<std::string>& words);

} // namespace vexil
