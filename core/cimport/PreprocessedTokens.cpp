/*
 * Turns the preprocessor's tokens into the Token form that the parsers read, one for each call of
 * next(). They come from a Preprocessor if one is set, otherwise from the functions given to the
 * constructor. Each token gets its place with file names, and its kind, text and value in the
 * readers' terms. m_at is left at the end of the token last given, and nextInDirective() reports
 * its end there.
 */
#include "cimport/PreprocessedTokens.h"

#include <algorithm>
#include <array>

namespace vexil {

std::string_view PunctText(cimport::Punct punct)
{
    // Indexed by the enumerator's number, so the order must match cimport::Punct: a new enumerator
    // needs its text at the same position.
    static constexpr std::array<std::string_view, 52> Texts { "", "[", "]", "(", ")", "{", "}", ".",
        "->", "++", "--", "&", "*", "+", "-", "~", "!", "/", "%", "<<", ">>", "<", ">",
        "<=", ">=", "==", "!=", "^", "|", "&&", "||", "?", ":", "::", ";", "...", "=",
        "*=", "/=", "%=", "+=", "-=", "<<=", ">>=", "&=", "^=", "|=", ",", "#", "##" };
    const auto index = static_cast<std::size_t>(punct);
    return index < Texts.size() ? Texts[index] : std::string_view {};
}

cimport::Punct PunctOf(std::string_view text)
{
    static constexpr std::size_t Count = static_cast<std::size_t>(cimport::Punct::HashHash) + 1;
    // Starts at 1 because the first text is empty. HashHash is taken as the last enumerator; one
    // added after it would not be found.
    for (std::size_t p = 1; p < Count; ++p) {
        const auto punct = static_cast<cimport::Punct>(p);
        if (PunctText(punct) == text)
            return punct;
    }
    return cimport::Punct::None;
}

PreprocessedTokens::PreprocessedTokens(
    std::function<cimport::Token()> next, std::function<const std::vector<std::string>&()> files)
    : m_next(std::move(next))
    , m_files(std::move(files))
{
}

Location PreprocessedTokens::locationOf(const cimport::SourceLocation& at)
{
    Location location { at.line == 0 ? 1 : at.line, at.column == 0 ? 1 : at.column, nullptr };
    if (at.file != 0) {
        // The file table only grows: ask for it only for a file not yet seen.
        if (at.file >= m_names.size()) {
            const std::vector<std::string>& files
                = m_preprocessor ? m_preprocessor->files() : m_files();
            // Copied in the table's order, so that an index means the same file in both lists.
            while (m_names.size() < files.size())
                m_names.push_back(files[m_names.size()]);
        }
        if (at.file < m_names.size())
            location.file = &m_names[at.file];
    }
    return location;
}

Location PreprocessedTokens::placeOf(
    const cimport::SourceLocation& where, const cimport::SourceLocation& spelled)
{
    Location at = locationOf(where);
    if (!(spelled == where) && spelled.file != 0) {
        const Location defined = locationOf(spelled);
        at.definedFile = defined.file;
        at.definedLine = defined.line;
        at.definedColumn = defined.column;
    }
    return at;
}

Token PreprocessedTokens::next()
{
    using cimport::TokenKind;
    // m_last is filled anew on each call, which is why its text can be moved out below.
    if (m_preprocessor)
        m_preprocessor->next(m_last);
    else
        m_last = m_next();
    Token token;
    token.at = placeOf(m_last);
    // Taken before the text is moved away. A string goes on as a single quote mark, yet m_at must
    // pass its full length.
    const std::size_t written = m_last.text.size();
    // The text once: a punctuator's from its kind, not moved and replaced.
    // The readers keep the text; the token kept here needs its place alone.
    if (m_last.kind != TokenKind::Punctuator && m_last.kind != TokenKind::String
        && m_last.kind != TokenKind::HeaderName)
        token.text = std::move(m_last.text);
    switch (m_last.kind) {
    case TokenKind::End:
        token.kind = vexil::TokenKind::End;
        token.text.clear();
        break;
    case TokenKind::Identifier:
        token.kind = vexil::TokenKind::Identifier;
        break;
    case TokenKind::Number:
    case TokenKind::CharConstant:
        token.kind = vexil::TokenKind::Number;
        // 0x1FFFFFFFF arrives as 0x100000000, which is enough for LiteralValue() to refuse it.
        token.value = std::min(m_last.value, TooLargeValue);
        break;
    case TokenKind::BadNumber:
        token.kind = vexil::TokenKind::BadNumber;
        token.problem = m_last.problem;
        break;
    case TokenKind::String:
    case TokenKind::HeaderName:
        // The readers take a string as one '"', as their lexer gives it.
        token.kind = vexil::TokenKind::Punct;
        token.text.assign(1, '"');
        break;
    case TokenKind::Punctuator:
        token.kind = vexil::TokenKind::Punct;
        token.text.assign(PunctText(m_last.punct));
        token.punct = m_last.punct;
        break;
    case TokenKind::Other:
        token.kind = vexil::TokenKind::Punct;
        // Keeps the text moved above, so that a message can quote it.
        break;
    }
    m_at = token.at;
    // The end has no width, so m_at stays at its start.
    if (token.kind != vexil::TokenKind::End)
        m_at.column += written;
    return token;
}

Token PreprocessedTokens::nextInDirective()
{
    Token end;
    // Reads nothing from the source: the caller gets an end at once, just after the last token.
    end.at = m_at;
    return end;
}

} // namespace vexil
