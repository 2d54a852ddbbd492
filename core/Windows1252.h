#pragma once

// Windows-1252, the single-byte character set of the files: the table between
// codes and characters, and the conversions between its bytes and UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

// The Windows-1252 character of a code, as a Unicode code point. The five codes
// that the set leaves undefined map to the C1 controls of the same value.
char32_t Cp1252ToUnicode(std::uint8_t code);
// The code of a Unicode character in Windows-1252, if the set has it.
std::optional<std::uint8_t> UnicodeToCp1252(char32_t character);
// The UTF-8 text of one code's character.
std::string Cp1252CharUtf8(std::uint8_t code);

// The text of an error message in UTF-8. Messages name files in the system's
// encoding (UTF-8) and may quote lines of a file in Windows-1252: valid UTF-8
// stays as it is, anything else is read as Windows-1252, so no byte is lost.
std::string MessageTextUtf8(std::string_view bytes);
// UTF-8 text as Windows-1252 bytes, as a code text of an export: every line
// break (LF or CR LF) becomes CR LF, and a character that the set lacks, or a
// byte that starts no UTF-8 character, becomes '?'.
std::string Cp1252FromUtf8(std::string_view utf8);
// Each character of UTF-8 text as its Windows-1252 code: nullopt for a
// character that the set lacks and for each byte that starts no character.
std::vector<std::optional<std::uint8_t>> Cp1252CodesOfUtf8(std::string_view utf8);
// The first character of UTF-8 text that Cp1252FromUtf8 would make a '?' of,
// as it stands in the text (a byte that starts no UTF-8 character alone);
// nullopt when the whole text has a place in Windows-1252.
std::optional<std::string> FirstCharOutsideCp1252(std::string_view utf8);

} // namespace vexil
