#pragma once

// Text typed in the export dialog as the bytes of the exported file, and bytes
// read from a file as text.

#include <QString>

#include <string>
#include <string_view>

// Windows-1252 bytes of the text; every line break becomes CR LF, and a
// character that the set lacks becomes '?'.
std::string ExportTextBytes(const QString& text);

// The text of Windows-1252 bytes, such as an error message that quotes a line
// of an assignment file.
QString Cp1252Text(std::string_view bytes);

// The text of an error message. Messages name files in the system's encoding
// (UTF-8) and may quote lines of a file in Windows-1252: valid UTF-8 is read as
// such, anything else as Windows-1252, so no byte turns into a replacement mark.
QString ErrorMessageText(std::string_view bytes);
