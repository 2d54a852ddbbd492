#pragma once

// The file commands of the main window: Open, Save, Save as, Import and Export,
// with the file dialogs' last names and the dialogs of the import and the
// export, each built when first shown and kept, with its settings, for the run.

#include "CharsetUnit.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class CharsetDocument;
class QWidget;
class Tdlg_cSourceFileExport;
class Tdlg_import;
class Tdlg_selectFormat;
class UserDialogs;

// Whether a file's name ends as a charset file's does, in any case.
bool IsCharsetFileName(const QString& fileName);
// The files a table or its headers come in, for the file dialogs.
QString ImportFileFilter();
// Whether a file's name ends as those do (.h, .c, .hpp, .cpp, .ino, .txt), in
// any case: a drop of one opens the import.
bool IsTableFileName(const QString& fileName);

// The question before unsaved changes are lost to action ("exit", "import a
// table"), which closing, New, Open and Import ask alike.
QString LoseChangesQuestion(const QString& action);

class FileFlows : public QObject {
    Q_OBJECT
public:
    // window: the parent of the dialogs and boxes.
    FileFlows(QWidget& window, CharsetDocument& document, const vexil::Charset& charset,
        UserDialogs& dialogs);

    void setDialogs(Tdlg_selectFormat* selectFormat, Tdlg_cSourceFileExport* cSourceFileExport);
    Tdlg_selectFormat* selectFormatDialog();
    Tdlg_cSourceFileExport* exportDialog();
    Tdlg_import* importDialog();

    // askFirst: the charset holds changes that replacing it would lose; the
    // user is asked before anything else, and Cancel changes nothing.
    void New(bool askFirst);
    // Open asks for a file; an accepted name is opened. OpenFile opens the
    // program's argument and OpenDropped a dropped file; the open dialog then
    // starts from either.
    void Open(bool askFirst);
    void OpenAccepted(const QString& fileName);
    void OpenFile(const std::filesystem::path& path);
    void OpenDropped(const QString& fileName, bool askFirst);
    // Save writes to the document's file, or asks for a name as Save as does.
    void Save();
    void SaveAs();
    void SaveAsAccepted(const QString& fileName);
    // askFirst: the charset holds changes that replacing it would lose;
    // selectedRow: the grid's, which undoing an import that adds selects again.
    void Import(bool askFirst, int selectedRow);
    // A dropped table: the import dialog opens with it.
    void ImportDropped(const QString& fileName, bool askFirst, int selectedRow);
    void Export();

private:
    // False when the user keeps the changes.
    bool MayLoseChanges(bool askFirst, const QString& action);
    void OpenCharsetFile(const std::filesystem::path& path);
    void SaveTo(const std::filesystem::path& path);
    // askFirst: the question before replacing is still to be asked.
    void ImportTable(const std::filesystem::path& path, bool askFirst, int selectedRow);
    std::vector<std::string> ImportAccepted(
        Tdlg_import& dialog, const std::filesystem::path& path, bool askFirst, int selectedRow);

    QWidget& m_window;
    CharsetDocument& m_document;
    const vexil::Charset& m_charset;
    UserDialogs& m_dialogs;
    Tdlg_selectFormat* m_selectFormat = nullptr;
    Tdlg_cSourceFileExport* m_export = nullptr;
    Tdlg_import* m_import = nullptr;
    // The table and headers the charset's entries were imported from, since
    // the last New or Open; no export may replace them.
    std::vector<std::filesystem::path> m_importedFiles;
    QString m_lastOpenFile;
    QString m_lastSaveFile;
    QString m_lastImportFile;
};
