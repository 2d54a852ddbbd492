#pragma once

// Text typed in the export dialog, as the bytes of the exported file.

#include <QString>

#include <string>

// Windows-1252 bytes of the text; every line break becomes CR LF, and a
// character that the set lacks becomes '?'.
std::string ExportTextBytes(const QString& text);
