/*
 * Computes the value and type of C integer constant expressions from a span of tokens. A table's
 * expression first goes through a loop that handles only constants joined by '|', and whatever
 * that declines is read again from its start by a recursive descent. The descent goes from
 * conditional() through binary() and unary() to primary(), which starts again at conditional() or
 * expression() for parentheses. Its methods share one read position, a nesting depth and a count
 * of enclosing unevaluated operands, which decides whether an arithmetic error throws. An #if
 * condition uses the same descent with no names object, which switches it to 64-bit types.
 */
#include "cimport/ConstantExpression.h"

#include "Errors.h"
#include "Utilities.h"
#include "cimport/Lexer.h"

#include <optional>
#include <string_view>

namespace vexil::cimport {

namespace {

    // Restores the rule that raw is the 64-bit extension of a value of its type. Callers compute
    // in 64 bits and leave stray high bits to this: raw 0x80000000 becomes 0xFFFFFFFF80000000 as
    // int, and 0x100000000 becomes 0 as unsigned int.
    IntegerValue Make(std::uint64_t raw, IntegerType type)
    {
        return ConvertTo({ raw, UnsignedLongType }, type);
    }

    // The integer promotions of a table's expression (int of 32 bits).
    IntegerType PromotedType(IntegerType type)
    {
        // Narrow unsigned types become signed int too, since int holds all their values.
        return type.bits < 32 ? IntType : type;
    }

    // The usual arithmetic conversions.
    IntegerType CommonType(IntegerType a, IntegerType b)
    {
        a = PromotedType(a);
        b = PromotedType(b);
        // Promotion comes first, so two narrow operands meet here as int and int, whatever their
        // signs were.
        if (a.isSigned == b.isSigned)
            return a.bits >= b.bits ? a : b;
        // u and s refer to the promoted copies. The unsigned type wins unless the signed one is
        // wider: int with unsigned int gives unsigned int, while long with unsigned int gives
        // long.
        const IntegerType& u = a.isSigned ? b : a;
        const IntegerType& s = a.isSigned ? a : b;
        return u.bits >= s.bits ? u : s;
    }

} // namespace

std::optional<Evaluated> EvaluateOredConstants(
    std::span<const Token> tokens, const std::vector<std::string>& files)
{
    IntegerValue value;
    // Constants stand at even indexes and the token that follows each at odd ones, hence the step
    // of two.
    for (std::size_t i = 0; i < tokens.size(); i += 2) {
        const Token& constant = tokens[i];
        // A BadNumber also leaves here, so the descent is what reports its problem.
        if (constant.kind != TokenKind::Number && constant.kind != TokenKind::CharConstant)
            return std::nullopt;
        const IntegerValue operand = ConstantValue(constant, files);
        // The first constant is taken unpromoted, so a lone constant keeps the type that primary()
        // would give it.
        if (i == 0) {
            value = operand;
        } else if (value.type == operand.type && value.type.bits >= 32) {
            // Two values of one type that needs no promotion: the OR of
            // their extensions is the extension of their OR.
            value.raw |= operand.raw;
        } else {
            // Both sides are extended to the common type before the OR. With 0x80000000 | 1,
            // unsigned int meets int, and the result is the unsigned int 0x80000001.
            const IntegerType type = CommonType(value.type, operand.type);
            value = Make(ConvertTo(value, type).raw | ConvertTo(operand, type).raw, type);
        }
        // With no token after the constant nothing shows that the expression ends here. The
        // descent takes over, which treats the end of the span as an End token.
        if (i + 1 == tokens.size())
            return std::nullopt;
        const Token& after = tokens[i + 1];
        if (after.is(Punct::Pipe))
            continue;
        // Any other operator makes the value so far useless, because it may bind tighter than '|':
        // in 1 | 2 << 3 the 2 belongs to the shift.
        const bool ends = after.kind == TokenKind::End
            || (after.kind == TokenKind::Punctuator
                && (after.punct == Punct::Comma || after.punct == Punct::RBrace
                    || after.punct == Punct::Semicolon || after.punct == Punct::RParen
                    || after.punct == Punct::RBracket));
        if (!ends)
            return std::nullopt;
        // The ending token is not counted: for "1 | 2 ," i is 2 and the count is 3, which leaves
        // the comma to the caller.
        return Evaluated { value, i + 1 };
    }
    // Reached by an empty span or one that stops after a '|'. The descent then reports the missing
    // value.
    return std::nullopt;
}

namespace {

    // Precedence of the binary operators, 0 for a token that is none.
    int Precedence(const Token& token)
    {
        if (token.kind != TokenKind::Punctuator)
            return 0;
        switch (token.punct) {
        case Punct::PipePipe:
            return 1;
        case Punct::AmpAmp:
            return 2;
        case Punct::Pipe:
            return 3;
        case Punct::Caret:
            return 4;
        case Punct::Amp:
            return 5;
        case Punct::EqualEqual:
        case Punct::NotEqual:
            return 6;
        case Punct::Less:
        case Punct::Greater:
        case Punct::LessEqual:
        case Punct::GreaterEqual:
            return 7;
        case Punct::ShiftLeft:
        case Punct::ShiftRight:
            return 8;
        case Punct::Plus:
        case Punct::Minus:
            return 9;
        case Punct::Star:
        case Punct::Slash:
        case Punct::Percent:
            return 10;
        // '?', ':', ',' and closing brackets get 0, which no level passed to binary() is below, so
        // they end its loop and go back to the caller.
        default:
            return 0;
        }
    }

    // Reads one expression and is then done with: after a throw the depth and the unevaluated
    // count are not restored. It keeps a view of the tokens and references to the names and files,
    // so these must outlive it.
    class Evaluator {
    public:
        // A null names selects the #if mode, where comparisons and logical operators give a 64-bit
        // result instead of int.
        Evaluator(std::span<const Token> tokens, ExpressionNames* names,
            const std::vector<std::string>& files)
            : m_tokens(tokens)
            , m_names(names)
            , m_files(files)
            , m_int(names ? IntType : LongType)
        {
        }

        // Reads a binary expression and, if '?' follows, both branches. The branch not taken is
        // read too, to move past its tokens and to learn its type.
        IntegerValue conditional()
        {
            nest();
            IntegerValue condition = binary(0);
            if (current().is(Punct::Question)) {
                const bool taken = condition.raw != 0;
                advance();
                IntegerValue first = evaluatedIf(taken, [&] { return expression(); });
                expect(Punct::Colon);
                // The recursion makes the operator group to the right: a ? b : c ? d : e is a ? b
                // : (c ? d : e).
                IntegerValue second = evaluatedIf(!taken, [&] { return conditional(); });
                // The result has the common type of both branches, whichever is taken: 1 ? -1 : 0u
                // is the unsigned int 4294967295.
                const IntegerType type = Common(first.type, second.type);
                condition = ConvertTo(taken ? first : second, type);
            }
            --m_depth;
            return condition;
        }

        // In #if, a comma operator is allowed where it is not at the top.
        IntegerValue expression()
        {
            IntegerValue value = conditional();
            // In a table the comma is left unread, since there it separates initializers.
            while (!m_names && current().is(Punct::Comma)) {
                advance();
                value = conditional();
            }
            return value;
        }

        // Past the last token this gives m_end, so callers can look at the current token without a
        // bounds check. The reference points into the span or to m_end, so it stays valid after
        // advance().
        const Token& current() const
        {
            return m_position < m_tokens.size() ? m_tokens[m_position] : m_end;
        }
        std::size_t position() const { return m_position; }

        // Chooses the error by the token in the way. It is public because EvaluateCondition()
        // reports an empty condition and leftover tokens through it.
        [[noreturn]] void unexpected() const
        {
            const Token& token = current();
            if (token.kind == TokenKind::End)
                fail(token, "A value is missing at the end");
            if (token.kind == TokenKind::BadNumber)
                ThrowLocated<ConversionError>(token, m_files, token.problem);
            fail(token, "Unexpected " + QuoteText(token.text));
        }

    private:
        IntegerType Promoted(IntegerType type) const { return PromotedType(type); }
        IntegerType Common(IntegerType a, IntegerType b) const { return CommonType(a, b); }

        // Reads an operand with arithmetic errors silenced if it is not evaluated. A counter is
        // needed rather than a flag: in 0 && (1 || 1/0) the inner operand ends while the outer one
        // is still unevaluated.
        template <class Read> IntegerValue evaluatedIf(bool evaluated, Read&& read)
        {
            if (!evaluated)
                ++m_unevaluated;
            const IntegerValue value = read();
            if (!evaluated)
                --m_unevaluated;
            return value;
        }

        [[noreturn]] void fail(const Token& at, const std::string& message) const
        {
            ThrowLocated<FormatError>(at, m_files, message);
        }

        // For errors of arithmetic, which count only in an evaluated operand. It can return, so
        // the caller must go on with some value of the right type; errors of syntax use fail(),
        // which always throws.
        void error(const Token& at, const std::string& message) const
        {
            if (m_unevaluated == 0)
                fail(at, message);
        }

        // Bounds the recursion, and with it the use of the stack. Each caller lowers m_depth again
        // on its way out. A parenthesis costs two levels, one in conditional() and one in unary(),
        // so a plain constant may stand in 127 of them.
        void nest()
        {
            if (++m_depth > MaxExpressionNesting)
                fail(current(), "The expression nests too deeply");
        }

        void advance()
        {
            // Stops at the end, so the position never exceeds the token count.
            if (m_position < m_tokens.size())
                ++m_position;
        }

        void expect(Punct punct)
        {
            if (current().is(punct)) {
                advance();
                return;
            }
            const Token& token = current();
            if (token.kind == TokenKind::Punctuator || token.kind == TokenKind::End) {
                fail(token,
                    std::string("A '")
                        + (punct == Punct::RParen       ? ")"
                                : punct == Punct::Colon ? ":"
                                                        : ">")
                        + "' is missing before "
                        + (token.kind == TokenKind::End ? std::string("the end")
                                                        : QuoteText(token.text)));
            }
            unexpected();
        }

        // Precedence climbing: takes the operators that bind tighter than level and leaves the
        // rest to the caller. In 1 | 2 << 3 the '|' reads its right side with binary(3), which
        // takes the shift first, so the result is 1 | 16 = 17.
        IntegerValue binary(int level)
        {
            IntegerValue left = unary();
            for (;;) {
                const int precedence = Precedence(current());
                // An operator of equal precedence returns to the loop that read the one before it,
                // which groups to the left: 100 / 10 / 5 is (100 / 10) / 5 = 2.
                if (precedence <= level)
                    return left;
                const Token& op = current();
                advance();
                nest();
                if (op.punct == Punct::AmpAmp || op.punct == Punct::PipePipe) {
                    // True when the left side alone settles the result: zero before '&&', nonzero
                    // before '||'. The right side is still read, but not evaluated.
                    const bool decided = (left.raw != 0) == (op.punct == Punct::PipePipe);
                    const IntegerValue right
                        = evaluatedIf(!decided, [&] { return binary(precedence); });
                    left = { decided ? (op.punct == Punct::PipePipe ? 1u : 0u)
                                     : (right.raw != 0 ? 1u : 0u),
                        m_int };
                } else {
                    left = apply(op, left, binary(precedence));
                }
                --m_depth;
            }
        }

        // The flag reports a result that did not fit 64 bits; the range test catches narrower
        // types, as 2147483648 for int. It is for signed types only: the maximum of unsigned long
        // would turn into -1 in the cast.
        IntegerValue checked(const Token& op, std::int64_t result, bool overflow, IntegerType type,
            const char* what) const
        {
            if (overflow || result < MinOf(type) || result > static_cast<std::int64_t>(MaxOf(type)))
                error(op,
                    std::string("The ") + what + " overflows its type (" + IntegerTypeName(type)
                        + ")");
            return Make(static_cast<std::uint64_t>(result), type);
        }

        IntegerValue apply(const Token& op, IntegerValue a, IntegerValue b) const
        {
            const Punct p = op.punct;
            // Shifts come before the common type is formed, because their result has the promoted
            // type of the left operand alone: 1 << 3L is an int.
            if (p == Punct::ShiftLeft || p == Punct::ShiftRight) {
                const IntegerType type = Promoted(a.type);
                a = ConvertTo(a, type);
                if (b.negative() || b.raw >= type.bits) {
                    error(op,
                        "A shift by "
                            + (b.negative() ? std::to_string(b.asSigned()) : std::to_string(b.raw))
                            + " is out of range for " + std::to_string(type.bits) + " bits");
                    // Reached in an unevaluated operand. Returning here keeps the out-of-range
                    // count away from the host's own shift, where it could be undefined.
                    return { 0, type };
                }
                if (p == Punct::ShiftLeft)
                    return Make(a.raw << b.raw, type);
                // A signed value shifts its sign extension, so -8 >> 1 is -4; an unsigned one is
                // filled with zeros.
                return type.isSigned ? Make(static_cast<std::uint64_t>(a.asSigned() >> b.raw), type)
                                     : Make(a.raw >> b.raw, type);
            }
            // From here on both operands have one type, so equal values have equal raw. It also
            // gives C's mixed comparisons: in -1 < 1u the left side becomes 4294967295, and the
            // result is 0.
            const IntegerType type = Common(a.type, b.type);
            a = ConvertTo(a, type);
            b = ConvertTo(b, type);
            const bool isLess = type.isSigned ? a.asSigned() < b.asSigned() : a.raw < b.raw;
            const bool isEqual = a.raw == b.raw;
            const auto truth = [&](bool value) { return IntegerValue { value ? 1u : 0u, m_int }; };
            std::int64_t result = 0;
            switch (p) {
            case Punct::Less:
                return truth(isLess);
            case Punct::LessEqual:
                return truth(isLess || isEqual);
            case Punct::Greater:
                return truth(!isLess && !isEqual);
            case Punct::GreaterEqual:
                return truth(!isLess);
            case Punct::EqualEqual:
                return { a.raw == b.raw ? 1u : 0u, m_int };
            case Punct::NotEqual:
                return { a.raw != b.raw ? 1u : 0u, m_int };
            case Punct::Amp:
                return Make(a.raw & b.raw, type);
            case Punct::Caret:
                return Make(a.raw ^ b.raw, type);
            case Punct::Pipe:
                return Make(a.raw | b.raw, type);
            case Punct::Plus:
                // Unsigned arithmetic wraps without an error: 4294967295u + 1u is 0x100000000 in
                // 64 bits, which Make() cuts to 0.
                if (!type.isSigned)
                    return Make(a.raw + b.raw, type);
                return checked(op, result,
                    __builtin_add_overflow(a.asSigned(), b.asSigned(), &result), type, "addition");
            case Punct::Minus:
                if (!type.isSigned)
                    return Make(a.raw - b.raw, type);
                return checked(op, result,
                    __builtin_sub_overflow(a.asSigned(), b.asSigned(), &result), type,
                    "subtraction");
            case Punct::Star:
                if (!type.isSigned)
                    return Make(a.raw * b.raw, type);
                return checked(op, result,
                    __builtin_mul_overflow(a.asSigned(), b.asSigned(), &result), type,
                    "multiplication");
            default:
                break;
            }
            // '/' and '%'.
            if (b.raw == 0) {
                error(op, "Division by zero");
                return { 0, type };
            }
            if (!type.isSigned)
                return Make(p == Punct::Slash ? a.raw / b.raw : a.raw % b.raw, type);
            // The quotient would be one more than the type's maximum. For long the host's own
            // division would overflow as well, and '%' shares that, so both operators stop here.
            if (a.asSigned() == MinOf(type) && b.asSigned() == -1) {
                error(op, "The division overflows its type (" + IntegerTypeName(type) + ")");
                return { 0, type };
            }
            return Make(static_cast<std::uint64_t>(p == Punct::Slash ? a.asSigned() / b.asSigned()
                                                                     : a.asSigned() % b.asSigned()),
                type);
        }

        // Reads prefix operators from the outside in and applies them from the inside out. '+'
        // does no more than promote its operand.
        IntegerValue unary()
        {
            nest();
            const Token& token = current();
            IntegerValue value;
            if (token.kind == TokenKind::Punctuator
                && (token.punct == Punct::Minus || token.punct == Punct::Plus
                    || token.punct == Punct::Tilde || token.punct == Punct::Bang)) {
                advance();
                value = unary();
                const IntegerType type = Promoted(value.type);
                // Promotion comes before the operator, so ~ on an 8-bit unsigned 255 works on an
                // int and gives -256, not 0.
                value = ConvertTo(value, type);
                if (token.punct == Punct::Minus) {
                    // The least value has no positive counterpart: int(0x80000000) is -2147483648,
                    // and negating it is an error. The literal -2147483648 is none, since
                    // 2147483648 is already a long.
                    if (type.isSigned && value.asSigned() == MinOf(type))
                        error(token,
                            "The negation overflows its type (" + IntegerTypeName(type) + ")");
                    // Negates in unsigned arithmetic, which cannot overflow on the host. For an
                    // unsigned type it wraps as C does: -1u is 4294967295.
                    value = Make(~value.raw + 1, type);
                } else if (token.punct == Punct::Tilde) {
                    value = Make(~value.raw, type);
                } else if (token.punct == Punct::Bang) {
                    value = { value.raw == 0 ? 1u : 0u, m_int };
                }
            } else {
                value = primary();
            }
            --m_depth;
            return value;
        }

        // Asks the names object for a type at the position. An answer of no tokens, or of more
        // than are left, counts as no type, so a cast always moves forward and stays within the
        // span.
        std::optional<CastType> typeAt(std::size_t position) const
        {
            if (!m_names || position >= m_tokens.size())
                return std::nullopt;
            const auto type = m_names->integerType(m_tokens.subspan(position));
            if (type && (type->tokens == 0 || position + type->tokens > m_tokens.size()))
                return std::nullopt;
            return type;
        }

        // Expects the position at the type's first token, with the count that typeAt() has
        // checked.
        IntegerValue cast(const CastType& type, Punct close)
        {
            m_position += type.tokens;
            expect(close);
            if (close == Punct::Greater)
                expect(Punct::LParen);
            // A cast in parentheses takes only the unary expression after it: (uint8_t)255 << 1
            // converts 255, then shifts it as an int to 510.
            if (close == Punct::RParen)
                return ConvertTo(unary(), type.type);
            const IntegerValue value = conditional();
            expect(Punct::RParen);
            return ConvertTo(value, type.type);
        }

        IntegerValue primary()
        {
            const Token& token = current();
            if (token.kind == TokenKind::Number || token.kind == TokenKind::CharConstant) {
                advance();
                IntegerValue value = ConstantValue(token, m_files);
                // The raw value is already a 64-bit extension, so widening changes only the type.
                if (!m_names)
                    value.type = value.type.isSigned ? LongType : UnsignedLongType;
                return value;
            }
            if (token.is(Punct::LParen)) {
                advance();
                // The type is tried first, since a '(' opens both a cast and a parenthesized
                // expression.
                if (const auto type = typeAt(m_position))
                    return cast(*type, Punct::RParen);
                const IntegerValue value = m_names ? conditional() : expression();
                expect(Punct::RParen);
                return value;
            }
            // Steps over a leading '::' before a name. token still refers to the '::' afterwards,
            // so the name itself is found through the position.
            if (m_names && token.is(Punct::ColonColon) && m_position + 1 < m_tokens.size()
                && m_tokens[m_position + 1].kind == TokenKind::Identifier)
                advance();
            else if (token.kind != TokenKind::Identifier)
                unexpected();
            if (!m_names) {
                // A name left in #if is 0.
                advance();
                return { 0, m_int };
            }
            if (token.text == "static_cast" && m_position + 1 < m_tokens.size()
                && m_tokens[m_position + 1].is(Punct::Less)) {
                // Looked up before the position moves, so a failure is reported at the token after
                // '<', or at the end if there is none.
                const auto type = typeAt(m_position + 2);
                if (!type)
                    fail(m_position + 2 < m_tokens.size() ? m_tokens[m_position + 2] : m_end,
                        "Not an integer type");
                m_position += 2;
                return cast(*type, Punct::Greater);
            }
            // A type name without a '(' after it is no cast and goes on to be looked up as a plain
            // name.
            if (const auto type = typeAt(m_position)) {
                // A functional cast: uint16_t(x).
                if (m_position + type->tokens < m_tokens.size()
                    && m_tokens[m_position + type->tokens].is(Punct::LParen)) {
                    m_position += type->tokens;
                    advance();
                    const IntegerValue value = conditional();
                    expect(Punct::RParen);
                    return ConvertTo(value, type->type);
                }
            }
            if (token.text == "true" || token.text == "false") {
                advance();
                return { token.text == "true" ? 1u : 0u, IntType };
            }
            // A qualified name, Seg::A or ::A, stands for its last part.
            const Token* name = &current();
            advance();
            while (current().is(Punct::ColonColon)) {
                advance();
                if (current().kind != TokenKind::Identifier)
                    unexpected();
                name = &current();
                advance();
            }
            // The lookup runs in unevaluated operands too, and fail() does not spare them: an
            // unknown name after 0 && is still an error.
            if (const auto value = m_names->value(*name))
                return *value;
            fail(*name, QuoteText(name->text) + " is not defined");
        }

        std::span<const Token> m_tokens;
        ExpressionNames* m_names;
        const std::vector<std::string>& m_files;
        IntegerType m_int; // the type of comparisons and logical operators
        // Index of the next token to read. At the end of the expression it is also the number of
        // tokens taken.
        std::size_t m_position = 0;
        std::size_t m_depth = 0;
        // How many of the operands being read are unevaluated; error() throws only at 0.
        int m_unevaluated = 0;
        // Stands for the end of the span and takes the last token's location, so an error there
        // still points into the source. The initializer reads m_tokens, which must therefore be
        // declared before it.
        Token m_end = [this] {
            Token end;
            if (!m_tokens.empty())
                end.spelled = end.at = m_tokens.back().at;
            return end;
        }();
    };

} // namespace

// Tokens after the expression are no error here: the caller goes on from the returned count.
Evaluated EvaluateConstant(
    std::span<const Token> tokens, ExpressionNames& names, const std::vector<std::string>& files)
{
    if (const std::optional<Evaluated> ored = EvaluateOredConstants(tokens, files))
        return *ored;
    Evaluator evaluator(tokens, &names, files);
    const IntegerValue value = evaluator.conditional();
    return { value, evaluator.position() };
}

IntegerValue EvaluateCondition(std::span<const Token> tokens, const std::vector<std::string>& files)
{
    Evaluator evaluator(tokens, nullptr, files);
    if (tokens.empty())
        evaluator.unexpected();
    const IntegerValue value = evaluator.expression();
    // The whole span must be used up, so a trailing End token would count as left over; the tokens
    // have to come without one.
    if (evaluator.position() < tokens.size())
        evaluator.unexpected();
    return value;
}

} // namespace vexil::cimport
