#pragma once

// Where the import's messages place what they report: a file, a line and a
// column, and for a token of a header's macro the place of the definition
// too. The tokens carry indexes into the read's file table; this turns them
// into the names an error carries.

#include "cimport/Token.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vexil {

namespace cimport {
    class Preprocessor;
}

// Line and column counted from 1, in bytes. file: the header the place is
// in, as messages name it; null for the file being read. For a token of a
// macro defined in a header, defined is where the header's definition wrote
// it (definedFile null otherwise).
struct Location {
    std::size_t line = 1;
    std::size_t column = 1;
    const std::string* file = nullptr;
    const std::string* definedFile = nullptr;
    std::size_t definedLine = 0;
    std::size_t definedColumn = 0;
};

// Error with the message and the place it is about; a token of a header's
// macro names the definition's place too.
template <class Error> Error ErrorAt(const Location& at, const std::string& message)
{
    Error error(at.definedFile ? message + " (inside the definition at " + *at.definedFile + ":"
                + std::to_string(at.definedLine) + ":" + std::to_string(at.definedColumn) + ")"
                               : message);
    error.line = at.line;
    error.column = at.column;
    if (at.file)
        error.file = *at.file;
    return error;
}

template <class Error> [[noreturn]] void ThrowAt(const Location& at, const std::string& message)
{
    throw ErrorAt<Error>(at, message);
}

// Where the values of a table's constants stop counting: above anything a
// table holds.
inline constexpr std::uint64_t TooLargeValue = std::uint64_t { 1 } << 32;

// Throws the error of a constant at or past TooLargeValue, at its place.
[[noreturn]] void ThrowTooLarge(const Location& at, const std::string& constant);

// A place of the imported file itself, which needs no file table.
inline Location LocalPlace(const cimport::SourceLocation& at)
{
    return { at.line == 0 ? 1 : at.line, at.column == 0 ? 1 : at.column };
}

// The places of one read: the file names stay in place for the errors that
// point at them, and are copied from the preprocessor's table only for a file
// not seen before.
class ReadPlaces {
public:
    explicit ReadPlaces(const cimport::Preprocessor& preprocessor)
        : m_preprocessor(preprocessor)
    {
    }

    Location locationOf(const cimport::SourceLocation& at);
    // Where a token stands as messages name it: where it is used, and in a
    // header's macro the place of the definition.
    Location placeOf(const cimport::Token& token) { return placeOf(token.at, token.spelled); }
    Location placeOf(const cimport::SourceLocation& at, const cimport::SourceLocation& spelled)
    {
        // A token the file itself wrote, as most of a table's are: inline.
        if (at.file == 0 && spelled == at)
            return LocalPlace(at);
        return placeInFiles(at, spelled);
    }

private:
    Location placeInFiles(
        const cimport::SourceLocation& at, const cimport::SourceLocation& spelled);

    const cimport::Preprocessor& m_preprocessor;
    std::deque<std::string> m_names;
};

} // namespace vexil
