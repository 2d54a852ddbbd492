#pragma once

// Bytes of an error message as text.

#include <QString>

#include <string_view>

// The text of an error message. Messages name files in the system's encoding
// (UTF-8) and may quote lines of a file in Windows-1252: valid UTF-8 is read as
// such, anything else as Windows-1252, so no byte turns into a replacement mark.
QString ErrorMessageText(std::string_view bytes);
