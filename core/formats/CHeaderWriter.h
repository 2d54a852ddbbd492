#pragma once

// The C header that declares the arrays of an exported source, and the name
// by which the source includes it.

#include "CharsetUnit.h"
#include "file/FileAccess.h"
#include "formats/CSourceSettings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vexil {

// The name of the header file at the path as the source's #include line
// writes it: its file name. Throws ConversionError "the header's file name
// 'NAME' cannot stand in an #include line (...)" for a name that would not
// reach the compiler as it is: empty, or with anything but printable ASCII
// other than the quote and the backslash.
std::string HeaderIncludeName(const std::filesystem::path& header);

// "NAME_COUNT" with NAME in upper case: the macro of the number of entries.
std::string CountMacro(std::string_view arrayName);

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

// The header written atomically to the file.
void WriteCHeaderFile(const std::filesystem::path& path, const Charset& charset,
    const CSourceSettings& settings, FileOps& ops);

} // namespace vexil
