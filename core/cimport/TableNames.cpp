// The constant expressions of the tables' reader, evaluated by the one
// evaluator over the names the scanner has seen: enum members, const and
// constexpr variables, and Arduino's B0 to B11111111.

#include "cimport/TableNames.h"

#include "Errors.h"
#include "Utilities.h"
#include "cimport/ConstantExpression.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vexil {

namespace {

    // Names within names.
    constexpr std::size_t MaxNesting = 256;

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

    // A constant past 32 bits, which no value of a table needs: an error at
    // its place rather than a value cut short.
    template <class Place> void CheckSize(const cimport::Token& token, Place&& place)
    {
        if (token.kind == cimport::TokenKind::Number && token.value >= TooLargeValue) {
            ThrowTooLarge(place(), token.text);
        }
    }

    // Tokens for the evaluator, each placed at its index, so that an error
    // of the evaluator is put back at the reader's place; an End after them.
    template <class Place>
    void Indexed(
        const std::vector<cimport::Token>& tokens, std::vector<cimport::Token>& into, Place&& place)
    {
        into.assign(tokens.begin(), tokens.end());
        into.emplace_back();
        for (std::size_t i = 0; i < into.size(); ++i) {
            CheckSize(into[i], [&] { return place(tokens[std::min(i, tokens.size() - 1)]); });
            PlaceAtIndex(into[i], i);
        }
    }

    const std::vector<std::string> NoFiles {};

    class OnePlace : public TokenPlaces {
    public:
        explicit OnePlace(const Location& place)
            : m_place(place)
        {
        }
        Location at(std::size_t) override { return m_place; }

    private:
        Location m_place;
    };

} // namespace

cimport::Evaluated TableNames::evaluate(std::span<const cimport::Token> tokens, TokenPlaces& places)
{
    if (m_frames.empty())
        m_placed = false;
    m_frames.push_back(&places);
    try {
        const cimport::Evaluated result = EvaluateConstant(tokens, *this, NoFiles);
        m_frames.pop_back();
        return result;
    } catch (const ConversionError& error) {
        rethrow<ConversionError>(error, places);
    } catch (const FormatError& error) {
        rethrow<FormatError>(error, places);
    }
}

std::optional<IntegerValue> TableNames::value(const cimport::Token& name)
{
    const std::string& text = name.text;
    const Location at = placeOf(name);
    const Definition* definition = m_names.find(text);
    if (!definition) {
        if (const auto binary = ArduinoBinary(text))
            return IntegerValue { *binary, cimport::IntType };
        placed<FormatError>(at,
            QuoteText(text) + " is not defined: "
                + (m_undefinedNameHint.empty()
                        ? std::string("give the header that defines it with --include,"
                                      " or its folder with -I")
                        : std::string(m_undefinedNameHint)));
    }
    const std::string where = definition->file.empty()
        ? "line " + std::to_string(definition->at.line)
        : definition->file + ":" + std::to_string(definition->at.line);
    if (definition->tooLong)
        placed<FormatError>(at, "The definition of " + QuoteText(text) + " is too long");
    if (std::find(m_evaluating.begin(), m_evaluating.end(), text) != m_evaluating.end()) {
        placed<FormatError>(at, QuoteText(text) + " is defined in terms of itself (" + where + ")");
    }
    // A value once found is the same at every use: a chain of names
    // defined twice each in terms of the one before is read once per name.
    if (definition->value)
        return *definition->value;
    if (m_evaluating.size() >= MaxNesting)
        placed<FormatError>(at, "The expression nests too deeply");
    IntegerValue value { 0, definition->type.value_or(cimport::IntType) };
    if (definition->tokens) {
        // The body's tokens stand where the name is used.
        const std::vector<cimport::Token>& body = *definition->tokens;
        std::vector<cimport::Token> converted;
        Indexed(body, converted,
            [&](const cimport::Token& token) { return m_places ? m_places->placeOf(token) : at; });
        OnePlace places(at);
        m_evaluating.push_back(text);
        const cimport::Evaluated evaluated = evaluate(converted, places);
        m_evaluating.pop_back();
        if (evaluated.tokens != body.size()) {
            placed<FormatError>(at,
                "The value of " + QuoteText(text) + " (" + where
                    + ") is not an integer constant expression");
        }
        value = evaluated.value;
    }
    if (definition->kind == Definition::Kind::EnumMember && definition->offset != 0) {
        const IntegerType type = value.type.bits < 32 ? cimport::IntType : value.type;
        value = ConvertTo({ ConvertTo(value, type).raw + definition->offset, { 64, false } }, type);
    }
    if (definition->type) {
        // As a compiler warns of an overflow: a value that its type
        // holds neither as signed nor as unsigned.
        const IntegerType type = *definition->type;
        const bool fits = type.bits >= 64
            || (value.negative() ? value.asSigned() >= -(std::int64_t { 1 } << (type.bits - 1))
                                 : value.raw <= cimport::MaxOf({ type.bits, false }));
        if (!fits) {
            const std::string shown
                = value.negative() ? std::to_string(value.asSigned()) : std::to_string(value.raw);
            placed<FormatError>(definition->at,
                (definition->kind == Definition::Kind::EnumMember ? "The enum member "
                                                                  : "The constant ")
                    + QuoteText(text) + " is " + shown + ", which its type "
                    + cimport::IntegerTypeName(type) + " does not hold");
        }
        value = ConvertTo(value, type);
    }
    definition->value = value;
    return value;
}

std::optional<cimport::CastType> TableNames::integerType(std::span<const cimport::Token> tokens)
{
    if (tokens.empty() || tokens[0].kind != cimport::TokenKind::Identifier
        || !(cimport::IsIntegerTypeWord(tokens[0].text) || tokens[0].text == "const"
            || tokens[0].text == "volatile" || tokens[0].text == "std"))
        return std::nullopt;
    std::vector<std::string> words;
    std::size_t count = 0;
    while (count < tokens.size()) {
        const cimport::Token& word = tokens[count];
        if (word.kind != cimport::TokenKind::Identifier
            || !(cimport::IsIntegerTypeWord(word.text) || word.text == "const"
                || word.text == "volatile" || word.text == "std"))
            break;
        words.push_back(word.text);
        ++count;
        if (word.text == "std") {
            if (count == tokens.size() || !tokens[count].is(cimport::Punct::ColonColon))
                break;
            ++count;
        }
        if (words.size() > 8)
            break;
    }
    const auto type = IntegerTypeOf(words);
    if (!type)
        placed<FormatError>(placeOf(tokens[0]), "Not an integer type");
    return cimport::CastType { *type, count };
}

Location TableNames::placeOf(const cimport::Token& token) const
{
    return m_frames.back()->at(token.at.line == 0 ? 0 : token.at.line - 1);
}

// An error of the hook, at its place already.
template <class Error> void TableNames::placed(const Location& at, const std::string& text)
{
    m_placed = true;
    ThrowAt<Error>(at, text);
}

// An error of the evaluator, put back at the reader's place.
template <class Error> void TableNames::rethrow(const Error& error, TokenPlaces& places)
{
    m_frames.pop_back();
    if (m_placed)
        throw error;
    const std::size_t index = error.line == 0 ? 0 : error.line - 1;
    placed<Error>(places.at(index), error.what());
}

std::optional<std::uint64_t> ConstantSize(
    const std::vector<cimport::Token>& tokens, const NameTable* table)
{
    if (tokens.size() == 1 && tokens[0].kind == cimport::TokenKind::Number)
        return std::min(tokens[0].value, TooLargeValue);
    if (tokens.empty())
        return std::nullopt;
    const NameTable none;
    TableNames names(table ? *table : none);
    try {
        std::vector<cimport::Token> indexed;
        Indexed(tokens, indexed, [](const cimport::Token&) { return Location {}; });
        OnePlace place({});
        const cimport::Evaluated evaluated = names.evaluate(indexed, place);
        if (evaluated.tokens != tokens.size() || evaluated.value.negative())
            return std::nullopt;
        return evaluated.value.raw;
    } catch (const VexilError&) {
        return std::nullopt;
    }
}

} // namespace vexil
