// The names of a table's file and the tokens of its object-like macros.

#include "cimport/DeclarationScanner.h"

#include "Errors.h"
#include "Utilities.h"

#include <algorithm>

namespace vexil {

namespace {

    // Macros within macros, names within names.
    constexpr std::size_t MaxNesting = 256;
    // The tokens that the macros of one value expand to.
    constexpr std::size_t MaxExpandedTokens = 100'000;

} // namespace

void NameTable::define(const std::string& name, Definition definition)
{
    m_macros = m_macros || definition.kind == Definition::Kind::Macro;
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
        if (m_replayAt < m_replay.size()) {
            // Read and expanded before.
            Token token = std::move(m_replay[m_replayAt++]);
            m_kept = m_text.size();
            AppendText(m_text, m_textEnd, token);
            m_last = token;
            m_use = token.at;
            return token;
        }
        if (!m_frames.empty()) {
            Frame& frame = m_frames.back();
            if (frame.position == frame.tokens->size()) {
                m_frames.pop_back();
                continue;
            }
            Token token = (*frame.tokens)[frame.position++];
            token.at = m_use;
            if (++m_expanded > MaxExpandedTokens) {
                ThrowAt<FormatError>(m_use,
                    "The macros here expand to more than " + std::to_string(MaxExpandedTokens)
                        + " tokens");
            }
            if (!expands(token))
                return token;
            continue;
        }
        // Made in place: a token's move copies its short texts.
        Token token = m_source.next();
        m_kept = m_text.size();
        AppendText(m_text, m_textEnd, token);
        // What the messages and startText() take of it: no copy of the rest.
        m_last.kind = token.kind;
        m_last.at = token.at;
        m_last.value = token.value;
        m_last.text = token.text;
        m_use = token.at;
        if (!expands(token))
            return token;
    }
}

// A macro of the names to expand at token, whose frame is pushed; false
// when the token stays as it is.
bool MacroExpander::expands(const Token& token)
{
    if (token.kind != TokenKind::Identifier || !m_names.hasMacros())
        return false;
    const Definition* definition = m_names.find(token.text);
    if (!definition || definition->kind != Definition::Kind::Macro || definition->tooLong
        || m_frames.size() >= MaxNesting
        || std::any_of(m_frames.begin(), m_frames.end(),
            [&](const Frame& frame) { return frame.name == token.text; }))
        return false;
    if (definition->tokens && !definition->tokens->empty())
        m_frames.push_back({ definition->tokens, 0, token.text });
    return true;
}

void MacroExpander::startText()
{
    m_expanded = 0;
    m_text.clear();
    AppendText(m_text, m_textEnd, m_last);
    m_kept = m_text.size();
}

void MacroExpander::putBack(
    std::vector<Token> tokens, const Token& current, std::string text, const Location& end)
{
    m_replay = std::move(tokens);
    m_replayAt = 0;
    m_text = std::move(text);
    m_textEnd = end;
    m_kept = m_text.size();
    AppendText(m_text, m_textEnd, current);
    m_last = current;
    m_use = current.at;
}

void AppendText(std::string& text, Location& end, const Token& token)
{
    if (text.size() >= QuoteSourceBytes)
        return;
    if (!text.empty() && (token.at.line != end.line || token.at.column != end.column))
        text += ' ';
    text += token.text;
    end = { token.at.line, token.at.column + token.text.size() };
}

} // namespace vexil
