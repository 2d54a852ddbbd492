#pragma once

// The characters of a C identifier, as every part of the system reads and
// writes them: ASCII letters, digits and '_', not starting with a digit. The
// lexer of the table import, the array names of the C writer and the include
// guards of the header writer all ask these three functions.

#include <string_view>

namespace vexil {

constexpr bool IsCIdentifierStart(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

constexpr bool IsCIdentifierChar(int c) { return IsCIdentifierStart(c) || (c >= '0' && c <= '9'); }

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

} // namespace vexil
