#pragma once

// The import's notes: what it could not carry over and what it chose, one
// line each, as the user reads them.

#include "cimport/CTableImport.h"
#include "cimport/Preprocessor.h"
#include "cimport/TableReader.h"

#include <string>
#include <vector>

namespace vexil::cimport {

// "a", "a and b", "a, b and c".
std::string ListText(const std::vector<std::string>& items);

// The tables read, one after the other, with the assignment read back, and
// the notes of what it lost: segments sharing a bit, bits that light none.
CTableImport Finish(const std::vector<TableEntries>& tables, const CTableSettings& settings);

// "Array 'font' is read from the '#else' branch of '#if defined(__AVR__)' at
// line 3; --define __AVR__ reads another branch".
std::string BranchNote(const std::string& array, const OpenConditional& open);

// What an import looks for in a file, for "No table found".
std::string LookedFor(TExportFormat format);

} // namespace vexil::cimport
