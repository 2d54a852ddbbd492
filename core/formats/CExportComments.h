#pragma once

// The comment lines that the exported source and its header share: the banner
// that opens both, and the lines that name a table's part and its format.
// Every line ends with CR LF.

#include "formats/CLayouts.h"

#include <string>
#include <string_view>

namespace vexil {

// The four lines that open the source and its header, the last "// " dateLine.
void AppendExportBanner(std::string& out, std::string_view dateLine);

// Whether the bytes begin as every export's source and header begin: the
// editor replaces a header beside an export without asking only then, since
// anything else may be a header the user wrote.
bool BeginsWithExportBanner(std::string_view bytes);

// The lines before a table's declaration: "// Code part of charset 'NAME'" for
// a table that is part of two, then the "// Format:" lines of one that holds
// data (none for codes alone).
void AppendTableComment(
    std::string& out, const TableLayout& table, std::string_view arrayName, bool highFirst);

} // namespace vexil
