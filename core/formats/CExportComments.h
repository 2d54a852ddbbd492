#pragma once

// The comment lines that the exported source and its header share: the banner
// that opens both, and the lines that name a table's part and its format.
// Every line ends with CR LF.

#include "formats/CIndexedTable.h"
#include "formats/CLayouts.h"

#include <optional>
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

// The line that tells how an indexed table is read: entry c - first holds
// code c, from first to last; no codes when the charset has none.
void AppendIndexComment(std::string& out, const CodeRange& range);

// Every CR LF of the text made LF, for --newline lf: a bare CR stays.
void MakeLfLineEnds(std::string& text);

// Nothing when the text can stand after an array's brackets: one line of
// printable characters. Otherwise "the attribute 'TEXT' ...": a line break
// would make it code of its own.
std::optional<std::string> AttributeProblem(std::string_view text);

} // namespace vexil
