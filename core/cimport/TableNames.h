#pragma once

// The names a table's constant expressions use, for the one evaluator: the
// enum members and const and constexpr variables the scanner has seen, and
// Arduino's B0 to B11111111.

#include "cimport/ConstantExpression.h"
#include "cimport/DeclarationScanner.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

// Where the tokens of an expression stand, by index, as messages name them;
// asked for only when a message needs them.
class TokenPlaces {
public:
    virtual ~TokenPlaces() = default;
    // An index past the tokens is the last one's.
    virtual Location at(std::size_t index) = 0;
};

class TableNames : public cimport::ExpressionNames {
public:
    // undefinedNameHint: see CTableSettings; empty for the command line's. places
    // names where the tokens of the names' definitions stand, for the errors
    // about them; without it, they stand at the name's use.
    explicit TableNames(const NameTable& names, ReadPlaces* places = nullptr,
        std::string_view undefinedNameHint = {})
        : m_names(names)
        , m_places(places)
        , m_undefinedNameHint(undefinedNameHint)
    {
    }

    // The value of the expression at the start of tokens, and how many it
    // took. The tokens' places are their indexes (line i + 1), and they end
    // in an End token; places tells where each stands, and errors are put
    // back there.
    cimport::Evaluated evaluate(std::span<const cimport::Token> tokens, TokenPlaces& places);

    std::optional<IntegerValue> value(const cimport::Token& name) override;
    std::optional<cimport::CastType> integerType(std::span<const cimport::Token> tokens) override;

private:
    Location placeOf(const cimport::Token& token) const;
    template <class Error> [[noreturn]] void placed(const Location& at, const std::string& text);
    template <class Error> [[noreturn]] void rethrow(const Error& error, TokenPlaces& places);

    const NameTable& m_names;
    ReadPlaces* m_places;
    std::string_view m_undefinedNameHint;
    std::vector<TokenPlaces*> m_frames;
    std::vector<std::string> m_evaluating;
    bool m_placed = false;
};

// A token's place as the index of the tokens it stands among.
inline void PlaceAtIndex(cimport::Token& token, std::size_t index)
{
    // Both from the value, not one from the other: no load of a store just made.
    const cimport::SourceLocation place { 0, static_cast<std::uint32_t>(index + 1), 1 };
    token.at = place;
    token.spelled = place;
}

} // namespace vexil
