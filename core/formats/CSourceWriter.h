#pragma once

// C source export of a charset: a commented constant table (two tables for the
// code-and-data layout) for microcontroller firmware. Every line ends with CR LF;
// text is one byte per character (Windows-1252).

#include "CharsetUnit.h"
#include "file/FileAccess.h"
#include "formats/AssignmentFile.h"
#include "formats/CLayouts.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vexil {

struct CSourceSettings {
    TExportFormat format = DefaultExportFormat;
    bool highByteFirst = true;
    std::string arrayName = "charset"; // written as given, unchecked
    std::string precedingCode; // lines separated by CR LF or LF
    std::string succeedingCode;
    Assignment assignment = DefaultAssignment;
    // Text after "// " on the fourth header line: the date, and the time unless it
    // is midnight exactly. The caller builds it so that output is reproducible.
    std::string dateLine;
    // The header that the source includes before anything else, by its file
    // name ("font.h", as HeaderIncludeName gives it); none when empty. Its
    // declarations give the arrays external linkage in C++ too.
    std::string headerName;
};

// Nothing when the name can name the table's array in C; otherwise the message
// "the array name 'NAME' is not a C identifier" (the name quoted by QuoteText).
// Anything but an identifier would be a syntax error or, with a line break, code
// of its own: the writer itself writes the name unchecked.
std::optional<std::string> ArrayNameProblem(std::string_view name);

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

// The name of the header file at the path as the source's #include line
// writes it: its file name. Throws ConversionError "the header's file name
// 'NAME' cannot stand in an #include line (...)" for a name that would not
// reach the compiler as it is: empty, or with anything but printable ASCII
// other than the quote and the backslash.
std::string HeaderIncludeName(const std::filesystem::path& header);

// The header that declares the arrays of the source under the same settings:
// a banner like the source's, an include guard made from headerName
// ("font.h": FONT_H; "_INCLUDED" added should it name the count or an
// array), the number of entries as "#define NAME_COUNT N" (NAME in
// upper case: a macro, usable in array sizes and #if in C), and one extern
// declaration of each array with its size, inside extern "C" for C++. C allows
// no array without entries: an empty charset throws VexilError
// EmptyCharsetHeaderMessage.
std::string WriteCHeader(const Charset& charset, const CSourceSettings& settings);

inline constexpr std::string_view EmptyCharsetHeaderMessage
    = "the charset has no entries, and C allows no array without entries: "
      "a header needs at least one";

// Whether the bytes begin as every export's source and header begin: the
// editor replaces a header beside an export without asking only then, since
// anything else may be a header the user wrote.
bool BeginsWithExportBanner(std::string_view bytes);

// The header written atomically to the file.
void WriteCHeaderFile(const std::filesystem::path& path, const Charset& charset,
    const CSourceSettings& settings, FileOps& ops);

// The source and its header (settings.headerName names it in the source),
// each written atomically. Both are written out before either replaces its
// old file, the header first: a fault until then leaves both old files as
// they were; one in the source's last steps (flush, rename) leaves the new
// header beside the old source.
void WriteCSourceFiles(const std::filesystem::path& source, const std::filesystem::path& header,
    const Charset& charset, const CSourceSettings& settings, FileOps& ops);

// The fourth header line's text from the pieces the caller formats with its
// locale: "date time", or "date" alone when hours, minutes and seconds are zero.
std::string MakeDateLine(const std::string& date, const std::string& time, bool midnight);

// The date line of a moment given in seconds since 1970 (0 or more), in UTC and
// in a form that no language setting changes: "15 Mar 2010 16:41:07 UTC", or
// "15 Mar 2010" at midnight. Builds that set SOURCE_DATE_EPOCH get the same file
// on every machine.
std::string UtcDateLine(std::int64_t secondsSince1970);

// The latest moment a date line can show: the last second of the year 9999.
inline constexpr std::int64_t LatestDateLineSecond = 253402300799;

// SOURCE_DATE_EPOCH as reproducible builds set it: nothing when the text is
// empty, otherwise a decimal number of seconds since 1970, digits only, up to
// LatestDateLineSecond. Anything else throws ConversionError
// "SOURCE_DATE_EPOCH must be a number of seconds since 1970, not 'TEXT'", or
// for a later moment "SOURCE_DATE_EPOCH 'TEXT' is after the year 9999, the last
// that a date line shows" (the text quoted by QuoteText): a
// build that set it wants its moment, not quietly the current one.
std::optional<std::int64_t> ParseSourceDateEpoch(std::string_view text);

// The date line of a build that sets SOURCE_DATE_EPOCH (UtcDateLine of its
// moment), or nothing when the variable is unset or empty, in which case the
// caller writes the current time in the system's formats. Throws as
// ParseSourceDateEpoch.
std::optional<std::string> ReproducibleDateLine();

// The date line of a build: ReproducibleDateLine when SOURCE_DATE_EPOCH is
// set, otherwise the current time in the same fixed form, so that no language
// setting reaches the file. Throws as ParseSourceDateEpoch.
std::string BuildDateLine();

} // namespace vexil
