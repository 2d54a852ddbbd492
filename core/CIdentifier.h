#pragma once

// The characters of a C identifier, as every part of the system reads and
// writes them: ASCII letters, digits and '_', not starting with a digit, and
// C's keywords, which have those characters but name nothing. The lexer of the table import, the
// array names of the C writer and the include guards of the header writer all
// ask these functions.

#include <string_view>

namespace vexil {

constexpr bool IsCIdentifierStart(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

constexpr bool IsCIdentifierChar(int c)
{
    return IsCIdentifierStart(c) || (c >= '0' && c <= '9');
}

// A name of identifier characters not starting with a digit; keywords are the
// caller's own question.
constexpr bool IsCIdentifier(std::string_view name)
{
    if (name.empty() || !IsCIdentifierStart(static_cast<unsigned char>(name.front())))
        return false;
    for (const char c : name)
        if (!IsCIdentifierChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// C's keywords up to C23, which cannot name an array.
inline constexpr std::string_view CKeywords[] = { "auto", "break", "case", "char", "const",
    "continue", "default", "do", "double", "else", "enum", "extern", "float", "for", "goto", "if",
    "inline", "int", "long", "register", "restrict", "return", "short", "signed", "sizeof",
    "static", "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while",
    "alignas", "alignof", "bool", "constexpr", "false", "nullptr", "static_assert", "thread_local",
    "true", "typeof", "typeof_unqual", "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool",
    "_Complex", "_Decimal128", "_Decimal32", "_Decimal64", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local" };

constexpr bool IsCKeyword(std::string_view name)
{
    for (const std::string_view keyword : CKeywords)
        if (keyword == name)
            return true;
    return false;
}

// C++'s keywords and alternative tokens (up to C++20) that C lacks: a header
// read by C++ cannot declare them.
inline constexpr std::string_view CppKeywords[] = { "and", "and_eq", "asm", "bitand", "bitor",
    "catch", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const_cast",
    "consteval", "constinit", "co_await", "co_return", "co_yield", "decltype", "delete",
    "dynamic_cast", "explicit", "export", "friend", "mutable", "namespace", "new", "noexcept",
    "not", "not_eq", "operator", "or", "or_eq", "private", "protected", "public",
    "reinterpret_cast", "requires", "static_cast", "template", "this", "throw", "try", "typeid",
    "typename", "using", "virtual", "wchar_t", "xor", "xor_eq" };

constexpr bool IsCppKeyword(std::string_view name)
{
    for (const std::string_view keyword : CppKeywords)
        if (keyword == name)
            return true;
    return false;
}

// A name that C source can declare: an identifier that is no keyword.
constexpr bool IsCIdentifierNotKeyword(std::string_view name)
{
    return IsCIdentifier(name) && !IsCKeyword(name);
}

} // namespace vexil
