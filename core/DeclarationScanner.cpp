/*
 * Thins the lexer's tokens to those at file level. next() collects facts about the current
 * declaration until a '{' shows whether it opens an array initializer, a block of further
 * declarations or code to skip. After it returns a '{', the caller has to consume the initializer
 * first: otherwise its values would come back as declaration tokens.
 */
#include "DeclarationScanner.h"

#include <algorithm>
#include <utility>

namespace vexil {

Token DeclarationScanner::next()
{
    for (Token token = read(); token.kind != TokenKind::End; token = read()) {
        if (token.is('{')) {
            m_sawBrace = true;
            // For "int a[2][3] = {" the name is a, because only the first '[' records one; "int x
            // = {" has no '[' and is skipped.
            const bool array = m_previous.is('=') && m_bracket && !m_name.empty();
            const bool opensDeclarations = m_opensDeclarations;
            // The name is moved out before endDeclaration() clears it.
            m_arrayName = array ? std::move(m_name) : std::string {};
            endDeclaration();
            m_opensDeclarations = false;
            m_previous = token;
            if (array)
                return token;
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
        } else if (token.is('[') && !m_bracket) {
            m_bracket = true;
            if (m_previous.kind == TokenKind::Identifier)
                m_name = m_previous.text;
        }
        if (token.is(';') || token.is('}') || (token.is(',') && m_parens == 0))
            endDeclaration();
        // Keeps "using namespace x;" from opening a later block.
        if (token.is(';') || token.is('=') || token.is('('))
            m_opensDeclarations = false;
        m_previous = token;
        return token;
    }
    return {};
}

void DeclarationScanner::skipBlock()
{
    // Starts at 1 for the '{' already read; if the file ends first, the loop just stops.
    std::size_t depth = 1;
    for (Token token = read(); token.kind != TokenKind::End; token = read()) {
        if (token.is('{'))
            ++depth;
        else if (token.is('}') && --depth == 0)
            return;
    }
}

Token DeclarationScanner::read()
{
    Token token = m_lexer.next();
    while (token.kind == TokenKind::Directive) {
        m_lexer.skipDirective();
        token = m_lexer.next();
    }
    return token;
}

void DeclarationScanner::endDeclaration()
{
    m_bracket = false;
    m_name.clear();
    m_parens = 0;
}

} // namespace vexil
