#pragma once

// One walk over an array's initializer, from the token after its '{' to its
// '}', the preprocessor's tokens read in place into buffers used again. Every
// token goes to the shape sink (what the fit rule and the list read); the
// values, with their designators and braces, go to the value sink (what the
// import reads). The list and the import read the same tokens the same way.

#include "Errors.h"
#include "TextForms.h"
#include "cimport/CArrayList.h"
#include "cimport/Place.h"
#include "cimport/Preprocessor.h"
#include "cimport/TableNames.h"
#include "cimport/TableReader.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexil {

class InitializerWalker : private TokenPlaces {
public:
    // tokens: the read, after the initializer's '{' that shapes has started;
    // places names the places of its tokens.
    InitializerWalker(cimport::Preprocessor& tokens, ReadPlaces& places, ArrayShapeReader& shapes);
    // m_token points into the walker itself.
    InitializerWalker(const InitializerWalker&) = delete;
    InitializerWalker& operator=(const InitializerWalker&) = delete;

    // Reads one token of the initializer for the shape alone; false once the
    // initializer has ended (at its '}', or at the end of the file, which
    // leaves the shape incomplete).
    bool step();

    // The values of the initializer into table, as C reads them: constant
    // expressions separated by commas, a last comma allowed, each entry in
    // braces or none, each with a designator [index] = or none. With
    // rowValues, the rows of a 2-D array whose braces are left out: that many
    // values an entry. Anything else is an error at its place; a missing '}'
    // one at open. After an error, drain() reads the rest for the shape.
    // undefinedNameHint: see CTableSettings.
    void readValues(const NameTable& names, TableReader& table, const std::string& arrayName,
        const Location& open, std::size_t rowValues, std::string_view undefinedNameHint = {});

    // The rest of the initializer for the shape alone.
    void drain()
    {
        while (step()) { }
    }

    // An error of the file itself, not of the array.
    bool readFailed() const { return m_readFailed; }
    // Whether the file ended inside the initializer.
    bool fileEnded() const { return m_fileEnded; }

private:
    // The next token into m_token, through the shape sink; End after the end.
    void advance()
    {
        if (m_aheadAt < m_ahead.size()) [[unlikely]]
            advanceFromAhead();
        else
            readInto(*m_token);
    }
    // A token read ahead, given before the read's.
    void advanceFromAhead();
    // Inline: it runs for every token of every initializer.
    void readInto(cimport::Token& token)
    {
        if (!m_done) [[likely]] {
            try {
                m_tokens.next(token);
            } catch (const VexilError&) {
                m_readFailed = true;
                throw;
            }
            if (token.kind != cimport::TokenKind::End && !m_shapes.initializer(token, m_places))
                [[likely]]
                return;
        }
        readEnd(token);
    }
    // The end of the initializer: at its '}' or the file's End, or any read
    // after them, which gives End at that place.
    void readEnd(cimport::Token& token);
    Location place() { return m_places.placeOf(*m_token); }
    // Where the value's token of index stands.
    Location at(std::size_t index) override;
    static std::string TextOf(const cimport::Token& token);

    // The value read into into, whose buffers are used again.
    const TableValue& value(TableValue& into);
    // From a number after a separator: the run of numbers and ','s; true
    // when it ends after a ','.
    bool flatNumbers();
    void item();
    void expect(cimport::Punct punct);
    [[noreturn]] void unexpected();
    [[noreturn]] void missingComma();

    cimport::Preprocessor& m_tokens;
    ReadPlaces& m_places;
    ArrayShapeReader& m_shapes;
    bool m_done = false;
    bool m_readFailed = false;
    bool m_fileEnded = false;
    std::pair<cimport::SourceLocation, cimport::SourceLocation> m_endAt;
    // The tokens of the value being read, then an End. Its first two are
    // the current token and the one after it, when a number alone was
    // looked past: m_token and m_spare point at them and swap their roles,
    // and a value read from them starts in place, so no token is moved.
    std::vector<cimport::Token> m_value = std::vector<cimport::Token>(2);
    cimport::Token* m_token = &m_value[0];
    cimport::Token* m_spare = &m_value[1];
    // The spare holds the token after the number at m_token, which begins
    // an expression: value(into) goes on from there.
    bool m_lookedPast = false;
    // Tokens read ahead of m_token, given before the read's.
    std::vector<cimport::Token> m_ahead;
    std::size_t m_aheadAt = 0;
    std::size_t m_valueCount = 0;
    std::vector<std::pair<cimport::SourceLocation, cimport::SourceLocation>> m_valueAt
        = std::vector<std::pair<cimport::SourceLocation, cimport::SourceLocation>>(2);

    // The reading of values.
    TableNames* m_names = nullptr;
    TableReader* m_table = nullptr;
    const std::string* m_arrayName = nullptr;
    std::size_t m_rowValues = 0;
    // The values of a row without braces and of an entry in braces, at most
    // 3 each, assigned in place so that their texts' buffers are used again.
    std::array<TableValue, 3> m_row;
    std::size_t m_rowCount = 0;
    std::array<TableValue, 3> m_entry;
    TableValue m_current; // the value read last
    std::optional<TableValue> m_index; // the designator of the item being read
    std::array<char, QuoteSourceBytes + cimport::MaxTokenBytes + 1> m_textBytes {};
    std::size_t m_rowValuesRead = 0;
    Location m_rowOpen;
};

} // namespace vexil
