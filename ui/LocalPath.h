#pragma once

// File names between Qt's text and the system's bytes, one way everywhere:
// the encoding Qt uses for file names; the system's separators on the
// system's side (backslashes on Windows, as messages show them through
// vexil::DisplayPath), Qt's forward slashes on Qt's.

#include <QString>

#include <filesystem>

std::filesystem::path LocalPath(const QString& fileName);
// For QFileInfo and for starting a file dialog with it; a message shows a
// whole path through vexil::DisplayPath. Bytes that are no text in that
// encoding show as replacement marks; open such a file by its path, not by
// this text.
QString PathText(const std::filesystem::path& path);
