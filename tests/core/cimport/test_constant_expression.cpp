// The constant-expression evaluator: C's types and conversions, the operators,
// the errors C gives at their operator, and the two modes (#if and tables).

#include "Errors.h"
#include "cimport/ConstantExpression.h"
#include "cimport/Lexer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::cimport;

namespace {

// Lexes short C expressions, runs them through EvaluateConstant or EvaluateCondition and compares
// the outcome with what C gives. Tokens makes the token list the evaluators take, leaving out the
// End token, so an expression ends where its list does. TestNames answers questions about names
// and cast types, and Files supplies the file names that errors print. Table expressions are
// checked for value, type and tokens consumed, conditions for their value, and failing ones for
// the exception they raise. The last test holds no expected numbers: it compares two spellings of
// one expression with each other.
std::vector<Token> Tokens(const std::string& text)
{
    Lexer lexer(text);
    std::vector<Token> tokens;
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next())
        tokens.push_back(token);
    return tokens;
}

// Tokens refer to their file by its index in this list, 0 for font.c and 1 for seg.h. The macro
// test sets those indices by hand, so the order matters.
const std::vector<std::string> Files { "font.c", "seg.h" };

// Names and integer types as a reader of declarations would give them.
class TestNames : public ExpressionNames {
public:
    // 'Seg::A' must give 7 and '::SEG_A' must give 1, so the evaluator has to ask for the last
    // part of a qualified name. BIG is unsigned so that BIG + 1 wraps to 0 instead of overflowing.
    std::map<std::string, IntegerValue> values {
        { "SEG_A", { 1, IntType } },
        { "BIG", { 0xFFFFFFFF, UnsignedType } },
        { "A", { 7, IntType } },
    };

    // An absent name gives nullopt, which the evaluator reports as "'NOPE' is not defined".
    std::optional<IntegerValue> value(const Token& name) override
    {
        const auto found = values.find(name.text);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }

    // Matches a type at the front of the tokens and returns it with the number of tokens it took,
    // which tells the caller where the type ends: 'unsigned char' gives 8 unsigned bits and 2. A
    // front that is no listed type, such as float, gives nullopt and leads to "Not an integer
    // type".
    std::optional<CastType> integerType(std::span<const Token> tokens) override
    {
        static const std::map<std::string, IntegerType> Types {
            { "uint8_t", { 8, false } },
            { "int8_t", { 8, true } },
            { "uint16_t", { 16, false } },
            { "int", IntType },
            { "long", LongType },
        };
        std::size_t count = 0;
        bool isUnsigned = false;
        if (!tokens.empty() && tokens[0].isIdentifier("unsigned")) {
            isUnsigned = true;
            ++count;
        }
        // Plain char is signed here. The count + 1 covers an 'unsigned' before it as well as the
        // word itself.
        if (count < tokens.size() && tokens[count].isIdentifier("char"))
            return CastType { { 8, !isUnsigned }, count + 1 };
        if (count < tokens.size() && tokens[count].kind == TokenKind::Identifier) {
            const auto found = Types.find(tokens[count].text);
            if (found != Types.end()) {
                IntegerType type = found->second;
                // The width from the map stays and the sign goes, so 'unsigned long' is as wide as
                // LongType but unsigned.
                if (isUnsigned)
                    type.isSigned = false;
                return CastType { type, count + 1 };
            }
        }
        // 'unsigned' with no listed type after it stands for unsigned int, as in '(unsigned)-1'.
        // The token that follows is not counted as part of the type.
        if (isUnsigned)
            return CastType { UnsignedType, count };
        return std::nullopt;
    }
};

// Requires the whole text to be consumed, since an evaluation that stopped early could still
// return a matching value. The check does not abort, so the caller's comparisons run too.
IntegerValue Constant(const std::string& text)
{
    const std::vector<Token> tokens = Tokens(text);
    TestNames names;
    const Evaluated result = EvaluateConstant(tokens, names, Files);
    EXPECT_EQ(result.tokens, tokens.size()) << text;
    return result.value;
}

} // namespace

TEST(ConstantExpression, ValuesAndTypesOfTables)
{
    struct Case {
        std::string text;
        // The value extended to 64 bits according to its type's sign: -1 as int is 64 one bits,
        // while -1u is 0xFFFFFFFF with the upper half zero.
        std::uint64_t raw;
        IntegerType type;
    };
    // Hexadecimal constants may become unsigned before they become long, decimal ones without a
    // suffix may not: 0x80000000 is unsigned int, 2147483648 is long. Narrow types promote to int,
    // so (uint8_t)0x1FF + 1 is 0xFF + 1 = 0x100. In '-1 < 0u' the -1 converts to 0xFFFFFFFF and
    // the result is 0, but a long holds every unsigned int, so '(long)-1 < 0u' is 1. The operand
    // that ?:, && or || skips may divide by zero or overflow without an error.
    const Case cases[] = {
        { "1", 1, IntType },
        { "0x7FFFFFFF", 0x7FFFFFFF, IntType },
        { "0x80000000", 0x80000000, UnsignedType },
        { "2147483648", 2147483648, LongType },
        { "0xFFFFFFFFu", 0xFFFFFFFF, UnsignedType },
        { "0x100000000u", 0x100000000, UnsignedLongType },
        { "1ul", 1, UnsignedLongType },
        { "1LL", 1, LongType },
        { "0xFFFFFFFFFFFFFFFF", ~std::uint64_t { 0 }, UnsignedLongType },
        { "'A'", 'A', IntType },
        { "0b1010", 10, IntType },
        { "017", 15, IntType },
        { "1'000", 1000, IntType },
        { "-1", ~std::uint64_t { 0 }, IntType },
        { "-1u", 0xFFFFFFFF, UnsignedType },
        { "~0", ~std::uint64_t { 0 }, IntType },
        { "(uint8_t)~0", 0xFF, { 8, false } },
        { "(uint8_t)0x1FF + 1", 0x100, IntType },
        { "(unsigned char)300", 44, { 8, false } },
        { "(unsigned)-1", 0xFFFFFFFF, UnsignedType },
        { "uint16_t(0x12345)", 0x2345, { 16, false } },
        { "static_cast<uint8_t>(0x1FF)", 0xFF, { 8, false } },
        { "(int8_t)0x80", ~std::uint64_t { 0x7F }, { 8, true } },
        { "-1 < 0u", 0, IntType },
        { "-1 < 0", 1, IntType },
        { "(long)-1 < 0u", 1, IntType },
        { "0xFFFFFFFFu + 1", 0, UnsignedType },
        { "1 << 31", 0xFFFFFFFF80000000, IntType },
        { "-8 >> 1", ~std::uint64_t { 3 }, IntType },
        { "0x80000000 >> 31", 1, UnsignedType },
        { "7 / 2 * 2 + 7 % 2", 7, IntType },
        { "-7 / 2", ~std::uint64_t { 2 }, IntType },
        { "1 | 2 ^ 3 & 6", 1 | (2 ^ (3 & 6)), IntType },
        { "SEG_A | 1 << 4", 0x11, IntType },
        { "(SEG_A | A) << 8", 0x700, IntType },
        { "BIG + 1", 0, UnsignedType },
        { "3 > 2 && 2 >= 2 && 1 <= 1 && 1 != 2 && 2 == 2", 1, IntType },
        { "0 || !5", 0, IntType },
        { "1 ? 2 : 3", 2, IntType },
        { "0 ? 2 : 1 ? 3u : 4", 3, UnsignedType },
        { "1 ? 1 : 1 / 0", 1, IntType },
        { "0 && 1 / 0", 0, IntType },
        { "1 || 0x7FFFFFFF * 2", 1, IntType },
        { "true + false", 1, IntType },
        { "Seg::A", 7, IntType },
        { "::SEG_A", 1, IntType },
        { "-0x7FFFFFFF - 1", 0xFFFFFFFF80000000, IntType },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IntegerValue value = Constant(c.text);
        EXPECT_EQ(value.raw, c.raw);
        EXPECT_EQ(value.type, c.type);
    }
}

TEST(ConstantExpression, StopsWhereTheExpressionEnds)
{
    // The comma separates table entries here and is no operator, so 1 | 2 = 3 comes from the first
    // three tokens and the caller goes on at the comma.
    const std::vector<Token> tokens = Tokens("SEG_A | 2, 3 }");
    TestNames names;
    const Evaluated result = EvaluateConstant(tokens, names, Files);
    EXPECT_EQ(result.value.raw, 3u);
    EXPECT_EQ(result.tokens, 3u);
}

TEST(ConstantExpression, ErrorsAtTheirOperator)
{
    struct Case {
        std::string text;
        std::string message;
        std::size_t column;
    };
    // Columns count from 1: in the first case ten characters precede the '*', which puts the error
    // at 11. When the text ends too soon there is no token to point at, so the last one is used,
    // such as the '+' of '1 +' at 3.
    const Case cases[] = {
        { "0x7FFFFFFF*0x7FFFFFFF", "The multiplication overflows its type (int)", 11 },
        { "1 + 0x7FFFFFFF", "The addition overflows its type (int)", 3 },
        { "-0x7FFFFFFF - 2", "The subtraction overflows its type (int)", 13 },
        { "0x7FFFFFFFFFFFFFFF + 1", "The addition overflows its type (long)", 20 },
        { "-(-0x7FFFFFFF - 1)", "The negation overflows its type (int)", 1 },
        { "1 / 0", "Division by zero", 3 },
        { "1 % (2 - 2)", "Division by zero", 3 },
        { "(-0x7FFFFFFF - 1) / -1", "The division overflows its type (int)", 19 },
        { "1 << 32", "A shift by 32 is out of range for 32 bits", 3 },
        { "1 >> -1", "A shift by -1 is out of range for 32 bits", 3 },
        { "1L << 64", "A shift by 64 is out of range for 64 bits", 4 },
        { "NOPE + 1", "'NOPE' is not defined", 1 },
        { "(1 + 2", "A ')' is missing before the end", 6 },
        { "1 +", "A value is missing at the end", 3 },
        { "1 ? 2", "A ':' is missing before the end", 5 },
        { "+ }", "Unexpected '}'", 3 },
        { "static_cast<float>(1)", "Not an integer type", 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<Token> tokens = Tokens(c.text);
        TestNames names;
        try {
            EvaluateConstant(tokens, names, Files);
            // Reached when nothing was thrown; without it a lost error would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
            EXPECT_EQ(error.line, 1u);
            EXPECT_EQ(error.column, c.column);
        }
    }
    // A constant that is none is the lexer's problem, raised where it is used.
    const std::vector<Token> bad = Tokens("1 + 08");
    TestNames names;
    // The lexing of '08' happens above, outside the expectation, so it has to succeed and the
    // exception has to come from the evaluation.
    EXPECT_THROW(EvaluateConstant(bad, names, Files), ConversionError);
}

TEST(ConstantExpression, AnErrorInAMacroNamesTheBodyAndTheUse)
{
    std::vector<Token> tokens = Tokens("1 / 0");
    for (Token& token : tokens) {
        // spelled is where the token's text stands, at gives the place of the macro's use. Making
        // the two differ is what marks the tokens as expanded: spelled moves to seg.h with the
        // line and column the lexer gave, at becomes font.c:12:9.
        token.spelled.file = 1;
        token.at = { 0, 12, 9 };
    }
    TestNames names;
    try {
        EvaluateConstant(tokens, names, Files);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
        EXPECT_EQ(std::string(error.what()),
            "Division by zero (in the expansion of a macro at font.c:12:9)");
        // The error's own position is that of the '/' in the macro's body; the place of use
        // appears in the message.
        EXPECT_EQ(error.file, "seg.h");
        EXPECT_EQ(error.line, 1u);
        EXPECT_EQ(error.column, 3u);
    }
}

TEST(ConstantExpression, ConditionsOfThePreprocessor)
{
    struct Case {
        std::string text;
        std::uint64_t raw;
    };
    // Arithmetic is 64 bits wide, names count as 0 and a comma inside parentheses is an operator.
    // So 'NAME + 2 == 2' is 1, '(1, 2)' is 2, and '!defined_x' negates an ordinary name.
    const Case cases[] = {
        { "1", 1 },
        { "0x7FFFFFFF * 0x7FFFFFFF > 0", 1 }, // intmax_t: no overflow
        { "-1 < 0u", 0 },
        { "-1 < 0", 1 },
        { "0xFFFFFFFFFFFFFFFF == -1", 1 },
        { "NAME", 0 },
        { "NAME + 2 == 2", 1 },
        { "(1, 2)", 2 },
        { "1 ? 0 : 1 / 0", 0 },
        { "2 > 1 ? 10 : 20", 10 },
        { "!defined_x", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EvaluateCondition(Tokens(c.text), Files).raw, c.raw);
    }
    // Unlike a table value, a condition must use up its tokens: '1 2' fails at the leftover 2. An
    // empty condition is an error as well, and 64-bit overflow is still caught.
    for (const std::string text : { "1 2", "", "(1", "0x7FFFFFFFFFFFFFFF + 1", "1 / 0" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(EvaluateCondition(Tokens(text), Files), FormatError);
    }
}

// Constants joined by '|' are valued without the descent; every boundary of
// that path gives what the descent gives for the same expression in
// parentheses: the value, its type and where it stops.
TEST(ConstantExpression, ORedConstantsAgreeWithTheDescent)
{
    const char* const cases[] = {
        "1 | 2",
        "0x41 | 0x0477 | 0x8000",
        "0x1 | 0x80000000", // unsigned int
        "1 | 2L", // long
        "1u | 0x80000000", // both unsigned int
        "1L | 0x100000000", // both long
        "0x80000000 | 1L", // long: it holds every unsigned int
        "1u | 0x100000000", // unsigned long
        "'A' | 0x80",
        "1 | 2, 3", // stops at the comma
        "1 | 2 }",
        "1 | 2 * 3", // the operators that bind tighter are the descent's
        "4 | 1 == 1",
        "1 | 2 && 0",
        "1 | 2 ? 5 : 6",
        "1 | -2",
        "1 | SEG_A",
        "1 |",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TestNames names;
        std::vector<Token> fast = Tokens(text);
        // Both lists get a default Token at the end, so the last constant has a token after it to
        // look at.
        fast.emplace_back();
        const std::string all(text);
        // The closing parenthesis has to go before the token that ends the expression: '1 | 2, 3'
        // becomes '(1 | 2), 3'. Without a comma or brace, cut is npos and the whole text is
        // wrapped.
        const std::size_t cut = all.find_first_of(",}");
        std::vector<Token> slow = Tokens(
            "(" + all.substr(0, cut) + ")" + (cut == std::string::npos ? "" : all.substr(cut)));
        slow.emplace_back();
        // Stays empty when the parenthesised form fails, as '(1 |)' does. The plain form must then
        // fail too, though the two messages are not compared.
        std::optional<Evaluated> expected;
        try {
            expected = EvaluateConstant(slow, names, Files);
        } catch (const FormatError&) {
        }
        if (!expected) {
            EXPECT_THROW(EvaluateConstant(fast, names, Files), FormatError);
            continue;
        }
        const Evaluated got = EvaluateConstant(fast, names, Files);
        EXPECT_EQ(got.value, expected->value);
        // The two parentheses are the difference: '1 | 2' takes 3 tokens, '(1 | 2)' takes 5.
        EXPECT_EQ(got.tokens + 2, expected->tokens);
    }
}
