// The types and values of constants.

#include "Errors.h"
#include "cimport/ConstantExpression.h"
#include "cimport/Lexer.h"

#include <string_view>

namespace vexil::cimport {

namespace {

    // The low bits set: Mask(8) is 0xFF. The full width is a case of its own, since shifting a
    // 64-bit value by 64 is undefined in C++.
    std::uint64_t Mask(unsigned bits)
    {
        return bits >= 64 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << bits) - 1;
    }

} // namespace

std::uint64_t MaxOf(IntegerType type)
{
    return Mask(type.isSigned ? type.bits - 1 : type.bits);
}

std::int64_t MinOf(IntegerType type)
{
    // The lowest value is one below the negated highest: for 8 bits, -127 - 1 = -128. Negating
    // first keeps 64 bits in range, as a positive 2^63 does not fit std::int64_t.
    return type.isSigned ? -static_cast<std::int64_t>(Mask(type.bits - 1)) - 1 : 0;
}

IntegerValue ConvertTo(IntegerValue value, IntegerType type)
{
    std::uint64_t raw = value.raw & Mask(type.bits);
    // A set top bit makes a signed value negative, so it is copied into all higher bits of raw:
    // 0x1FF converted to 8 signed bits is masked to 0xFF, then becomes all ones, which is -1.
    if (type.isSigned && type.bits < 64 && (raw >> (type.bits - 1)) & 1)
        raw |= ~Mask(type.bits);
    return { raw, type };
}

std::string IntegerTypeName(IntegerType type)
{
    std::string name = type.isSigned ? "" : "unsigned ";
    switch (type.bits) {
    case 8:
        return (type.isSigned ? "signed " : name) + "char";
    case 16:
        return name + "short";
    case 32:
        return name + "int";
    case 64:
        return name + "long";
    default:
        return name + std::to_string(type.bits) + "-bit integer";
    }
}

IntegerValue ConstantValue(const Token& token, const std::vector<std::string>& files)
{
    // A malformed number is reported only when its value is asked for, at the token's own place.
    if (token.kind == TokenKind::BadNumber)
        ThrowLocated<ConversionError>(token, files, token.problem);
    if (token.kind == TokenKind::CharConstant)
        return { token.value, IntType };
    // Without a suffix, every base gives int to a value that int holds: the
    // constants of most tables, typed without the walk over C's list.
    const char last = token.text.empty() ? 'u' : static_cast<char>(token.text.back() | 0x20);
    if (token.value <= 0x7FFFFFFF && last != 'u' && last != 'l' && last != 'z')
        return { token.value, IntType };
    std::string_view text = token.text;
    bool isUnsigned = false;
    int longs = 0;
    bool size = false;
    while (!text.empty()) {
        const char lower = static_cast<char>(text.back() | 0x20);
        if (lower == 'u')
            isUnsigned = true;
        else if (lower == 'l')
            ++longs;
        else if (lower == 'z')
            size = true;
        else
            break;
        text.remove_suffix(1);
    }
    // A leading 0 marks a base other than ten, whose constants may turn unsigned before they turn
    // long: 0xFFFFFFFF is unsigned int, while 4294967295 is long.
    const bool decimal = token.text.front() != '0';
    // The types the constant may have, in C's order; the first it fits is its type.
    IntegerType candidates[4] = { IntType, UnsignedType, LongType, UnsignedLongType };
    std::size_t first = 0;
    std::size_t count = 4;
    if (isUnsigned) {
        candidates[0] = UnsignedType;
        candidates[1] = UnsignedLongType;
        count = 2;
    } else if (decimal) {
        candidates[1] = LongType;
        candidates[2] = UnsignedLongType;
        count = 3;
    }
    // A length suffix moves the start past the int types: 10L has three candidates and starts at
    // index 1, long; 0x10L has four and starts at 2, also long; 10UL has two and starts at 1,
    // unsigned long.
    if (longs > 0 || size)
        first = count - (isUnsigned ? 1 : 2);
    if (longs > 0 && isUnsigned)
        first = count - 1;
    if (!isUnsigned && !decimal && (longs > 0 || size))
        first = 2;
    for (std::size_t i = first; i < count; ++i) {
        const IntegerType type = candidates[i];
        if (token.value <= (type.isSigned ? MaxOf(type) : MaxOf(type)))
            return { token.value, type };
    }
    return { token.value, UnsignedLongType };
}

} // namespace vexil::cimport
