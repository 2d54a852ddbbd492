#pragma once

// C source export of a charset: a commented constant table (two tables for the
// code-and-data layout) for microcontroller firmware. Every line ends with CR LF;
// text is one byte per character (Windows-1252).
//
// The one include of an export's callers: it brings the settings, the header
// writer, the paired write of source and header, and the date line with it.

#include "CharsetUnit.h"
#include "file/FileAccess.h"
#include "formats/AssignmentFile.h"
#include "formats/CExportComments.h"
#include "formats/CHeaderWriter.h"
#include "formats/CLayouts.h"
#include "formats/CSourcePair.h"
#include "formats/CSourceSettings.h"
#include "formats/DateLinePolicy.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vexil {

// Nothing when the name can name the table's array in C; otherwise the message
// "the array name 'NAME' is not a C identifier" (the name quoted by QuoteText).
// Anything but an identifier would be a syntax error or, with a line break, code
// of its own: the writer itself writes the name unchecked. With a header, which
// C++ reads as well, a C++ keyword ("class", "new") is refused too.
std::optional<std::string> ArrayNameProblem(std::string_view name, bool withHeader = false);

// Nothing when the assignment exports every decimal point and comma that the
// entries hold; otherwise one message naming the entries (numbered from 0) whose
// bit 14 or 15 the export drops: "Entries 3 and 14 (codes 0x2E and 0x41) have a
// decimal point or comma that the assignment does not export".
std::optional<std::string> DroppedMarksMessage(
    const Charset& charset, const Assignment& assignment);

// The complete file text for the charset under the settings.
std::string WriteCSource(const Charset& charset, const CSourceSettings& settings);

// The same text in pieces, in order, each handed to the sink as it is ready.
using CSourceSink = std::function<void(std::string_view)>;
void WriteCSource(const Charset& charset, const CSourceSettings& settings, const CSourceSink& sink);

// The text written atomically to the file, piece by piece as it is made.
void WriteCSourceFile(
    const std::filesystem::path& path, const Charset& charset, const CSourceSettings& settings);
void WriteCSourceFile(const std::filesystem::path& path, const Charset& charset,
    const CSourceSettings& settings, FileOps& ops);

} // namespace vexil
