#pragma once

// The charset file (.chs):
//
//   VexilCharsetFile_V1.0
//   [START]
//   0x41, 0x0C37        one line per entry: "0x%.2X, 0x%.4X" of code and segment word
//   [END]
//
// Every line ends with CR LF. The reader also takes LF line ends, drops a lone
// CR, treats 0x1A at the start of a line as the end of the file, skips any lines
// between the signature and "[START]", skips entry lines that begin with ";" or
// are empty, and reads each number of an entry line in the integer text syntax,
// keeping its low 8 (code) or 16 (data) bits. Nothing after "[END]" is read.

#include "CharsetUnit.h"
#include "file/FileAccess.h"
#include "file/TextLines.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vexil {

inline constexpr std::string_view CharsetSignature = "VexilCharsetFile_V1.0";

// The exact bytes of the file for a charset.
std::string FormatCharsetFile(const Charset& charset);

// Replaces the charset's entries with those of the file bytes. Throws FormatError
// or ConversionError; the entries read before the failure stay.
void ParseCharsetFile(std::string_view bytes, Charset& charset);

// As ParseCharsetFile, from lines read piece by piece; sizeHint is the size of
// the input in bytes, to reserve room for its entries at once, up to a limit.
// Memory stays bounded by the entries, whatever the length of the lines.
void ReadCharset(LineReader& reader, std::size_t sizeHint, Charset& charset);

// Empties the charset, then reads the named file into it. On failure the entries
// read so far stay and the error propagates.
void ReadCharsetFile(const std::filesystem::path& path, Charset& charset);

// Writes the charset to the named file atomically. On failure the old file stays
// untouched.
void WriteCharsetFile(const std::filesystem::path& path, const Charset& charset);
void WriteCharsetFile(const std::filesystem::path& path, const Charset& charset, FileOps& ops);

} // namespace vexil
