#pragma once

// The import's notes: what it could not carry over and what it chose, one
// line each, as the user reads them.

#include "Errors.h"
#include "cimport/CTableImport.h"
#include "cimport/Place.h"
#include "cimport/Preprocessor.h"
#include "cimport/TableReader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vexil::cimport {

// "a", "a and b", "a, b and c": the one list form of every message.
using vexil::ListText;

// The tables read, one after the other, with the assignment read back, and
// the notes of what it lost: segments sharing a bit, bits that light none.
CTableImport Finish(const std::vector<TableEntries>& tables, const CTableSettings& settings);

// "Array 'font' is read from the '#else' branch of '#if defined(__AVR__)' at
// line 3; --define __AVR__ reads another branch".
std::string BranchNote(const std::string& array, const OpenConditional& open);

// An error of the read kept as a value until it decides the import: why an
// array is not the table, a near miss.
struct ReadProblem {
    bool conversion = false; // a ConversionError, else a FormatError
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
    std::string file;
};

// The problem an error caught names.
ReadProblem ProblemOf(const VexilError& error);
// A FormatError at a place, as a value.
ReadProblem ProblemAt(const Location& at, const std::string& message);
// Throws the problem as the error it was.
[[noreturn]] void Raise(const ReadProblem& problem);

// What an import looks for in a file, for "No table found".
std::string LookedFor(TExportFormat format);

} // namespace vexil::cimport
