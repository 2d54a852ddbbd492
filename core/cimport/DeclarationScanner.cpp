#include "cimport/DeclarationScanner.h"

#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vexil {

namespace {

    // A declaration at the file's level longer than any a header holds: an
    // endless stream of words ends here.
    constexpr std::size_t MaxDeclarationTokens = 100'000;
    // Blocks nested deeper than code nests them.
    constexpr std::size_t MaxBlockDepth = 1024;
    // The tokens kept of a macro's body or a constant's initializer.
    constexpr std::size_t MaxBodyTokens = 512;
    // Macros within macros, names within names, parentheses within parentheses.
    constexpr std::size_t MaxNesting = 256;
    // The tokens that the macros of one value expand to.
    constexpr std::size_t MaxExpandedTokens = 100'000;

    constexpr IntegerType UnsignedType { 32, false };
    constexpr IntegerType LongType { 64, true };

    std::uint64_t Mask(unsigned bits)
    {
        return bits >= 64 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << bits) - 1;
    }

    std::int64_t Signed(const IntegerValue& value)
    {
        return static_cast<std::int64_t>(value.raw);
    }

    IntegerValue Make(std::uint64_t raw, IntegerType type)
    {
        return ConvertTo({ raw, { 64, false } }, type);
    }

    IntegerType Promoted(IntegerType type)
    {
        return type.bits < 32 ? IntType : type;
    }

    // The usual arithmetic conversions.
    IntegerType Common(IntegerType a, IntegerType b)
    {
        a = Promoted(a);
        b = Promoted(b);
        if (a.isSigned == b.isSigned)
            return a.bits >= b.bits ? a : b;
        const IntegerType& u = a.isSigned ? b : a;
        const IntegerType& s = a.isSigned ? a : b;
        if (u.bits >= s.bits)
            return u;
        return s;
    }

    bool IsTypeWord(std::string_view word)
    {
        return cimport::IsIntegerTypeWord(word);
    }

    // Arduino's binary.h: B0 to B11111111, with leading zeros.
    std::optional<std::uint64_t> ArduinoBinary(std::string_view name)
    {
        if (name.size() < 2 || name.size() > 9 || name[0] != 'B')
            return std::nullopt;
        std::uint64_t value = 0;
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
        if (token.value >= TooLargeValue) {
            ThrowAt<ConversionError>(token.at,
                QuoteText(token.text) + " is too large: constants here go up to 0xFFFFFFFF");
        }
        if (token.text.front() == '\'')
            return { token.value, IntType };
        std::string suffix;
        for (auto c = token.text.rbegin(); c != token.text.rend(); ++c) {
            const char lower = static_cast<char>(*c | 0x20);
            if (lower != 'u' && lower != 'l')
                break;
            suffix.insert(suffix.begin(), lower);
        }
        const bool isUnsigned = suffix.find('u') != std::string::npos;
        const bool isLong = suffix.find('l') != std::string::npos;
        const bool decimal = token.text.front() != '0';
        IntegerType type = isLong ? LongType : IntType;
        if (isUnsigned)
            type.isSigned = false;
        if (type.bits == 32 && type.isSigned && token.value > 0x7FFFFFFF)
            type = decimal ? LongType : UnsignedType;
        return { token.value, type };
    }

    // Joins tokens as they were written, a space where there was a gap.
    void AppendText(std::string& text, Location& end, const Token& token)
    {
        if (text.size() >= QuoteSourceBytes)
            return;
        if (!text.empty() && (token.at.line != end.line || token.at.column != end.column))
            text += ' ';
        text += token.text;
        end = { token.at.line, token.at.column + token.text.size() };
    }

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
            if (m_position < m_tokens.size())
                token = m_tokens[m_position++];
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
        std::vector<std::string> names;
        // Parentheses, operators and names, across the names' own expressions.
        std::size_t depth = 0;
    };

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

        IntegerValue expression(int level = 0)
        {
            nest();
            IntegerValue left = unary();
            for (;;) {
                const int precedence = Precedence(m_current);
                if (precedence <= level)
                    break;
                const Token op = m_current;
                advance();
                const IntegerValue right = expression(precedence);
                left = Apply(op, left, right);
            }
            --m_evaluating.depth;
            return left;
        }

    private:
        static int Precedence(const Token& token)
        {
            if (token.kind != TokenKind::Punct)
                return 0;
            const std::string& t = token.text;
            if (t == "*" || t == "/" || t == "%")
                return 6;
            if (t == "+" || t == "-")
                return 5;
            if (t == "<<" || t == ">>")
                return 4;
            if (t == "&")
                return 3;
            if (t == "^")
                return 2;
            if (t == "|")
                return 1;
            return 0;
        }

        static IntegerValue Apply(const Token& op, IntegerValue a, IntegerValue b)
        {
            const std::string& t = op.text;
            if (t == "<<" || t == ">>") {
                const IntegerType type = Promoted(a.type);
                a = ConvertTo(a, type);
                if (b.negative() || b.raw >= type.bits) {
                    ThrowAt<FormatError>(op.at,
                        "A shift by " + std::to_string(Signed(b)) + " is out of range for "
                            + std::to_string(type.bits) + " bits");
                }
                if (t == "<<")
                    return Make(a.raw << b.raw, type);
                return type.isSigned ? Make(static_cast<std::uint64_t>(Signed(a) >> b.raw), type)
                                     : Make(a.raw >> b.raw, type);
            }
            const IntegerType type = Common(a.type, b.type);
            a = ConvertTo(a, type);
            b = ConvertTo(b, type);
            if (t == "*")
                return Make(a.raw * b.raw, type);
            if (t == "+")
                return Make(a.raw + b.raw, type);
            if (t == "-")
                return Make(a.raw - b.raw, type);
            if (t == "&")
                return Make(a.raw & b.raw, type);
            if (t == "^")
                return Make(a.raw ^ b.raw, type);
            if (t == "|")
                return Make(a.raw | b.raw, type);
            // '/' and '%'.
            if (b.raw == 0)
                ThrowAt<FormatError>(op.at, "Division by zero");
            if (!type.isSigned)
                return Make(t == "/" ? a.raw / b.raw : a.raw % b.raw, type);
            const std::int64_t least = -static_cast<std::int64_t>(Mask(type.bits - 1)) - 1;
            if (Signed(a) == least && Signed(b) == -1)
                ThrowAt<FormatError>(op.at, "The division overflows its type");
            return Make(static_cast<std::uint64_t>(
                            t == "/" ? Signed(a) / Signed(b) : Signed(a) % Signed(b)),
                type);
        }

        void nest()
        {
            if (++m_evaluating.depth > MaxNesting)
                ThrowAt<FormatError>(m_current.at, "The expression nests too deeply");
        }

        void advance() { m_current = m_in.next(); }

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
                if (words.back() == "std")
                    expect("::");
                if (words.size() > 8)
                    break;
            }
            return IntegerTypeOf(words);
        }

        IntegerValue unary()
        {
            nest();
            const Token token = m_current;
            IntegerValue value;
            if (token.kind == TokenKind::Punct
                && (token.text == "-" || token.text == "+" || token.text == "~"
                    || token.text == "!")) {
                advance();
                value = unary();
                const IntegerType type = Promoted(value.type);
                value = ConvertTo(value, type);
                if (token.text == "-")
                    value = Make(~value.raw + 1, type);
                else if (token.text == "~")
                    value = Make(~value.raw, type);
                else if (token.text == "!")
                    value = { value.raw == 0 ? 1u : 0u, IntType };
            } else {
                value = primary();
            }
            --m_evaluating.depth;
            return value;
        }

        IntegerValue primary()
        {
            const Token token = m_current;
            if (token.kind == TokenKind::Number) {
                advance();
                return LiteralValue(token);
            }
            if (token.is('(')) {
                advance();
                if (m_current.kind == TokenKind::Identifier
                    && (IsTypeWord(m_current.text) || m_current.text == "std"
                        || m_current.text == "const")) {
                    const Token typeStart = m_current;
                    const auto type = typeName();
                    if (!type)
                        ThrowAt<FormatError>(typeStart.at, "Not an integer type");
                    expect(")");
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
                if (!type || !m_current.is('('))
                    ThrowAt<FormatError>(token.at, "Unexpected " + QuoteText(token.text));
                advance();
                const IntegerValue value = expression();
                expect(")");
                return ConvertTo(value, *type);
            }
            if (token.text == "true" || token.text == "false") {
                advance();
                return { token.text == "true" ? 1u : 0u, IntType };
            }
            // A qualified name, Seg::A or ::A, stands for its last part.
            Token name = token;
            advance();
            while (m_current.kind == TokenKind::Punct && m_current.text == "::") {
                advance();
                if (m_current.kind != TokenKind::Identifier)
                    unexpected();
                name = m_current;
                name.at = token.at;
                advance();
            }
            return named(name);
        }

        IntegerValue named(const Token& token)
        {
            const Definition* definition = m_names.find(token.text);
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
            if (!definition->branch.empty()) {
                ThrowAt<FormatError>(token.at,
                    QuoteText(token.text) + " is defined (" + where + ") inside the "
                        + definition->branch + ", which the compiler may skip");
            }
            if (definition->tooLong) {
                ThrowAt<FormatError>(
                    token.at, "The definition of " + QuoteText(token.text) + " is too long");
            }
            if (definition->kind == Definition::Kind::FunctionMacro) {
                ThrowAt<FormatError>(token.at,
                    QuoteText(token.text) + " is a function-like macro (" + where
                        + "), which is not expanded here");
            }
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
            IntegerValue value { 0, definition->type.value_or(IntType) };
            if (definition->tokens) {
                VectorTokens body(*definition->tokens, token.at);
                MacroExpander in(body, m_names);
                Token current = in.next();
                ExpressionParser parser(in, current, m_names, m_evaluating);
                value = parser.expression();
                if (current.kind != TokenKind::End) {
                    ThrowAt<FormatError>(token.at,
                        "The value of " + QuoteText(token.text) + " (" + where
                            + ") is not an integer constant expression");
                }
            }
            if (definition->kind == Definition::Kind::EnumMember && definition->offset != 0)
                value = Apply({ TokenKind::Punct, token.at, 0, "+", {} }, value,
                    { definition->offset, Promoted(value.type) });
            if (definition->type)
                value = ConvertTo(value, *definition->type);
            m_evaluating.names.pop_back();
            --m_evaluating.depth;
            definition->value = value;
            return value;
        }

        MacroExpander& m_in;
        Token& m_current;
        const NameTable& m_names;
        Evaluating& m_evaluating;
    };

    bool IsDirective(const Token& token, std::string_view name)
    {
        return token.kind == TokenKind::Identifier && token.text == name;
    }

} // namespace

void NameTable::define(const std::string& name, Definition definition)
{
    m_names.insert_or_assign(name, std::move(definition));
}

void NameTable::undefine(const std::string& name)
{
    m_names.erase(name);
}

const Definition* NameTable::find(const std::string& name) const
{
    const auto found = m_names.find(name);
    return found == m_names.end() ? nullptr : &found->second;
}

Token MacroExpander::next()
{
    for (;;) {
        Token token;
        if (!m_frames.empty()) {
            Frame& frame = m_frames.back();
            if (frame.position == frame.tokens->size()) {
                m_frames.pop_back();
                continue;
            }
            token = (*frame.tokens)[frame.position++];
            token.at = m_use;
            if (++m_expanded > MaxExpandedTokens) {
                ThrowAt<FormatError>(m_use,
                    "The macros here expand to more than " + std::to_string(MaxExpandedTokens)
                        + " tokens");
            }
        } else {
            token = m_source.next();
            m_kept = m_text.size();
            AppendText(m_text, m_textEnd, token);
            m_last = token;
            m_use = token.at;
        }
        if (token.kind != TokenKind::Identifier)
            return token;
        const Definition* definition = m_names.find(token.text);
        if (!definition || definition->kind != Definition::Kind::Macro || definition->tooLong
            || !definition->branch.empty() || m_frames.size() >= MaxNesting
            || std::any_of(m_frames.begin(), m_frames.end(),
                [&](const Frame& frame) { return frame.name == token.text; }))
            return token;
        if (definition->tokens && !definition->tokens->empty())
            m_frames.push_back({ definition->tokens, 0, token.text });
    }
}

void MacroExpander::startText()
{
    m_expanded = 0;
    m_text.clear();
    AppendText(m_text, m_textEnd, m_last);
    m_kept = m_text.size();
}

IntegerValue ReadConstantExpression(MacroExpander& in, Token& current, const NameTable& names)
{
    Evaluating evaluating;
    ExpressionParser parser(in, current, names, evaluating);
    return parser.expression();
}

std::optional<Token> DeclarationScanner::walkStruct()
{
    for (Token token = read(); token.kind != TokenKind::End; token = read()) {
        if (token.is('{')) {
            const bool member = m_initDepth == 1 && m_walked[0].is('=')
                && m_walked[1].kind == TokenKind::Identifier && m_walked[2].is('.');
            if (member) {
                m_array = {};
                m_array.name = m_initVariable + "." + m_walked[1].text;
                m_array.variable = m_initVariable;
                m_array.at = token.at;
                m_array.dimensions = 1;
                m_array.branch = branch();
                m_walked = {};
                return token;
            }
            if (++m_initDepth > MaxBlockDepth)
                ThrowAt<FormatError>(token.at, "Blocks nest too deeply");
        } else if (token.is('}') && --m_initDepth == 0) {
            return std::nullopt;
        }
        m_walked = { token, m_walked[0], m_walked[1] };
    }
    m_initDepth = 0;
    return std::nullopt;
}

Token DeclarationScanner::next()
{
    if (m_initDepth > 0) {
        // The struct initializer after one of its member arrays.
        if (std::optional<Token> member = walkStruct())
            return *member;
    }
    for (;;) {
        Token token;
        if (m_pending) {
            token = std::move(*m_pending);
            m_pending.reset();
        } else {
            token = read();
        }
        if (token.kind == TokenKind::End)
            return token;
        if (++m_tokens > MaxDeclarationTokens) {
            ThrowAt<FormatError>(token.at,
                "A declaration of more than " + std::to_string(MaxDeclarationTokens)
                    + " tokens: this is not C source");
        }
        if (token.is('{')) {
            if (m_tokens == 1 && !m_opensDeclarations)
                ThrowAt<FormatError>(token.at, "Unexpected '{' outside a declaration");
            m_sawBrace = true;
            // T a[N] = { ... }, and C++'s T a[N]{ ... }.
            const bool array = (m_previous.is('=') || (m_previous.is(']') && m_parens == 0))
                && m_bracket && !m_name.empty();
            const bool opensDeclarations = m_opensDeclarations;
            // struct map m = { .table = { ... } }: its member arrays.
            const bool structInit = !array && m_previous.is('=') && !m_bracket && m_parens == 0
                && m_lastName.kind == TokenKind::Identifier;
            const std::string variable = structInit ? m_lastName.text : std::string();
            const bool isEnum = std::find(m_words.begin(), m_words.end(), "enum") != m_words.end()
                && !m_previous.is('=') && m_parens == 0;
            if (array) {
                m_array = {};
                m_array.name = m_name;
                m_array.qualifiedName = m_qualifiedName;
                m_array.at = token.at;
                m_array.typeWords = m_typeWords;
                m_array.type = m_types.typeOf(m_typeWords);
                m_array.elementType = m_array.type.integerType();
                m_array.pointer = m_pointer;
                m_array.structType = m_array.type.kind == cimport::CType::Kind::Tagged;
                m_array.dimensions = m_dimensions;
                m_array.innerSize = m_innerSize;
                m_array.lastDimension = m_dimensions >= 2 ? m_lastDimension : std::nullopt;
                m_array.branch = branch();
            } else {
                m_array = {};
            }
            if (isEnum && m_names) {
                readEnum();
                // The declaration goes on after the enum's '}': "} name;".
                m_previous = token;
                m_previous.text = "}";
                continue;
            }
            endDeclaration();
            m_tokens = 0;
            // The declarators after an array's initializer share its type.
            if (!array)
                m_typeWords.clear();
            m_opensDeclarations = false;
            m_previous = token;
            if (array)
                return token;
            if (structInit) {
                m_initVariable = variable;
                m_initDepth = 1;
                m_walked = {};
                if (std::optional<Token> member = walkStruct())
                    return *member;
                continue;
            }
            if (!opensDeclarations)
                skipBlock();
            continue;
        }
        if (token.isName("namespace")) {
            m_opensDeclarations = true;
        } else if (token.is('"')) {
            m_opensDeclarations = m_previous.isName("extern");
        } else if (token.is('(')) {
            ++m_parens;
        } else if (token.is(')')) {
            m_parens = std::max(m_parens - 1, 0);
        } else if (token.is(']')) {
            m_squares = std::max(m_squares - 1, 0);
            if (m_squares == 0 && m_parens == 0)
                m_lastDimension = m_dimensionTokens == 1 ? m_dimensionValue : std::nullopt;
        } else if (token.is('*') && m_parens == 0 && m_squares == 0) {
            m_pointer = true;
        } else if (token.is(':') && m_parens == 0) {
            m_afterColon = true;
        } else if (token.kind == TokenKind::Identifier && m_parens == 0 && m_squares == 0) {
            // Font::data: the name of an out-of-class definition.
            if (m_previous.text == "::" && !m_qualified.empty())
                m_qualified += "::" + token.text;
            else
                m_qualified = token.text;
            if (m_afterColon)
                m_underlying.push_back(token.text);
            else if (m_words.size() < 64)
                m_words.push_back(token.text);
            // Attributes after a declarator's name: SEG_A PROGMEM = 1.
            if (token.text != "PROGMEM" && !token.text.starts_with("__")
                && cimport::TypeWordOf(token.text) == cimport::TypeWord::None)
                m_lastName = token;
        } else if (token.is('[') && m_parens == 0) {
            // [[attribute]]: nothing of the declarator.
            Token after = read();
            if (after.is('[')) {
                skipAttribute();
                continue;
            }
            m_pending = std::move(after);
            if (m_squares == 0) {
                m_dimensionTokens = 0;
                m_dimensionValue.reset();
            }
            ++m_squares;
            ++m_dimensions;
            if (!m_bracket) {
                m_bracket = true;
                if (m_previous.kind == TokenKind::Identifier) {
                    m_name = m_previous.text;
                    m_qualifiedName = m_qualified != m_name ? m_qualified : std::string();
                    if (m_typeWords.empty() && !m_words.empty())
                        m_typeWords.assign(m_words.begin(), m_words.end() - 1);
                }
            }
        } else if (token.kind == TokenKind::Number && m_dimensions == 2 && m_previous.is('[')) {
            m_innerSize = token.value;
        }
        if (m_squares > 0 && !token.is('[')) {
            ++m_dimensionTokens;
            if (token.kind == TokenKind::Number)
                m_dimensionValue = token.value;
        }
        if (token.is('=') && !m_bracket && m_parens == 0
            && (m_previous.kind == TokenKind::Identifier || m_previous.is(')'))
            && m_lastName.kind == TokenKind::Identifier && m_names
            && (std::find(m_words.begin(), m_words.end(), "const") != m_words.end()
                || std::find(m_words.begin(), m_words.end(), "constexpr") != m_words.end())) {
            if (m_typeWords.empty())
                m_typeWords = wordsBeforeName(m_lastName.text);
            readConstant(m_lastName);
            m_previous = token;
            continue;
        }
        if (token.is(';') || token.is('}')) {
            if (token.is(';'))
                typedefEnds();
            endDeclaration();
            m_typeWords.clear();
            m_tokens = 0;
        } else if (token.is(',') && m_parens == 0) {
            typedefEnds();
            // The next declarator shares the type.
            if (m_typeWords.empty() && !m_words.empty())
                m_typeWords.assign(m_words.begin(), m_words.end() - 1);
            endDeclaration();
        }
        if (token.is(';') || token.is('=') || token.is('('))
            m_opensDeclarations = false;
        m_previous = token;
        return token;
    }
}

void DeclarationScanner::readConstant(const Token& name)
{
    auto tokens = std::make_shared<std::vector<Token>>();
    Definition definition = definitionAt(name.at);
    definition.kind = Definition::Kind::Constant;
    // Without an integer type (auto, a typedef), the value keeps the
    // expression's type.
    definition.type = m_types.typeOf(m_typeWords).integerType();
    int depth = 0;
    for (;;) {
        Token token = read();
        if (token.kind == TokenKind::End)
            break;
        if (token.is('(') || token.is('{') || token.is('['))
            ++depth;
        else if (token.is(')') || token.is('}') || token.is(']'))
            --depth;
        if (depth < 0 || (depth == 0 && (token.is(',') || token.is(';')))) {
            m_pending = std::move(token);
            break;
        }
        if (tokens->size() < MaxBodyTokens)
            tokens->push_back(std::move(token));
        else
            definition.tooLong = true;
    }
    definition.tokens = std::move(tokens);
    m_names->define(name.text, std::move(definition));
}

void DeclarationScanner::readEnum()
{
    const std::optional<IntegerType> underlying = m_types.typeOf(m_underlying).integerType();
    std::shared_ptr<const std::vector<Token>> last;
    std::uint64_t offset = 0;
    for (;;) {
        Token token = read();
        if (token.kind == TokenKind::End || token.is('}'))
            return;
        if (token.kind != TokenKind::Identifier)
            continue;
        const Token name = token;
        Definition definition = definitionAt(name.at);
        definition.kind = Definition::Kind::EnumMember;
        definition.type = underlying;
        token = read();
        if (token.is('=')) {
            auto tokens = std::make_shared<std::vector<Token>>();
            int depth = 0;
            for (token = read(); token.kind != TokenKind::End; token = read()) {
                if (token.is('(') || token.is('['))
                    ++depth;
                else if (token.is(')') || token.is(']'))
                    --depth;
                if (token.is('}') || (depth <= 0 && token.is(',')))
                    break;
                if (tokens->size() < MaxBodyTokens)
                    tokens->push_back(token);
                else
                    definition.tooLong = true;
            }
            last = std::move(tokens);
            offset = 0;
        }
        definition.tokens = last;
        definition.offset = offset++;
        m_names->define(name.text, std::move(definition));
        if (token.kind == TokenKind::End || token.is('}'))
            return;
    }
}

Definition DeclarationScanner::definitionAt(const Location& at) const
{
    Definition definition;
    definition.file = m_file;
    definition.at = at;
    definition.branch = branch();
    return definition;
}

void DeclarationScanner::skipBlock()
{
    std::size_t depth = 1;
    for (Token token = read(); token.kind != TokenKind::End; token = read()) {
        if (token.is('{')) {
            if (++depth > MaxBlockDepth)
                ThrowAt<FormatError>(token.at, "Blocks nest too deeply");
        } else if (token.is('}') && --depth == 0) {
            return;
        }
    }
}

std::string DeclarationScanner::branch() const
{
    for (auto c = m_conditionals.rbegin(); c != m_conditionals.rend(); ++c) {
        if (!c->guard)
            return QuoteText(c->text) + " branch at line " + std::to_string(c->line);
    }
    return {};
}

Token DeclarationScanner::read()
{
    Token token = m_lexer.next();
    while (token.kind == TokenKind::Directive) {
        directive(token);
        m_lexer.skipDirective();
        token = m_lexer.next();
    }
    m_guardName.clear();
    return token;
}

void DeclarationScanner::directive(const Token& hash)
{
    const Token name = m_lexer.nextInDirective();
    const std::string guard = std::exchange(m_guardName, {});
    // The directive as written, for the branch's name.
    const auto text = [&] {
        std::string written = "#" + name.text;
        Location end { name.at.line, name.at.column + name.text.size() };
        for (Token token = m_lexer.nextInDirective();
             token.kind != TokenKind::End && written.size() < QuoteSourceBytes;
             token = m_lexer.nextInDirective())
            AppendText(written, end, token);
        return written;
    };
    if (IsDirective(name, "if") || IsDirective(name, "ifdef")) {
        const std::string written = text();
        m_conditionals.push_back({ written, hash.at.line, false });
        // "#if !defined(NAME)" guards as "#ifndef NAME" does.
        for (const std::string_view form : { "#if !defined(", "#if !defined " }) {
            if (written.starts_with(form)) {
                std::string macro = written.substr(form.size());
                if (form.back() == '(' && macro.ends_with(')'))
                    macro.pop_back();
                if (!macro.empty() && std::all_of(macro.begin(), macro.end(), [](char c) {
                        return c == '_' || (c >= '0' && c <= '9')
                            || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
                    }))
                    m_guardName = macro;
            }
        }
    } else if (IsDirective(name, "ifndef")) {
        const Token macro = m_lexer.nextInDirective();
        std::string written = "#ifndef " + macro.text;
        m_conditionals.push_back({ written, hash.at.line, false });
        m_guardName = macro.text;
    } else if (IsDirective(name, "elif") || IsDirective(name, "else")
        || IsDirective(name, "elifdef") || IsDirective(name, "elifndef")) {
        if (!m_conditionals.empty())
            m_conditionals.back() = { text(), hash.at.line, false };
    } else if (IsDirective(name, "endif")) {
        if (!m_conditionals.empty())
            m_conditionals.pop_back();
    } else if (IsDirective(name, "define")) {
        const Token macro = m_lexer.nextInDirective();
        if (macro.kind == TokenKind::Identifier && macro.text == guard && !m_conditionals.empty())
            m_conditionals.back().guard = true;
        if (macro.kind == TokenKind::Identifier && m_names) {
            const Location after { macro.at.line, macro.at.column + macro.text.size() };
            Token first = m_lexer.nextInDirective();
            Definition definition = definitionAt(macro.at);
            if (first.is('(') && first.at.line == after.line && first.at.column == after.column) {
                definition.kind = Definition::Kind::FunctionMacro;
            } else {
                auto tokens = std::make_shared<std::vector<Token>>();
                for (; first.kind != TokenKind::End; first = m_lexer.nextInDirective()) {
                    if (tokens->size() < MaxBodyTokens)
                        tokens->push_back(first);
                    else
                        definition.tooLong = true;
                }
                definition.tokens = std::move(tokens);
            }
            m_names->define(macro.text, std::move(definition));
        }
    } else if (IsDirective(name, "undef")) {
        const Token macro = m_lexer.nextInDirective();
        if (macro.kind == TokenKind::Identifier && m_names)
            m_names->undefine(macro.text);
    }
}

void DeclarationScanner::skipAttribute()
{
    // After "[[": up to the "]]" that closes it.
    std::size_t depth = 2;
    while (depth > 0) {
        const Token token = read();
        if (token.kind == TokenKind::End)
            ThrowAt<FormatError>(token.at, "An attribute '[[' without its ']]'");
        if (token.is('['))
            ++depth;
        else if (token.is(']'))
            --depth;
    }
}

void DeclarationScanner::typedefEnds()
{
    if (m_bracket || m_parens != 0
        || std::find(m_words.begin(), m_words.end(), "typedef") == m_words.end())
        return;
    if (m_lastName.kind != TokenKind::Identifier)
        return;
    const std::vector<std::string> before
        = m_typeWords.empty() ? wordsBeforeName(m_lastName.text) : m_typeWords;
    m_types.addTypedef(m_lastName.text, m_types.typeOf(before));
}

std::vector<std::string> DeclarationScanner::wordsBeforeName(const std::string& name) const
{
    const auto found = std::find(m_words.rbegin(), m_words.rend(), name);
    return { m_words.begin(), found.base() - (found == m_words.rend() ? 0 : 1) };
}

void DeclarationScanner::endDeclaration()
{
    m_squares = 0;
    m_lastName = {};
    m_bracket = false;
    m_name.clear();
    m_qualified.clear();
    m_qualifiedName.clear();
    m_parens = 0;
    m_words.clear();
    m_pointer = false;
    m_dimensions = 0;
    m_innerSize.reset();
    m_lastDimension.reset();
    m_afterColon = false;
    m_underlying.clear();
}

} // namespace vexil
