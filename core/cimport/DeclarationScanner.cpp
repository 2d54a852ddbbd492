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
    // The tokens of a dimension that are evaluated for its size.
    constexpr std::size_t MaxDimensionTokens = 64;

} // namespace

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
                m_array.firstDimension = m_firstDimension;
            } else {
                m_array = {};
            }
            if (isEnum && m_names) {
                readEnum();
                // The declaration goes on after the enum's '}': "} name;".
                m_previous = token;
                m_previous.text = "}";
                m_previous.punct = cimport::Punct::RBrace;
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
            if (m_squares == 0 && m_parens == 0) {
                m_lastDimension = ConstantSize(m_dimension, m_names);
                if (m_dimensions == 1)
                    m_firstDimension = m_lastDimension;
            }
        } else if (token.is('*') && m_parens == 0 && m_squares == 0) {
            m_pointer = true;
        } else if (token.is(':') && m_parens == 0) {
            m_afterColon = true;
        } else if (token.kind == TokenKind::Identifier && m_parens == 0 && m_squares == 0) {
            // Font::data: the name of an out-of-class definition.
            if (m_previous.is(cimport::Punct::ColonColon) && !m_qualified.empty())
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
            if (m_squares == 0)
                m_dimension.clear();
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
        if (m_squares > 0 && !token.is('[') && m_dimension.size() <= MaxDimensionTokens)
            m_dimension.push_back(token);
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
    definition.file = at.file ? *at.file : m_file;
    definition.at = at;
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

Token DeclarationScanner::read()
{
    // The preprocessor has read the directives; a lexer's are passed over.
    Token token = m_lexer.next();
    while (token.kind == TokenKind::Directive) {
        m_lexer.skipDirective();
        token = m_lexer.next();
    }
    return token;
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
    m_firstDimension.reset();
    m_afterColon = false;
    m_underlying.clear();
}

} // namespace vexil
