#pragma once

// Windows' own file dialog (IFileOpenDialog, IFileSaveDialog) for a request.
// Qt's QFileDialog is not used there: it keeps its history in the registry
// (HKCU\Software\QtProject) each time one closes, and the program writes
// nothing but the files the user saves.

#include "UserDialogs.h"

#include <optional>

// The chosen file's full name in Qt's form, an empty string when the user
// cancelled, no value when the system has no such dialog. A request without a
// file of its own starts in folder.
std::optional<QString> AskNativeFileName(
    QWidget* parent, const FileRequest& request, const QString& folder);
