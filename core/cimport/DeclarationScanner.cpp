/*
 * Turns a stream of C tokens into the tokens of the file's level, stopping at each '{' that opens
 * an array initializer. The main loop gathers the words, brackets and dimensions of the current
 * declaration in members, and a '{' decides from them whether to return an array, walk a struct's
 * initializer, read an enum's members, enter a namespace or skip the block. Constants, enum
 * members and typedefs are recorded on the way, so that later dimensions and types can use them.
 * After an array's '{' the caller must consume the initializer through its '}' before asking for
 * the next token.
 */
#include "cimport/DeclarationScanner.h"

#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vexil {

namespace {

    using cimport::Punct;
    using Kind = cimport::TokenKind;

    // A declaration at the file's level longer than any a header holds: an
    // endless stream of words ends here.
    constexpr std::size_t MaxDeclarationTokens = 100'000;
    // Blocks nested deeper than code nests them.
    constexpr std::size_t MaxBlockDepth = 1024;
    // The tokens kept of a macro's body or a constant's initializer.
    constexpr std::size_t MaxBodyTokens = 512;
    // The tokens of a dimension that are evaluated for its size.
    constexpr std::size_t MaxDimensionTokens = 64;

    bool Contains(const std::vector<std::string>& words, std::string_view word)
    {
        return std::find(words.begin(), words.end(), word) != words.end();
    }

    bool IsNumber(const cimport::Token& token)
    {
        return token.kind == Kind::Number || token.kind == Kind::CharConstant;
    }

} // namespace

void DeclarationScanner::read(cimport::Token& token)
{
    // One slot holds a token put back. The helpers read through here too, so a put-back token
    // keeps its place in the stream; swapping hands over its text without a copy.
    if (m_hasPending) {
        swap(token, m_pending);
        m_hasPending = false;
        return;
    }
    m_tokens.next(token);
}

bool DeclarationScanner::walkStruct()
{
    cimport::Token& token = m_token;
    for (read(token); token.kind != Kind::End; read(token)) {
        if (token.is(Punct::LBrace)) {
            // m_walked holds the last three tokens, newest first, so ".table =" before this '{'
            // stands there as '=', table, '.'. Depth 1 limits the match to direct members of the
            // struct.
            const bool member = m_initDepth == 1 && m_walked[0].is(Punct::Assign)
                && m_walked[1].kind == Kind::Identifier && m_walked[2].is(Punct::Dot);
            if (member) {
                m_array = {};
                m_array.name = m_initVariable + "." + m_walked[1].text;
                m_array.variable = m_initVariable;
                m_array.at = placeOf(token);
                m_array.dimensions = 1;
                // m_initDepth is not raised for this '{': the caller consumes the member's block
                // with its '}', so the walk resumes at depth 1.
                m_walked = {};
                return true;
            }
            if (++m_initDepth > MaxBlockDepth)
                ThrowAt<FormatError>(placeOf(token), "Blocks nest too deeply");
        } else if (token.is(Punct::RBrace) && --m_initDepth == 0) {
            return false;
        }
        // Shifts the window by one: the two swaps move the newer tokens back and bring the oldest
        // to the front, where it is overwritten.
        swap(m_walked[2], m_walked[1]);
        swap(m_walked[1], m_walked[0]);
        m_walked[0] = token;
    }
    // At the end of the file the walk is over, so the next call must not resume it.
    m_initDepth = 0;
    return false;
}

const cimport::Token& DeclarationScanner::next()
{
    // When the struct's '}' comes instead of another member array, control falls through to the
    // main loop, which reads the rest of the declaration, such as its ';'.
    if (m_initDepth > 0) {
        // The struct initializer after one of its member arrays.
        if (walkStruct())
            return m_token;
    }
    cimport::Token& token = m_token;
    for (;;) {
        read(token);
        if (token.kind == Kind::End)
            return token;
        // Counts the tokens read by this loop, not those the helpers consume. A ',' does not reset
        // the count, so a long list of declarators adds up.
        if (++m_tokenCount > MaxDeclarationTokens) {
            ThrowAt<FormatError>(placeOf(token),
                "A declaration of more than " + std::to_string(MaxDeclarationTokens)
                    + " tokens: this is not C source");
        }
        if (token.is(Punct::LBrace)) {
            if (m_tokenCount == 1 && !m_opensDeclarations)
                ThrowAt<FormatError>(placeOf(token), "Unexpected '{' outside a declaration");
            m_sawBrace = true;
            // T a[N] = { ... }, and C++'s T a[N]{ ... }.
            const bool array = (m_previous.is(Punct::Assign)
                                   || (m_previous.is(Punct::RBracket) && m_parens == 0))
                && m_bracket && !m_name.empty();
            const bool opensDeclarations = m_opensDeclarations;
            // struct map m = { .table = { ... } }: its member arrays.
            const bool structInit = !array && m_previous.is(Punct::Assign) && !m_bracket
                && m_parens == 0 && m_lastName.kind == Kind::Identifier;
            // After '=' the brace opens an initializer, as in "enum E e = { ... }", and not a list
            // of members.
            const bool isEnum
                = Contains(m_words, "enum") && !m_previous.is(Punct::Assign) && m_parens == 0;
            // The array is copied out here because endDeclaration() below clears the members it is
            // built from; array() then stays valid while the caller reads the initializer.
            m_array = {};
            if (array) {
                m_array.name = m_name;
                m_array.qualifiedName = m_qualifiedName;
                m_array.at = placeOf(token);
                m_array.typeWords = m_typeWords;
                m_array.type = m_types.typeOf(m_typeWords);
                m_array.elementType = m_array.type.integerType();
                m_array.pointer = m_pointer;
                m_array.structType = m_array.type.kind == cimport::CType::Kind::Tagged;
                m_array.dimensions = m_dimensions;
                m_array.innerSize = m_innerSize;
                // A single dimension is no last one: f[96] leaves this empty, f[2][8] gives 8.
                m_array.lastDimension = m_dimensions >= 2 ? m_lastDimension : std::nullopt;
                m_array.firstDimension = m_firstDimension;
            }
            if (isEnum && m_names) {
                readEnum();
                // The declaration goes on after the enum's '}': "} name;".
                m_previous = token;
                m_previous.punct = Punct::RBrace;
                continue;
            }
            // The name must be saved before endDeclaration() clears m_lastName.
            if (structInit)
                m_initVariable = m_lastName.text;
            endDeclaration();
            m_tokenCount = 0;
            // The declarators after an array's initializer share its type.
            if (!array)
                m_typeWords.clear();
            m_opensDeclarations = false;
            m_previous = token;
            if (array)
                return token;
            if (structInit) {
                m_initDepth = 1;
                m_walked = {};
                if (walkStruct())
                    return m_token;
                continue;
            }
            // The '{' of a namespace or extern "C" block is merely entered: its contents pass
            // through this loop, and its '}' arrives below as the end of a declaration.
            if (!opensDeclarations)
                skipBlock();
            continue;
        }
        if (token.isIdentifier("namespace")) {
            m_opensDeclarations = true;
        } else if (token.kind == Kind::String) {
            m_opensDeclarations = m_previous.isIdentifier("extern");
        } else if (token.is(Punct::LParen)) {
            ++m_parens;
        } else if (token.is(Punct::RParen)) {
            // endDeclaration() can set the count to zero while parentheses are open, so a later
            // ')' must not take it below zero.
            m_parens = std::max(m_parens - 1, 0);
        } else if (token.is(Punct::RBracket)) {
            m_squares = std::max(m_squares - 1, 0);
            // Evaluated only when the outermost ']' closes. For a[2][8] the first gives 2 to both
            // sizes; the second changes only the last, to 8.
            if (m_squares == 0 && m_parens == 0) {
                m_lastDimension = ConstantSize(m_dimension, m_names);
                if (m_dimensions == 1)
                    m_firstDimension = m_lastDimension;
            }
        } else if (token.is(Punct::Star) && m_parens == 0 && m_squares == 0) {
            m_pointer = true;
        } else if (token.is(Punct::Colon) && m_parens == 0) {
            m_afterColon = true;
        } else if (token.kind == Kind::Identifier && m_parens == 0 && m_squares == 0) {
            // Font::data: the name of an out-of-class definition.
            if (m_previous.is(Punct::ColonColon) && !m_qualified.empty())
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
        } else if (token.is(Punct::LBracket) && m_parens == 0) {
            // [[attribute]]: nothing of the declarator.
            read(m_scratch);
            if (m_scratch.is(Punct::LBracket)) {
                skipAttribute();
                continue;
            }
            swap(m_pending, m_scratch);
            m_hasPending = true;
            if (m_squares == 0)
                m_dimension.clear();
            ++m_squares;
            ++m_dimensions;
            if (!m_bracket) {
                m_bracket = true;
                if (m_previous.kind == Kind::Identifier) {
                    m_name = m_previous.text;
                    m_qualifiedName = m_qualified != m_name ? m_qualified : std::string();
                    // The last word is the name and is left off. Type words already set by an
                    // earlier declarator stay: in "int a[] = {1}, b[] = {2};" m_words holds only b
                    // at the second '['.
                    if (m_typeWords.empty() && !m_words.empty())
                        m_typeWords.assign(m_words.begin(), m_words.end() - 1);
                }
            }
        } else if (IsNumber(token) && m_dimensions == 2 && m_previous.is(Punct::LBracket)) {
            m_innerSize = std::min(token.value, TooLargeValue);
        }
        if (m_squares > 0 && !token.is(Punct::LBracket) && m_dimension.size() <= MaxDimensionTokens)
            m_dimension.push_back(token);
        // A constant's '=' is not returned to the caller. readConstant() puts back the ',' or ';'
        // that ends the initializer, so the loop meets it next and closes the declaration as
        // usual.
        if (token.is(Punct::Assign) && !m_bracket && m_parens == 0
            && (m_previous.kind == Kind::Identifier || m_previous.is(Punct::RParen))
            && m_lastName.kind == Kind::Identifier && m_names
            && (Contains(m_words, "const") || Contains(m_words, "constexpr"))) {
            if (m_typeWords.empty())
                m_typeWords = wordsBeforeName(m_lastName.text);
            readConstant(m_lastName);
            m_previous = token;
            continue;
        }
        const bool semicolon = token.is(Punct::Semicolon);
        if (semicolon || token.is(Punct::RBrace)) {
            if (semicolon)
                typedefEnds();
            endDeclaration();
            m_typeWords.clear();
            m_tokenCount = 0;
        } else if (token.is(Punct::Comma) && m_parens == 0) {
            // The typedef and the type words must be taken before endDeclaration() clears m_words.
            // In "int a, b[3] = { ... }" the words int and a leave int as the type of b.
            typedefEnds();
            // The next declarator shares the type.
            if (m_typeWords.empty() && !m_words.empty())
                m_typeWords.assign(m_words.begin(), m_words.end() - 1);
            endDeclaration();
        }
        // Drops the mark where no block of declarations can follow: "using namespace std;",
        // "namespace a = b;" and extern "C" void f() { ... }. Left set, it would have the next
        // body of code read as declarations.
        if (semicolon || token.is(Punct::Assign) || token.is(Punct::LParen))
            m_opensDeclarations = false;
        m_previous = token;
        return token;
    }
}

// Collects the initializer without evaluating it. Commas inside brackets belong to the expression,
// as in (1, 2), and a closing bracket that was never opened here ends it too. Past MaxBodyTokens
// the rest is still read to find the end, but only marked as too long.
void DeclarationScanner::readConstant(const cimport::Token& name)
{
    auto tokens = std::make_shared<std::vector<cimport::Token>>();
    Definition definition = definitionAt(name);
    definition.kind = Definition::Kind::Constant;
    // Without an integer type (auto, a typedef), the value keeps the
    // expression's type.
    definition.type = m_types.typeOf(m_typeWords).integerType();
    int depth = 0;
    cimport::Token& token = m_scratch;
    for (;;) {
        read(token);
        if (token.kind == Kind::End)
            break;
        if (token.is(Punct::LParen) || token.is(Punct::LBrace) || token.is(Punct::LBracket))
            ++depth;
        else if (token.is(Punct::RParen) || token.is(Punct::RBrace) || token.is(Punct::RBracket))
            --depth;
        if (depth < 0 || (depth == 0 && (token.is(Punct::Comma) || token.is(Punct::Semicolon)))) {
            swap(m_pending, token);
            m_hasPending = true;
            break;
        }
        if (tokens->size() < MaxBodyTokens)
            tokens->push_back(token);
        else
            definition.tooLong = true;
    }
    definition.tokens = std::move(tokens);
    m_names->define(name.text, std::move(definition));
}

// Members without a value of their own share the tokens of the last explicit one and count up from
// it. In "{ A, B = 5, C }" A has no tokens and offset 0, B has the tokens of 5 and offset 0, and C
// has the same tokens and offset 1.
void DeclarationScanner::readEnum()
{
    const std::optional<IntegerType> underlying = m_types.typeOf(m_underlying).integerType();
    std::shared_ptr<const std::vector<cimport::Token>> last;
    std::uint64_t offset = 0;
    cimport::Token& token = m_scratch;
    cimport::Token name;
    for (;;) {
        read(token);
        if (token.kind == Kind::End || token.is(Punct::RBrace))
            return;
        if (token.kind != Kind::Identifier)
            continue;
        // The name is swapped out because the next read overwrites m_scratch.
        swap(name, token);
        Definition definition = definitionAt(name);
        definition.kind = Definition::Kind::EnumMember;
        definition.type = underlying;
        read(token);
        if (token.is(Punct::Assign)) {
            auto tokens = std::make_shared<std::vector<cimport::Token>>();
            int depth = 0;
            for (read(token); token.kind != Kind::End; read(token)) {
                if (token.is(Punct::LParen) || token.is(Punct::LBracket))
                    ++depth;
                else if (token.is(Punct::RParen) || token.is(Punct::RBracket))
                    --depth;
                // A '}' ends the value at any depth, while a ',' does so only outside brackets.
                // The token stays in m_scratch for the test after the member is defined.
                if (token.is(Punct::RBrace) || (depth <= 0 && token.is(Punct::Comma)))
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
        if (token.kind == Kind::End || token.is(Punct::RBrace))
            return;
    }
}

Definition DeclarationScanner::definitionAt(const cimport::Token& name)
{
    Definition definition;
    definition.at = placeOf(name);
    // Without a file in the place, the definition's file name stays empty.
    if (definition.at.file)
        definition.file = *definition.at.file;
    return definition;
}

void DeclarationScanner::skipBlock()
{
    // The block's own '{' has been read already, so the count starts at one. Reading into
    // m_scratch leaves the token that next() returned intact; the end of the file ends the block
    // without an error.
    std::size_t depth = 1;
    cimport::Token& token = m_scratch;
    for (read(token); token.kind != Kind::End; read(token)) {
        if (token.is(Punct::LBrace)) {
            if (++depth > MaxBlockDepth)
                ThrowAt<FormatError>(placeOf(token), "Blocks nest too deeply");
        } else if (token.is(Punct::RBrace) && --depth == 0) {
            return;
        }
    }
}

void DeclarationScanner::skipAttribute()
{
    // After "[[": up to the "]]" that closes it.
    std::size_t depth = 2;
    cimport::Token& token = m_scratch;
    while (depth > 0) {
        read(token);
        if (token.kind == Kind::End)
            ThrowAt<FormatError>(placeOf(token), "An attribute '[[' without its ']]'");
        if (token.is(Punct::LBracket))
            ++depth;
        else if (token.is(Punct::RBracket))
            --depth;
    }
}

// Must run before endDeclaration(), which clears the words and the name it needs. "typedef
// unsigned char byte;" records byte with the type of the words before it; typedefs with a '[' are
// passed over.
void DeclarationScanner::typedefEnds()
{
    if (m_bracket || m_parens != 0 || !Contains(m_words, "typedef"))
        return;
    if (m_lastName.kind != Kind::Identifier)
        return;
    const std::vector<std::string> before
        = m_typeWords.empty() ? wordsBeforeName(m_lastName.text) : m_typeWords;
    m_types.addTypedef(m_lastName.text, m_types.typeOf(before));
}

std::vector<std::string> DeclarationScanner::wordsBeforeName(const std::string& name) const
{
    // Searching from the back finds the declarator when its name also occurs earlier: "typedef
    // struct map map" keeps typedef, struct, map. base() points one past the match, hence the step
    // back; for a name not found it is already begin(), and the result is empty.
    const auto found = std::find(m_words.rbegin(), m_words.rend(), name);
    return { m_words.begin(), found.base() - (found == m_words.rend() ? 0 : 1) };
}

// Leaves m_typeWords, m_tokenCount and m_opensDeclarations to its callers, since they do not all
// end with the declarator: after a ',' the type words must survive for the next one.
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
