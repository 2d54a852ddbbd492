// The constant expressions of the tables' old reader, over the names of a
// NameTable: kept until the one evaluator reads the tables' values too.

#include "cimport/DeclarationScanner.h"

#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vexil {

namespace {

    // Macros within macros, names within names, parentheses within parentheses.
    constexpr std::size_t MaxNesting = 256;
    // LiteralValue() uses this for a hex, octal or binary constant that is too big for int, such
    // as 0xFFFFFFFF.
    constexpr IntegerType UnsignedType { 32, false };
    // The type of the suffixes l and ll alike, so an expression with 10L in it is computed in 64
    // bits.
    constexpr IntegerType LongType { 64, true };

    // Mask(8) is 0xFF and Mask(31) is 0x7FFFFFFF. 64 bits are a case of their own because shifting
    // a 64-bit value by 64 is undefined.
    std::uint64_t Mask(unsigned bits)
    {
        return bits >= 64 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << bits) - 1;
    }

    // Reads the 64 raw bits as a signed number. The division, the right shift and the range check
    // count on raw holding a negative value of a narrower type with its sign extended to 64 bits.
    std::int64_t Signed(const IntegerValue& value)
    {
        return static_cast<std::int64_t>(value.raw);
    }

    // The operators compute on unsigned 64-bit values, where overflow wraps and is defined, and
    // leave it to this step to bring the result into the type of the expression.
    IntegerValue Make(std::uint64_t raw, IntegerType type)
    {
        return ConvertTo({ raw, { 64, false } }, type);
    }

    // int holds every value of the 8- and 16-bit types, so these are computed as int, the unsigned
    // ones too: ~uint8_t(1) is -2, not 254.
    IntegerType Promoted(IntegerType type)
    {
        return type.bits < 32 ? IntType : type;
    }

    // The usual arithmetic conversions.
    IntegerType Common(IntegerType a, IntegerType b)
    {
        a = Promoted(a);
        b = Promoted(b);
        // With the same signedness the wider type wins, or either when they are equally wide.
        if (a.isSigned == b.isSigned)
            return a.bits >= b.bits ? a : b;
        const IntegerType& u = a.isSigned ? b : a;
        const IntegerType& s = a.isSigned ? a : b;
        // At equal width the unsigned type wins, so in -1 / 2u the -1 turns into 0xFFFFFFFF and
        // the result is 0x7FFFFFFF.
        if (u.bits >= s.bits)
            return u;
        // The signed type is wider here and holds every value of the unsigned one: a 32-bit
        // unsigned with a 64-bit long is computed as long.
        return s;
    }

    bool IsTypeWord(std::string_view word)
    {
        return cimport::IsIntegerTypeWord(word);
    }

    // Arduino's binary.h: B0 to B11111111, with leading zeros.
    std::optional<std::uint64_t> ArduinoBinary(std::string_view name)
    {
        // One to eight digits after the B; a lone B or a longer name is an ordinary name.
        if (name.size() < 2 || name.size() > 9 || name[0] != 'B')
            return std::nullopt;
        std::uint64_t value = 0;
        // Each digit doubles what came before: B101 goes 1, 2, 5. Any other character, as in BUF,
        // makes it an ordinary name again.
        for (const char c : name.substr(1)) {
            if (c != '0' && c != '1')
                return std::nullopt;
            value = value * 2 + static_cast<std::uint64_t>(c - '0');
        }
        return value;
    }

    // The type C gives an integer constant by its value, base and suffix.
    IntegerValue LiteralValue(const Token& token)
    {
        // PreprocessedTokens::next() cuts larger values down to exactly TooLargeValue, so the
        // comparison must include equality.
        if (token.value >= TooLargeValue) {
            ThrowAt<ConversionError>(token.at,
                QuoteText(token.text) + " is too large: constants here go up to 0xFFFFFFFF");
        }
        // A character constant is an int and has no suffix to look for.
        if (token.text.front() == '\'')
            return { token.value, IntType };
        // The suffix's letters from the end, without building it.
        bool isUnsigned = false;
        bool isLong = false;
        // Setting bit 0x20 folds capitals to small letters and leaves digits as they are. Neither
        // u nor l is a hex digit, so the loop stops at the last digit: 10UL gives L, then U, then
        // ends at 0; 0xFFu ends at F.
        for (auto c = token.text.rbegin(); c != token.text.rend(); ++c) {
            const char lower = static_cast<char>(*c | 0x20);
            if (lower == 'u')
                isUnsigned = true;
            else if (lower == 'l')
                isLong = true;
            else
                break;
        }
        // Hex, octal and binary constants start with 0. A plain 0 counts with them, which changes
        // nothing, as it fits int.
        const bool decimal = token.text.front() != '0';
        IntegerType type = isLong ? LongType : IntType;
        if (isUnsigned)
            type.isSigned = false;
        // Only a constant still typed int can be too big for its type here. 4294967295 becomes a
        // 64-bit long, since a decimal constant without u does not turn unsigned, while 0xFFFFFFFF
        // becomes a 32-bit unsigned.
        if (type.bits == 32 && type.isSigned && token.value > 0x7FFFFFFF)
            type = decimal ? LongType : UnsignedType;
        return { token.value, type };
    }

    // Plays a stored list of tokens as a source for a MacroExpander. It keeps a reference to the
    // list, which must outlive it.
    class VectorTokens : public TokenSource {
    public:
        VectorTokens(const std::vector<Token>& tokens, const Location& at)
            : m_tokens(tokens)
            , m_at(at)
        {
        }
        Token next() override
        {
            Token token;
            // Past the last token each call gives a default Token, which the parser takes as the
            // end.
            if (m_position < m_tokens.size())
                token = m_tokens[m_position++];
            // The stored place is replaced by the one given to the constructor, so an error within
            // a name's definition points to where the name is used.
            token.at = m_at;
            return token;
        }

    private:
        const std::vector<Token>& m_tokens;
        std::size_t m_position = 0;
        Location m_at;
    };

    // The names being evaluated, for definitions in terms of themselves.
    struct Evaluating {
        // Used as a stack: named() adds a name before it reads the definition and takes it off
        // afterwards.
        std::vector<std::string> names;
        // Parentheses, operators and names, across the names' own expressions.
        std::size_t depth = 0;
    };

    // Evaluates while it parses, with one token of lookahead. m_current belongs to the caller,
    // must hold the expression's first token at the start, and holds the first token after the
    // expression at the end, so the caller decides what may follow. A name's own tokens get a new
    // parser that shares m_evaluating, which keeps the depth and the open names common to all of
    // them.
    class ExpressionParser {
    public:
        ExpressionParser(
            MacroExpander& in, Token& current, const NameTable& names, Evaluating& evaluating)
            : m_in(in)
            , m_current(current)
            , m_names(names)
            , m_evaluating(evaluating)
        {
        }

        // Takes operators only while they bind tighter than level. In 1 + 2 * 3 - 4 the right side
        // of + is read at level 5: it takes the * of level 6, gives 6 and stops at the -, also of
        // level 5. So left becomes 7, then 3, and equal operators group from the left.
        IntegerValue expression(int level = 0)
        {
            nest();
            IntegerValue left = unary();
            for (;;) {
                const int precedence = Precedence(m_current);
                if (precedence <= level)
                    break;
                // advance() gives m_current a new token: its text is free to take.
                const Token op = std::move(m_current);
                advance();
                const IntegerValue right = expression(precedence);
                left = Apply(op, left, right);
            }
            // An error skips this step, which does no harm: the counter lives in one
            // ReadConstantExpression() call and goes with it.
            --m_evaluating.depth;
            return left;
        }

    private:
        // An operator as one byte: "<<" as '<' and ">>" as '>', a two-byte
        // operator of another kind as 0; no string compares on every value.
        static char OperatorOf(const Token& token)
        {
            const std::string& t = token.text;
            if (t.size() == 1)
                return t[0];
            if (t.size() == 2 && t[0] == t[1] && (t[0] == '<' || t[0] == '>'))
                return t[0];
            // No entry of Levels has the byte 0, so operators such as && and == end the expression
            // and are left to the caller.
            return 0;
        }

        static int Precedence(const Token& token)
        {
            if (token.kind != TokenKind::Punct)
                return 0;
            const char op = OperatorOf(token);
            // OperatorOf() gives the same byte for < and <<, so the length tells them apart. A
            // single < or > is a comparison, which gets no level and ends the expression.
            if (op == '<' || op == '>')
                return token.text.size() == 2 ? 4 : 0;
            static constexpr std::pair<char, int> Levels[] = { { '*', 6 }, { '/', 6 }, { '%', 6 },
                { '+', 5 }, { '-', 5 }, { '&', 3 }, { '^', 2 }, { '|', 1 } };
            for (const auto& [byte, level] : Levels)
                if (byte == op)
                    return level;
            return 0;
        }

        static IntegerValue Apply(const Token& op, IntegerValue a, IntegerValue b)
        {
            // Only the operators that Precedence() gives a level come here.
            const char t = OperatorOf(op);
            // The shifts are the only two-byte operators with a level.
            if (op.text.size() == 2) {
                // A shift has the type of its left side alone: 1 << 40L is still an int shift and
                // is refused, while 1L << 40 passes.
                const IntegerType type = Promoted(a.type);
                a = ConvertTo(a, type);
                // This has to come before the shifts below, since a 64-bit shift by 64 or more is
                // undefined in C++ itself.
                if (b.negative() || b.raw >= type.bits) {
                    ThrowAt<FormatError>(op.at,
                        "A shift by " + std::to_string(Signed(b)) + " is out of range for "
                            + std::to_string(type.bits) + " bits");
                }
                if (t == '<')
                    return Make(a.raw << b.raw, type);
                // A signed value is shifted as signed so that the sign moves in from the left: -8
                // >> 1 is -4.
                return type.isSigned ? Make(static_cast<std::uint64_t>(Signed(a) >> b.raw), type)
                                     : Make(a.raw >> b.raw, type);
            }
            // Both sides take the common type before any operator sees them. For *, + and - the
            // low bits are then the same for signed and unsigned, so one unsigned computation
            // serves both.
            const IntegerType type = Common(a.type, b.type);
            a = ConvertTo(a, type);
            b = ConvertTo(b, type);
            if (t == '*')
                return Make(a.raw * b.raw, type);
            if (t == '+')
                return Make(a.raw + b.raw, type);
            if (t == '-')
                return Make(a.raw - b.raw, type);
            if (t == '&')
                return Make(a.raw & b.raw, type);
            if (t == '^')
                return Make(a.raw ^ b.raw, type);
            if (t == '|')
                return Make(a.raw | b.raw, type);
            // '/' and '%'.
            if (b.raw == 0)
                ThrowAt<FormatError>(op.at, "Division by zero");
            if (!type.isSigned)
                return Make(t == '/' ? a.raw / b.raw : a.raw % b.raw, type);
            // For 32 bits this is -0x7FFFFFFF - 1, that is -2147483648. Built this way, the 64-bit
            // case does not overflow on the way.
            const std::int64_t least = -static_cast<std::int64_t>(Mask(type.bits - 1)) - 1;
            // The quotient would be one above the type's largest value, and with 64 bits the
            // division itself is undefined. % is refused as well.
            if (Signed(a) == least && Signed(b) == -1)
                ThrowAt<FormatError>(op.at, "The division overflows its type");
            return Make(static_cast<std::uint64_t>(
                            t == '/' ? Signed(a) / Signed(b) : Signed(a) % Signed(b)),
                type);
        }

        // expression(), unary() and named() each add one here and take it off themselves. A pair
        // of parentheses costs two, one for expression() and one for unary(): 127 pairs around a
        // number reach 256 and pass, 128 are refused. This bounds the recursion, and so the stack.
        void nest()
        {
            if (++m_evaluating.depth > MaxNesting)
                ThrowAt<FormatError>(m_current.at, "The expression nests too deeply");
        }

        void advance() { m_current = m_in.next(); }

        // Reports m_current, so callers must not advance past the offending token first. A bad
        // number brings its own message in problem.
        [[noreturn]] void unexpected() const
        {
            if (m_current.kind == TokenKind::End)
                ThrowAt<FormatError>(m_current.at, "A value is missing at the end");
            if (m_current.kind == TokenKind::BadNumber)
                ThrowAt<ConversionError>(m_current.at, m_current.problem);
            if (m_current.kind == TokenKind::Directive)
                ThrowAt<FormatError>(m_current.at, "Preprocessor line inside the array");
            ThrowAt<FormatError>(m_current.at, "Unexpected " + QuoteText(m_current.text));
        }

        // Another punctuator or the end is reported as a missing punct; any other token goes to
        // unexpected(), which has a message for its kind.
        void expect(std::string_view punct)
        {
            if (m_current.kind != TokenKind::Punct || m_current.text != punct) {
                if (m_current.kind == TokenKind::Punct || m_current.kind == TokenKind::End) {
                    ThrowAt<FormatError>(m_current.at,
                        "A '" + std::string(punct) + "' is missing before "
                            + (m_current.kind == TokenKind::End ? std::string("the end")
                                                                : QuoteText(m_current.text)));
                }
                unexpected();
            }
            advance();
        }

        // Type words up to the token that ends them; nullopt unless they name
        // an integer type.
        std::optional<IntegerType> typeName()
        {
            std::vector<std::string> words;
            while (m_current.kind == TokenKind::Identifier
                && (IsTypeWord(m_current.text) || m_current.text == "const"
                    || m_current.text == "volatile" || m_current.text == "std")) {
                words.push_back(m_current.text);
                advance();
                // m_current has already moved on, so the word is looked up in the list.
                if (words.back() == "std")
                    expect("::");
                // Stops after the ninth word; whatever follows is left for the caller to refuse.
                if (words.size() > 8)
                    break;
            }
            return IntegerTypeOf(words);
        }

        // Calls itself for its operand, so the operator nearest the value applies first and all of
        // them bind tighter than the binary ones.
        IntegerValue unary()
        {
            nest();
            // Only one-byte punctuators count: -- is not two minus signs but goes to primary(),
            // which refuses it.
            const char op = m_current.kind == TokenKind::Punct && m_current.text.size() == 1
                ? m_current.text[0]
                : 0;
            IntegerValue value;
            if (op == '-' || op == '+' || op == '~' || op == '!') {
                advance();
                value = unary();
                const IntegerType type = Promoted(value.type);
                value = ConvertTo(value, type);
                // Negation in two's complement on unsigned bits, which is defined even for the
                // least value. In -2147483648 the constant is already a long, so the result is a
                // long too.
                if (op == '-')
                    value = Make(~value.raw + 1, type);
                else if (op == '~')
                    value = Make(~value.raw, type);
                else if (op == '!')
                    value = { value.raw == 0 ? 1u : 0u, IntType };
            } else {
                value = primary();
            }
            --m_evaluating.depth;
            return value;
        }

        IntegerValue primary()
        {
            if (m_current.kind == TokenKind::Number) {
                // Moved out, since advance() puts a new token in m_current anyway.
                const Token token = std::move(m_current);
                advance();
                return LiteralValue(token);
            }
            // Copied, not moved: unexpected() and typeName() still read m_current.
            const Token token = m_current;
            if (token.is('(')) {
                advance();
                // The word after the parenthesis decides between a cast, (uint8_t)X, and a group,
                // (X + 1).
                if (m_current.kind == TokenKind::Identifier
                    && (IsTypeWord(m_current.text) || m_current.text == "std"
                        || m_current.text == "const")) {
                    const Token typeStart = m_current;
                    const auto type = typeName();
                    if (!type)
                        ThrowAt<FormatError>(typeStart.at, "Not an integer type");
                    expect(")");
                    // A cast takes a unary operand, not a whole expression: (uint8_t)300 + 1 is 44
                    // + 1, which is 45.
                    return ConvertTo(unary(), *type);
                }
                const IntegerValue value = expression();
                expect(")");
                return value;
            }
            if (token.kind != TokenKind::Identifier)
                unexpected();
            if (token.text == "static_cast") {
                advance();
                expect("<");
                const Token typeStart = m_current;
                const auto type = typeName();
                if (!type)
                    ThrowAt<FormatError>(typeStart.at, "Not an integer type");
                expect(">");
                expect("(");
                const IntegerValue value = expression();
                expect(")");
                return ConvertTo(value, *type);
            }
            if (IsTypeWord(token.text) || token.text == "std") {
                // A functional cast: uint16_t(x).
                const auto type = typeName();
                // A type that no parenthesis follows is not a value.
                if (!type || !m_current.is('('))
                    ThrowAt<FormatError>(token.at, "Unexpected " + QuoteText(token.text));
                advance();
                const IntegerValue value = expression();
                expect(")");
                return ConvertTo(value, *type);
            }
            if (token.text == "true" || token.text == "false") {
                advance();
                // Typed int, as a bool would be after promotion.
                return { token.text == "true" ? 1u : 0u, IntType };
            }
            // A qualified name, Seg::A or ::A, stands for its last part.
            Token name = token;
            advance();
            while (m_current.kind == TokenKind::Punct && m_current.text == "::") {
                advance();
                if (m_current.kind != TokenKind::Identifier)
                    unexpected();
                // The last part is looked up, but messages point to where the qualified name
                // begins.
                name = m_current;
                name.at = token.at;
                advance();
            }
            return named(name);
        }

        IntegerValue named(const Token& token)
        {
            const Definition* definition = m_names.find(token.text);
            // An enum member or constant called B1 goes before the binary reading. The reading is
            // tried only for a name without a definition, or for a macro that m_in handed on as it
            // was.
            if (!definition || definition->kind == Definition::Kind::Macro) {
                if (const auto binary = ArduinoBinary(token.text))
                    return { *binary, IntType };
            }
            if (!definition) {
                ThrowAt<FormatError>(token.at,
                    QuoteText(token.text)
                        + " is not defined: give the header that defines it with --include,"
                          " or its folder with -I");
            }
            const std::string where = definition->file.empty()
                ? "line " + std::to_string(definition->at.line)
                : definition->file + ":" + std::to_string(definition->at.line);
            if (definition->tooLong) {
                ThrowAt<FormatError>(
                    token.at, "The definition of " + QuoteText(token.text) + " is too long");
            }
            if (definition->kind == Definition::Kind::FunctionMacro) {
                ThrowAt<FormatError>(token.at,
                    QuoteText(token.text) + " is a function-like macro (" + where
                        + "), which is not expanded here");
            }
            // With A as B + 1 and B as A, names holds A and B when A turns up again. A macro still
            // unreplaced at this point counts as the same case. Without the check the recursion
            // would run on to the nesting limit and its less helpful message.
            if (definition->kind == Definition::Kind::Macro
                || std::find(m_evaluating.names.begin(), m_evaluating.names.end(), token.text)
                    != m_evaluating.names.end()) {
                ThrowAt<FormatError>(token.at,
                    QuoteText(token.text) + " is defined in terms of itself (" + where + ")");
            }
            // A value once found is the same at every use: a chain of names
            // defined twice each in terms of the one before is read once per name.
            if (definition->value)
                return *definition->value;
            nest();
            m_evaluating.names.push_back(token.text);
            // The starting value for a definition without tokens: 0, to which an enum member's
            // offset is added below.
            IntegerValue value { 0, definition->type.value_or(IntType) };
            if (definition->tokens) {
                VectorTokens body(*definition->tokens, token.at);
                MacroExpander in(body, m_names);
                Token current = in.next();
                // current belongs to this body, so the outer parser's lookahead stays untouched.
                ExpressionParser parser(in, current, m_names, m_evaluating);
                value = parser.expression();
                // The inner expression stops at a token it cannot use, such as the == in 1 == 2,
                // and that must not pass for the value 1.
                if (current.kind != TokenKind::End) {
                    ThrowAt<FormatError>(token.at,
                        "The value of " + QuoteText(token.text) + " (" + where
                            + ") is not an integer constant expression");
                }
            }
            // An enum member is its tokens' value plus an offset: the tokens 5 with offset 2 give
            // 7. Going through Apply() gives the sum the usual types.
            if (definition->kind == Definition::Kind::EnumMember && definition->offset != 0)
                value = Apply({ TokenKind::Punct, token.at, 0, "+", {} }, value,
                    { definition->offset, Promoted(value.type) });
            if (definition->type) {
                // As a compiler warns of an overflow: a value that its type
                // holds neither as signed nor as unsigned.
                const IntegerType type = *definition->type;
                // For 8 bits -128 to 255 pass, while -129 and 256 do not. It must run before
                // ConvertTo(), after which the loss could no longer be seen. 64-bit types are let
                // through first, since the shift by 63 has no room in a signed 64-bit value.
                const bool fits = type.bits >= 64
                    || (value.negative() ? static_cast<std::int64_t>(value.raw)
                                >= -(std::int64_t { 1 } << (type.bits - 1))
                                         : value.raw <= Mask(type.bits));
                if (!fits) {
                    const std::string shown = value.negative()
                        ? std::to_string(static_cast<std::int64_t>(value.raw))
                        : std::to_string(value.raw);
                    // Placed at the definition, unlike the other errors here, which point to the
                    // use.
                    ThrowAt<FormatError>(definition->at,
                        (definition->kind == Definition::Kind::EnumMember ? "The enum member "
                                                                          : "The constant ")
                            + QuoteText(token.text) + " is " + shown + ", which its type "
                            + cimport::IntegerTypeName(type) + " does not hold");
                }
                value = ConvertTo(value, type);
            }
            m_evaluating.names.pop_back();
            --m_evaluating.depth;
            // Stored in the table's own entry, so it serves later expressions over the same table
            // too. A definition that throws stores nothing.
            definition->value = value;
            return value;
        }

        MacroExpander& m_in;
        Token& m_current;
        const NameTable& m_names;
        Evaluating& m_evaluating;
    };

} // namespace

// Gives nullopt for whatever has no plain non-negative value: no tokens, a name, leftover tokens
// or an error while reading.
std::optional<std::uint64_t> ConstantSize(const std::vector<Token>& tokens)
{
    if (tokens.size() == 1 && tokens[0].kind == TokenKind::Number && tokens[0].text[0] != '\'')
        return tokens[0].value;
    if (tokens.empty())
        return std::nullopt;
    // With an empty table every name is undefined, apart from Arduino's binary ones.
    const NameTable none;
    VectorTokens body(tokens, tokens[0].at);
    MacroExpander in(body, none);
    try {
        Token current = in.next();
        const IntegerValue value = ReadConstantExpression(in, current, none);
        if (current.kind != TokenKind::End || value.negative())
            return std::nullopt;
        return value.raw;
    } catch (const VexilError&) {
        // The message is dropped on purpose: callers learn only that there is no constant size.
        return std::nullopt;
    }
}

// The caller reads the first token into current beforehand and must check what current holds
// afterwards. Each call starts with no open names and depth 0.
IntegerValue ReadConstantExpression(MacroExpander& in, Token& current, const NameTable& names)
{
    Evaluating evaluating;
    ExpressionParser parser(in, current, names, evaluating);
    return parser.expression();
}

} // namespace vexil
