#pragma once

// The one evaluator of C's integer constant expressions, in two modes: the
// preprocessor's #if, where every name is already replaced and arithmetic is
// intmax_t and uintmax_t, and the constant expressions of a table, with int of
// 32 bits, long and long long of 64, the integer promotions, the usual
// arithmetic conversions and casts to integer types. A signed overflow, a
// division by zero and a shift out of range are errors at their operator, as a
// compiler gives them; in an operand that is not evaluated (after `0 &&`, the
// branch of `?:` not taken) they are none.

#include "cimport/Token.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil::cimport {

// An integer type as a constant expression sees it.
struct IntegerType {
    unsigned bits = 32;
    bool isSigned = true;
    bool operator==(const IntegerType&) const = default;
};

inline constexpr IntegerType IntType { 32, true };
inline constexpr IntegerType UnsignedType { 32, false };
inline constexpr IntegerType LongType { 64, true }; // long and long long
inline constexpr IntegerType UnsignedLongType { 64, false };

// A value of an integer type, held as its 64-bit sign or zero extension.
struct IntegerValue {
    std::uint64_t raw = 0;
    IntegerType type = IntType;

    bool negative() const { return type.isSigned && static_cast<std::int64_t>(raw) < 0; }
    std::int64_t asSigned() const { return static_cast<std::int64_t>(raw); }
    bool operator==(const IntegerValue&) const = default;
};

// The value converted to the type as C converts it: modulo 2 to the type's bits.
IntegerValue ConvertTo(IntegerValue value, IntegerType type);

// The largest and the least value of a type.
std::uint64_t MaxOf(IntegerType type);
std::int64_t MinOf(IntegerType type);

// How messages name a type: "int", "unsigned int", "long", "unsigned long",
// "signed char", "unsigned short", ...
std::string IntegerTypeName(IntegerType type);

// The value and type C gives a Number or CharConstant token: decimal without
// suffix int, then long; octal, hexadecimal and binary int, unsigned int,
// long, unsigned long; u, l, ll and z (size_t, 64 bits) as C and C++ give
// them; a character constant int. A BadNumber is a ConversionError with its
// problem, a Number past unsigned long one that says it is too large.
IntegerValue ConstantValue(const Token& token, const std::vector<std::string>& files);

// A cast's type: the integer type and how many tokens name it.
struct CastType {
    IntegerType type;
    std::size_t tokens = 0;
};

// What the evaluator asks the reader that knows the declarations.
class ExpressionNames {
public:
    virtual ~ExpressionNames() = default;
    // The value of a name (an enum member, a const variable; of Seg::A the
    // token A); nullopt when it names no constant, which the evaluator
    // reports as not defined. It may throw an error of its own instead.
    virtual std::optional<IntegerValue> value(const Token& name) = 0;
    // Whether tokens (after a '(', after "static_cast<", or at a name
    // followed by '(') begin with the name of an integer type, "unsigned
    // char", "uint16_t", "const std::uint8_t"; with how many tokens name it.
    // nullopt: no type name starts here. A type name that is no integer type
    // is the hook's own error.
    virtual std::optional<CastType> integerType(std::span<const Token> tokens) = 0;
};

// The value of an expression and how many tokens it took.
struct Evaluated {
    IntegerValue value;
    std::size_t tokens = 0;
};

// A constant expression of a table (an initializer, an enum member's value,
// an array's size) read from the start of tokens: a conditional expression
// (no assignment, no comma operator), so it stops before the first token
// that cannot go on with it (',', '}', ';', an unmatched ')', End). Nothing
// that can be one at the start, or an unknown name, is a FormatError at its
// token; files name the files of locations, as Preprocessor::files() does.
Evaluated EvaluateConstant(
    std::span<const Token> tokens, ExpressionNames& names, const std::vector<std::string>& files);

// Segment tables OR their segments' constants together, a million times in
// a file: constants joined by '|' and followed by a token that ends the
// expression (',', '}', ';', ')', ']', End) are valued without the descent,
// with its result, since '|' cannot overflow and the types combine by the
// usual arithmetic conversions. nullopt for anything else (another
// operator, a name), which is EvaluateConstant's; it tries this first.
std::optional<Evaluated> EvaluateOredConstants(
    std::span<const Token> tokens, const std::vector<std::string>& files);

// The expression of an #if or #elif line, its names already replaced ('defined'
// done, every other name 0): all the tokens, in intmax_t and uintmax_t.
// A token left over, or none, is a FormatError.
IntegerValue EvaluateCondition(
    std::span<const Token> tokens, const std::vector<std::string>& files);

// Nested parentheses and operators an expression may hold.
inline constexpr std::size_t MaxExpressionNesting = 256;

} // namespace vexil::cimport
