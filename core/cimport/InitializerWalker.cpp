#include "cimport/InitializerWalker.h"

#include "Errors.h"
#include "TextForms.h"
#include "Utilities.h"

#include <cstring>
#include <optional>
#include <utility>

namespace vexil {

namespace {

    using cimport::Punct;
    using Kind = cimport::TokenKind;

    bool IsConstant(const cimport::Token& token)
    {
        return token.kind == Kind::Number || token.kind == Kind::CharConstant;
    }

    bool StartsAValue(const cimport::Token& token)
    {
        switch (token.kind) {
        case Kind::Number:
        case Kind::CharConstant:
        case Kind::BadNumber:
        case Kind::Identifier:
            return true;
        case Kind::Punctuator:
            return token.punct == Punct::LParen || token.punct == Punct::Minus
                || token.punct == Punct::Plus || token.punct == Punct::Tilde
                || token.punct == Punct::Bang;
        default:
            return false;
        }
    }

    // Where a value's tokens end: outside parentheses, a token that no
    // expression goes on with.
    bool EndsAValue(const cimport::Token& token, int& parens)
    {
        if (token.kind == Kind::End)
            return true;
        if (token.kind != Kind::Punctuator)
            return false;
        switch (token.punct) {
        case Punct::LParen:
            ++parens;
            return false;
        case Punct::RParen:
            return parens-- == 0;
        case Punct::Comma:
        case Punct::RBrace:
        case Punct::RBracket:
        case Punct::LBrace:
        case Punct::Semicolon:
        case Punct::Assign:
            return parens == 0;
        default:
            return false;
        }
    }

} // namespace

InitializerWalker::InitializerWalker(
    cimport::Preprocessor& tokens, ReadPlaces& places, ArrayShapeReader& shapes)
    : m_tokens(tokens)
    , m_places(places)
    , m_shapes(shapes)
{
}

std::string InitializerWalker::TextOf(const cimport::Token& token)
{
    switch (token.kind) {
    case Kind::End:
        return {};
    case Kind::Punctuator:
        return std::string(PunctText(token.punct));
    case Kind::String:
    case Kind::HeaderName:
        return "\"";
    default:
        return token.text;
    }
}

void InitializerWalker::readEnd(cimport::Token& token)
{
    if (m_done) {
        // Where the initializer ended.
        token.kind = Kind::End;
        token.punct = Punct::None;
        token.text.clear();
        token.at = m_endAt.first;
        token.spelled = m_endAt.second;
        return;
    }
    // The place kept for the tokens after the end is the end's: the '}' or
    // the file's End.
    m_done = true;
    m_fileEnded = token.kind == Kind::End;
    if (m_fileEnded)
        m_shapes.unterminated();
    m_endAt = { token.at, token.spelled };
}

bool InitializerWalker::step()
{
    if (m_done)
        return false;
    readInto(*m_token);
    return !m_done;
}

void InitializerWalker::advanceFromAhead()
{
    swap(*m_token, m_ahead[m_aheadAt++]);
    if (m_aheadAt == m_ahead.size()) {
        m_ahead.clear();
        m_aheadAt = 0;
    }
}

void InitializerWalker::readValues(const NameTable& names, TableReader& table,
    const std::string& arrayName, const Location& open, std::size_t rowValues,
    std::string_view undefinedNameHint)
{
    TableNames evaluator(names, &m_places, undefinedNameHint);
    m_names = &evaluator;
    m_table = &table;
    m_arrayName = &arrayName;
    m_rowValues = rowValues;
    advance();
    bool separated = true;
    for (;;) {
        if (m_token->kind == Kind::End)
            ThrowAt<FormatError>(open, "Array " + QuoteText(arrayName) + " has no closing '}'");
        if (m_token->is(Punct::RBrace)) {
            if (m_rowCount != 0) {
                ThrowAt<FormatError>(place(),
                    std::to_string(m_rowValuesRead) + " numbers do not divide into entries of "
                        + std::to_string(m_rowValues));
            }
            table.finish(place());
            return;
        }
        if (m_token->is(Punct::Comma)) {
            if (separated)
                ThrowAt<FormatError>(place(), "A number is missing before ','");
            separated = true;
            advance();
            continue;
        }
        if (!separated)
            missingComma();
        if (m_rowValues <= 1 && IsConstant(*m_token) && m_aheadAt == m_ahead.size()) {
            separated = flatNumbers();
            continue;
        }
        item();
        separated = false;
    }
}

// Numbers one after the other, as most tables hold them, each with the ','
// after it: read straight into the two buffers and handed to the table
// without the item's questions. At anything else the reading goes back to
// the loop above, or to item() for a number that begins an expression.
bool InitializerWalker::flatNumbers()
{
    for (;;) {
        if (m_token->kind == Kind::Number && m_token->value >= TooLargeValue) {
            ThrowTooLarge(place(), m_token->text);
        }
        readInto(*m_spare);
        if (!m_spare->is(Punct::Comma) && !m_spare->is(Punct::RBrace)) {
            m_lookedPast = true;
            item();
            return false;
        }
        m_current.value = cimport::ConstantValue(*m_token, m_tokens.files());
        m_current.at = place();
        m_current.text.assign(m_token->text);
        m_table->add(m_current);
        std::swap(m_token, m_spare);
        if (!m_token->is(Punct::Comma))
            return false;
        advance();
        if (!IsConstant(*m_token))
            return true;
    }
}

void InitializerWalker::unexpected()
{
    if (m_token->kind == Kind::End)
        ThrowAt<FormatError>(place(), "Array " + QuoteText(*m_arrayName) + " ends early");
    ThrowAt<FormatError>(place(),
        "Unexpected " + QuoteText(TextOf(*m_token)) + " in array " + QuoteText(*m_arrayName));
}

void InitializerWalker::missingComma()
{
    if (m_token->kind == Kind::BadNumber)
        ThrowAt<ConversionError>(place(), m_token->problem);
    if (StartsAValue(*m_token) && !m_token->is(Punct::LParen))
        ThrowAt<FormatError>(place(), "A ',' is missing before " + QuoteText(TextOf(*m_token)));
    unexpected();
}

const TableValue& InitializerWalker::value(TableValue& into)
{
    if (!StartsAValue(*m_token))
        unexpected();
    if (m_token->kind == Kind::BadNumber)
        ThrowAt<ConversionError>(place(), m_token->problem);
    // A number alone, as most tables hold them: the token after it is read
    // into the spare buffer, and when it ends the value the number is taken
    // where it stands, with no evaluator and no token moved.
    bool lookedPast = m_lookedPast;
    m_lookedPast = false;
    if (!lookedPast && IsConstant(*m_token) && m_aheadAt == m_ahead.size()) {
        if (m_token->kind == Kind::Number && m_token->value >= TooLargeValue) {
            ThrowTooLarge(place(), m_token->text);
        }
        readInto(*m_spare);
        if (m_spare->is(Punct::Comma) || m_spare->is(Punct::RBrace)) {
            into.value = cimport::ConstantValue(*m_token, m_tokens.files());
            into.at = place();
            into.text.assign(m_token->text);
            std::swap(m_token, m_spare);
            return into;
        }
        lookedPast = true;
    }
    // The value's tokens up to the one that ends them, read in place from
    // m_value[0], where the current token is.
    if (m_token != &m_value[0]) {
        swap(m_value[0], m_value[1]);
        std::swap(m_token, m_spare);
    }
    std::size_t count = 0;
    int parens = 0;
    const auto room = [&] {
        if (m_value.size() <= count + 1) {
            m_value.resize(count + 2);
            m_valueAt.resize(count + 2);
            m_token = &m_value[0];
            m_spare = &m_value[1];
        }
    };
    // The token m_value[count] is the value's next.
    const auto settle = [&] {
        const cimport::Token& token = m_value[count];
        m_valueCount = ++count;
        if (EndsAValue(token, parens))
            return true;
        if (token.kind == Kind::Number && token.value >= TooLargeValue) {
            ThrowTooLarge(m_places.placeOf(token), token.text);
        }
        return false;
    };
    settle();
    // The token after the first: the spare's, if it was looked past.
    bool ended = lookedPast && settle();
    while (!ended) {
        room();
        if (m_aheadAt < m_ahead.size()) {
            swap(m_value[count], m_ahead[m_aheadAt++]);
            if (m_aheadAt == m_ahead.size()) {
                m_ahead.clear();
                m_aheadAt = 0;
            }
        } else {
            readInto(m_value[count]);
        }
        ended = settle();
    }
    // Constants ORed together, as segment tables write them, cannot fail:
    // valued where they stand. Anything else goes to the evaluator, each
    // token placed at its index so that its errors come back to their place.
    std::optional<cimport::Evaluated> ored = cimport::EvaluateOredConstants(
        std::span<const cimport::Token>(m_value.data(), count), m_tokens.files());
    const bool placed = !ored;
    // The tokens' own places, kept for the evaluator's (at()) and the text
    // while the tokens carry their indexes; OR-ed constants keep theirs.
    if (placed) {
        room(); // for the End after the tokens
        for (std::size_t i = 0; i < count; ++i) {
            m_valueAt[i] = { m_value[i].at, m_value[i].spelled };
            PlaceAtIndex(m_value[i], i);
        }
        cimport::Token& end = m_value[count];
        end.kind = Kind::End;
        end.punct = Punct::None;
        PlaceAtIndex(end, count);
        ored = m_names->evaluate(std::span<const cimport::Token>(m_value.data(), count + 1), *this);
    }
    const cimport::Evaluated evaluated = *ored;
    const std::size_t used = evaluated.tokens;
    // The value's text as written, a space where there was a gap: put
    // together byte by byte in the walker's buffer, which holds the quoted
    // length and one token more, and kept once.
    char* const start = m_textBytes.data();
    char* out = start;
    std::size_t endLine = 0;
    std::size_t endColumn = 0;
    for (std::size_t i = 0; i < used && static_cast<std::size_t>(out - start) < QuoteSourceBytes;
         ++i) {
        const cimport::SourceLocation& place = placed ? m_valueAt[i].first : m_value[i].at;
        if (out != start && (place.line != endLine || place.column != endColumn))
            *out++ = ' ';
        const cimport::Token& token = m_value[i];
        const std::string_view piece = token.kind == Kind::Punctuator ? PunctText(token.punct)
            : token.kind == Kind::String || token.kind == Kind::HeaderName
            ? std::string_view("\"")
            : std::string_view(token.text);
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
        endLine = place.line;
        endColumn = place.column + piece.size();
    }
    into.text.assign(start, static_cast<std::size_t>(out - start));
    // The tokens after the value are read again, from their places.
    for (std::size_t i = used; i < count && placed; ++i) {
        m_value[i].at = m_valueAt[i].first;
        m_value[i].spelled = m_valueAt[i].second;
    }
    into.at = placed ? at(0) : m_places.placeOf(m_value[0]);
    // The token after the value is the current one.
    swap(m_value[0], m_value[used]);
    if (used + 1 < count) {
        m_ahead.insert(m_ahead.begin() + static_cast<std::ptrdiff_t>(m_aheadAt),
            std::make_move_iterator(m_value.begin() + static_cast<std::ptrdiff_t>(used + 1)),
            std::make_move_iterator(m_value.begin() + static_cast<std::ptrdiff_t>(count)));
    }
    into.value = evaluated.value;
    return into;
}

Location InitializerWalker::at(std::size_t index)
{
    const auto& [where, spelled] = m_valueAt[std::min(index, m_valueCount - 1)];
    return m_places.placeOf(where, spelled);
}

void InitializerWalker::expect(Punct punct)
{
    if (!m_token->is(punct)) {
        if (m_token->kind == Kind::Punctuator || m_token->kind == Kind::String
            || m_token->kind == Kind::HeaderName || m_token->kind == Kind::Other) {
            ThrowAt<FormatError>(place(),
                "A '" + std::string(PunctText(punct)) + "' is missing before "
                    + QuoteText(TextOf(*m_token)));
        }
        unexpected();
    }
    advance();
}

// [index] = value, or a value; either in braces.
void InitializerWalker::item()
{
    // A member, not made and dropped for each value.
    std::optional<TableValue>& index = m_index;
    index.reset();
    if (m_token->is(Punct::LBracket)) {
        advance();
        index = value(m_current);
        expect(Punct::RBracket);
        expect(Punct::Assign);
    }
    if (!m_token->is(Punct::LBrace) && m_rowValues > 1) {
        // A row without its braces: its values make one entry.
        if (m_rowCount == 0)
            m_rowOpen = place();
        if (index && m_rowCount != 0) {
            ThrowAt<FormatError>(index->at,
                "The index " + QuoteText(index->text) + " falls inside an entry of "
                    + std::to_string(m_rowValues) + " values");
        }
        if (index)
            m_table->setIndex(*index, true);
        value(m_row[m_rowCount++]);
        ++m_rowValuesRead;
        if (m_rowCount == m_rowValues) {
            m_table->addEntry({ m_row.data(), m_rowCount }, m_rowOpen);
            m_rowCount = 0;
        }
        return;
    }
    if (!m_token->is(Punct::LBrace)) {
        if (index)
            m_table->setIndex(*index, false);
        m_table->add(value(m_current));
        return;
    }
    const Location open = place();
    advance();
    std::size_t count = 0;
    bool separated = true;
    for (;;) {
        if (m_token->is(Punct::RBrace))
            break;
        if (m_token->is(Punct::Comma) && !separated) {
            separated = true;
            advance();
            continue;
        }
        if (m_token->is(Punct::Comma))
            ThrowAt<FormatError>(place(), "A number is missing before ','");
        if (!separated)
            missingComma();
        if (count == m_entry.size())
            ThrowAt<FormatError>(place(), "An entry in braces of more than 3 values");
        value(m_entry[count++]);
        separated = false;
    }
    advance();
    if (index)
        m_table->setIndex(*index, true);
    m_table->addEntry({ m_entry.data(), count }, open);
}

} // namespace vexil
