/*
 * Turns the words of a C declaration into a type: the width and sign of an integer, or a kind that
 * is no known integer. A fixed table built on first use sorts each word into a class, and
 * TypeWordOf looks words up there. CTypes::typeOf folds those classes over the whole word list and
 * falls back on the typedefs that addTypedef stored, so a typedef has to be added before the words
 * that use it are resolved. IntegerTypeOf runs the same folding with no typedefs.
 */
#include "cimport/CTypes.h"

#include <unordered_map>

namespace vexil::cimport {

namespace {

    // Typedefs beyond this many are not kept: their arrays are judged by
    // their initializers, as a name not known.
    constexpr std::size_t MaxTypedefs = 100'000;

    // The type counts only for TypeWord::Named; the other kinds leave it value-initialized, and
    // TypeWordOf does not hand it out.
    struct WordInfo {
        TypeWord kind;
        IntegerType type {};
    };

    // Each is the width in bits, then whether it is signed.
    constexpr IntegerType U8 { 8, false }, S8 { 8, true }, U16 { 16, false }, S16 { 16, true },
        U32 { 32, false }, S32 { 32, true }, U64 { 64, false }, S64 { 64, true };

    // Every spelling real tables are declared with: C's, the fixed-width
    // ones, and those of Arduino, AVR, Windows and common HALs.
    const std::unordered_map<std::string_view, WordInfo>& Words()
    {
        // Built once, on the first call. The keys are views of string literals, which live as long
        // as the program; a key made from a temporary string would dangle. As emplace keeps the
        // first entry of a key, a word listed twice would keep its first meaning.
        static const std::unordered_map<std::string_view, WordInfo> words = [] {
            std::unordered_map<std::string_view, WordInfo> w;
            const auto named
                = [&w](IntegerType type, std::initializer_list<std::string_view> names) {
                      for (const std::string_view name : names)
                          w.emplace(name, WordInfo { TypeWord::Named, type });
                  };
            named(U8,
                { "uint8_t", "uint_least8_t", "uint_fast8_t", "u_int8_t", "uint8", "u8", "UINT8",
                    "BYTE", "byte", "uchar", "UCHAR", "u_char", "char8_t", "prog_uchar",
                    "prog_uint8_t" });
            named(S8,
                { "int8_t", "int_least8_t", "int_fast8_t", "int8", "s8", "INT8", "prog_char",
                    "prog_int8_t", "CHAR" });
            named(U16,
                { "uint16_t", "uint_least16_t", "uint_fast16_t", "u_int16_t", "uint16", "u16",
                    "UINT16", "WORD", "word", "ushort", "USHORT", "char16_t", "prog_uint16_t" });
            named(S16,
                { "int16_t", "int_least16_t", "int_fast16_t", "int16", "s16", "INT16", "SHORT",
                    "prog_int16_t" });
            named(U32,
                { "uint32_t", "uint_least32_t", "uint_fast32_t", "u_int32_t", "uint32", "u32",
                    "UINT32", "DWORD", "uint", "UINT", "char32_t", "prog_uint32_t" });
            named(S32,
                { "int32_t", "int_least32_t", "int_fast32_t", "int32", "s32", "INT32", "INT",
                    "wchar_t", "prog_int32_t" });
            named(U64,
                { "uint64_t", "uint_least64_t", "uint_fast64_t", "u_int64_t", "uint64", "u64",
                    "UINT64", "QWORD", "ulong", "ULONG", "size_t", "uintptr_t", "uintmax_t" });
            named(S64,
                { "int64_t", "int_least64_t", "int_fast64_t", "int64", "s64", "INT64", "ssize_t",
                    "intptr_t", "intmax_t", "ptrdiff_t" });
            // Storage words and typedef itself count as qualifiers, so typeOf can take a
            // declaration's words unfiltered: "static const uint8_t" gives the same type as
            // "uint8_t".
            for (const std::string_view q : { "const", "volatile", "static", "constexpr",
                     "constinit", "extern", "inline", "register", "thread_local", "_Thread_local",
                     "typedef", "restrict", "__restrict", "__restrict__", "__const", "__volatile__",
                     "__inline", "__inline__", "__extension__", "mutable" })
                w.emplace(q, WordInfo { TypeWord::Qualifier });
            for (const std::string_view t : { "struct", "union", "class", "enum" })
                w.emplace(t, WordInfo { TypeWord::Tag });
            for (const std::string_view a : { "__attribute__", "__attribute", "__declspec",
                     "alignas", "_Alignas", "__asm__", "__asm", "asm", "__typeof__" })
                w.emplace(a, WordInfo { TypeWord::Attribute });
            for (const std::string_view n : { "void", "float", "double", "bool", "_Bool", "auto",
                     "BOOL", "boolean", "_Float16", "__fp16" })
                w.emplace(n, WordInfo { TypeWord::NotInteger });
            w.emplace("signed", WordInfo { TypeWord::Signed });
            w.emplace("__signed__", WordInfo { TypeWord::Signed });
            w.emplace("unsigned", WordInfo { TypeWord::Unsigned });
            w.emplace("char", WordInfo { TypeWord::Char });
            w.emplace("short", WordInfo { TypeWord::Short });
            w.emplace("int", WordInfo { TypeWord::Int });
            w.emplace("long", WordInfo { TypeWord::Long });
            return w;
        }();
        return words;
    }

} // namespace

// Writes *named only for a Named word and leaves it untouched otherwise; named may be null when
// the kind alone is wanted. The match is exact and case-sensitive.
TypeWord TypeWordOf(std::string_view word, IntegerType* named)
{
    const auto& words = Words();
    const auto found = words.find(word);
    if (found == words.end())
        return TypeWord::None;
    if (named && found->second.kind == TypeWord::Named)
        *named = found->second.type;
    return found->second.kind;
}

void CTypes::addTypedef(const std::string& name, CType type)
{
    // At the cap a new name is dropped, but a name already kept can still be given a new type, so
    // a later typedef replaces an earlier one.
    if (m_typedefs.size() < MaxTypedefs || m_typedefs.contains(name))
        m_typedefs.insert_or_assign(name, type);
}

// Words that are a type by themselves go to whole, while C's combinable specifiers set the flags
// and bits; the two are reconciled after the loop. For "const unsigned char PROGMEM", const is
// skipped, unsigned and char give 8 bits without sign, and PROGMEM is ignored because specifiers
// is set: the result is { 8, false }.
CType CTypes::typeOf(const std::vector<std::string>& words) const
{
    std::optional<CType> whole; // a Named word, a typedef, a tag, a type of no integer
    bool isUnsigned = false;
    bool isSigned = false;
    bool specifiers = false;
    unsigned bits = 32;
    int longs = 0;
    bool tagName = false;
    for (const std::string& word : words) {
        // The word after struct, union, class or enum is the tag's own name. It is skipped, so
        // that a tag spelled like a typedef or a built-in word does not change the type.
        if (tagName) {
            tagName = false;
            continue;
        }
        IntegerType named;
        switch (TypeWordOf(word, &named)) {
        case TypeWord::Named:
            // Two complete types, as in "uint8_t uint16_t", make no type that can be told, so the
            // result is an empty CType.
            if (whole)
                return {};
            whole = CType { CType::Kind::Integer, named };
            break;
        case TypeWord::Unsigned:
            isUnsigned = specifiers = true;
            break;
        case TypeWord::Signed:
            isSigned = specifiers = true;
            break;
        case TypeWord::Char:
            bits = 8;
            specifiers = true;
            break;
        case TypeWord::Short:
            bits = 16;
            specifiers = true;
            break;
        case TypeWord::Long:
            ++longs;
            specifiers = true;
            break;
        // Leaves bits alone, so "short int" and "int short" both stay at 16; a lone "int" keeps
        // the initial 32.
        case TypeWord::Int:
            specifiers = true;
            break;
        case TypeWord::Tag:
            tagName = true;
            whole = CType { word == "enum" ? CType::Kind::Unknown : CType::Kind::Tagged, {} };
            break;
        case TypeWord::NotInteger:
            whole = CType { CType::Kind::Other, {} };
            break;
        // Built-in words are classified first, so a typedef that reuses one, such as u8, is not
        // consulted here.
        case TypeWord::None:
            // A typedef, when no other type word came: PROGMEM and the like
            // after the type say nothing.
            if (!whole && !specifiers) {
                if (const auto found = m_typedefs.find(word); found != m_typedefs.end())
                    whole = found->second;
            }
            break;
        case TypeWord::Qualifier:
        case TypeWord::Attribute:
            break;
        }
    }
    // A complete type mixed with specifiers, as in "unsigned uint8_t", is contradictory and gives
    // an empty CType.
    if (whole)
        return specifiers ? CType {} : *whole;
    if (!specifiers)
        return {};
    // Applied after the loop so that word order does not matter: "long int", "int long" and "long
    // long" all give 64 bits.
    if (longs > 0)
        bits = 64;
    // Signed unless unsigned was seen, so plain char counts as signed: "char" gives { 8, true }.
    return { CType::Kind::Integer, { bits, !isUnsigned || isSigned } };
}

// Qualifiers, tags and words such as float do not count as a start unless a typedef of that name
// was added.
bool CTypes::startsTypeName(std::string_view word) const
{
    return IsIntegerTypeWord(word) || m_typedefs.contains(std::string(word));
}

bool IsIntegerTypeWord(std::string_view word)
{
    switch (TypeWordOf(word)) {
    case TypeWord::Named:
    case TypeWord::Signed:
    case TypeWord::Unsigned:
    case TypeWord::Char:
    case TypeWord::Short:
    case TypeWord::Int:
    case TypeWord::Long:
        return true;
    default:
        return false;
    }
}

} // namespace vexil::cimport

namespace vexil {

std::optional<IntegerType> IntegerTypeOf(const std::vector<std::string>& words)
{
    return cimport::CTypes().typeOf(words).integerType();
}

} // namespace vexil
