#pragma once

// File names between Qt's text and the system's bytes, one way everywhere:
// the encoding Qt uses for file names, the system's separators (backslashes
// on Windows) in both directions.

#include <QString>

#include <filesystem>

std::filesystem::path LocalPath(const QString& fileName);
// For showing a name and for starting a file dialog with it. Bytes that are
// no text in that encoding show as replacement marks; open such a file by its
// path, not by this text.
QString PathText(const std::filesystem::path& path);
