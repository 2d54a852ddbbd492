#pragma once

// The main window: the frame that joins the character editor and the charset
// panel, with the commands, the menus, the dialogs and closing.

#include "CharsetUnit.h"
#include "SegmentsUnit.h"

#include <QMainWindow>
#include <QString>

#include <filesystem>

class QAction;
class QSessionManager;

class CharsetDocument;
class CharsetPanel;
class EditorPanel;
class FileFlows;
class Tdlg_About;
class Tdlg_cSourceFileExport;
class Tdlg_import;
class Tdlg_selectFormat;
class TTextPreviewWindow;
class UserDialogs;

namespace vexil {
class FileOps;
}

// The calls of the session manager that the end of a session (logging out)
// makes; QSessionManager's in the program, a script's in tests.
class SessionEnd {
public:
    virtual ~SessionEnd() = default;
    virtual bool allowsInteraction() = 0;
    virtual void release() = 0;
    virtual void cancel() = 0;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // Dialogs to use in place of the window's own, with it as their parent. The
    // window otherwise builds each of its dialogs when first shown and keeps it,
    // with its settings, for the rest of the run.
    void setDialogs(Tdlg_selectFormat* selectFormat, Tdlg_cSourceFileExport* cSourceFileExport,
        Tdlg_About* about);
    Tdlg_selectFormat* selectFormatDialog();
    Tdlg_cSourceFileExport* exportDialog();
    Tdlg_import* importDialog();
    Tdlg_About* aboutDialog();
    // The text preview, built when first opened and kept for the run.
    TTextPreviewWindow* textPreview();

    // Opens a file as the Open command does once its dialog accepted the name,
    // errors included; the open dialog then starts from this file.
    void OpenFile(const std::filesystem::path& path);

    // The steps Save and Save as write their file with; nullptr means the system's.
    void setFileOps(vexil::FileOps* ops);

    // The session is ending: unsaved changes ask as closing does, and Cancel
    // cancels the end of the session.
    void AnswerSessionEnd(SessionEnd& manager);

    // The segment word being edited.
    vexil::SegmentWord CurrentData() const;
    // The preview size in percent, 10 to 100.
    int PreviewZoom() const;
    // The grid row the commands act on; row 1 shows the first entry.
    int SelectedRow() const;
    // The charset holds changes that no file holds: "not saved" shows, and
    // closing asks first.
    bool CharsetChanged() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The commands, the menus, the buttons bound to commands and the keyboard
    // order, from their tables in MainCommands.cpp.
    void CreateCommands();
    void CreateMenu();
    void JoinPanels();
    void KeepOnScreen();
    void UpdateTitle();
    // Unsaved changes that the user has not yet agreed to lose.
    bool HasChangesToLose() const;
    bool FormCloseQuery();
#if QT_CONFIG(sessionmanager)
    void commitDataRequest(QSessionManager& manager);
#endif
    void mi_aboutClick();

    void act_charAddExecute();
    void act_charChangeExecute();
    void act_charDeleteExecute();
    void act_charMoveUpExecute();
    void act_charMoveDownExecute();
    void act_FileNewExecute();
    void act_FileOpenExecute();
    void act_FileOpenAccept(const QString& fileName);
    void act_FileSaveExecute();
    void act_FileSaveAsExecute();
    void act_FileSaveAsAccept(const QString& fileName);
    void act_FileImportExecute();
    void act_FileExportExecute();
    void act_charPreviewTextExecute();
    void act_charDecimalPointExecute();

    vexil::Charset& m_charset;
    UserDialogs& m_dialogs;
    Tdlg_About* m_about = nullptr;
    TTextPreviewWindow* m_textPreview = nullptr;

    CharsetDocument* m_document = nullptr;
    EditorPanel* m_editor = nullptr;
    CharsetPanel* m_charsetPanel = nullptr;
    FileFlows* m_files = nullptr;

    QAction* act_FileExit = nullptr;
    QAction* act_FileOpen = nullptr;
    QAction* act_FileSave = nullptr;
    QAction* act_FileSaveAs = nullptr;
    QAction* act_FileImport = nullptr;
    QAction* act_charAdd = nullptr;
    QAction* act_charChange = nullptr;
    QAction* act_charDelete = nullptr;
    QAction* act_charMoveUp = nullptr;
    QAction* act_charMoveDown = nullptr;
    QAction* act_charPreviewText = nullptr;
    QAction* act_charDecimalPoint = nullptr;
    QAction* act_FileExport = nullptr;
    QAction* act_FileNew = nullptr;
    QAction* act_EditUndo = nullptr;
    QAction* act_EditRedo = nullptr;

    // The user agreed, when the session ended, to lose the changes made so far.
    bool m_discardConfirmed = false;
    bool m_placed = false;
};
