#pragma once

// The main window: the character editor, the code fields, the charset grid and
// the commands on the charset.

#include "CharsetUnit.h"
#include "SegmentsUnit.h"

#include <QMainWindow>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QSessionManager;
class QTableView;
class QToolButton;

class CharsetModel;
class Tdlg_About;
class Tdlg_cSourceFileExport;
class Tdlg_selectFormat;
class UserDialogs;

namespace vexil {
class FileOps;
}

// A surface its owner paints, reporting a click: a left press on it and a release
// over it. The second press of a double click makes no click.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void paint(QPainter& painter);
    // position: where the button was released, in the box's coordinates.
    void clicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // The dialogs are created after the main window, with it as their parent.
    void setDialogs(Tdlg_selectFormat* selectFormat, Tdlg_cSourceFileExport* cSourceFileExport,
        Tdlg_About* about);

    // Opens a file as the Open command does once its dialog accepted the name,
    // errors included; the open dialog then starts from this file.
    void OpenFile(const std::filesystem::path& path);

    // The steps Save as writes its file with; nullptr means the system's.
    void setFileOps(vexil::FileOps* ops) { m_fileOps = ops; }

    // The segment word being edited.
    vexil::SegmentWord CurrentData() const { return m_currentData; }
    // The preview size in percent, 10 to 100.
    int PreviewZoom() const { return m_previewZoom; }
    // The grid row the commands act on; row 1 shows the first entry.
    int SelectedRow() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateCommands();
    void CreateMenu();
    void CreateControls();
    void CreateTabOrder();
    void FormCreate();
    bool FormCloseQuery();
#if QT_CONFIG(sessionmanager)
    void commitDataRequest(QSessionManager& manager);
#endif
    void mi_aboutClick();

    // Character editor
    void PaintBoxPaint(QPainter& painter);
    void PaintBoxClick(QPoint position);
    void pbox_previewPaint(QPainter& painter);
    void bbtn_decZoomClick();
    void bbtn_incZoomClick();
    void bbtn_fillClick();
    void bbtn_clearClick();
    void bbtn_invertClick();
    void SetCurrentData(vexil::SegmentWord data);
    void UpdateDataDisplay();

    // Code fields
    void labed_codeHexChange();
    void labed_codeHexExit();
    void labed_codeAsciiChange();
    void spbtn_codeUpClick();
    void spbtn_codeDownClick();
    void StepCode(int step);

    // Charset grid and commands
    void DrawGridDblClick();
    void act_charAddExecute();
    void act_charChangeExecute();
    void act_charDeleteExecute();
    void act_charMoveUpExecute();
    void act_charMoveDownExecute();
    void act_FileNewExecute();
    void act_FileOpenExecute();
    void act_FileOpenAccept(const QString& fileName);
    void OpenCharsetFile(const std::filesystem::path& path);
    void act_FileSaveAsExecute();
    void act_FileSaveAsAccept(const QString& fileName);
    void UpdateCharsetInfo();
    void SelectRow(int row);
    void KeepRowSelected();

    // Export
    void act_FileExportExecute();
    void ExportCSource();

    template <class Command> void RunCommand(Command command);

    vexil::Charset& m_charset;
    UserDialogs& m_dialogs;
    Tdlg_selectFormat* m_selectFormat = nullptr;
    Tdlg_cSourceFileExport* m_export = nullptr;
    Tdlg_About* m_about = nullptr;
    vexil::FileOps* m_fileOps = nullptr;

    // Commands
    QAction* act_FileExit = nullptr;
    QAction* act_FileOpen = nullptr;
    QAction* act_FileSaveAs = nullptr;
    QAction* act_charAdd = nullptr;
    QAction* act_charChange = nullptr;
    QAction* act_charDelete = nullptr;
    QAction* act_charMoveUp = nullptr;
    QAction* act_charMoveDown = nullptr;
    QAction* act_FileExport = nullptr;
    QAction* act_FileNew = nullptr;
    QAction* mi_about = nullptr;

    // Controls
    QWidget* Panel1 = nullptr;
    QFrame* PaintPanel = nullptr;
    TPaintBox* PaintBox = nullptr;
    QLabel* Image = nullptr;
    QPushButton* bbtn_fill = nullptr;
    QPushButton* bbtn_clear = nullptr;
    QPushButton* bbtn_invert = nullptr;
    QGroupBox* brbx_preview = nullptr;
    TPaintBox* pbox_preview = nullptr;
    QPushButton* bbtn_decZoom = nullptr;
    QLabel* lab_zoom = nullptr;
    QPushButton* bbtn_incZoom = nullptr;
    QGroupBox* grbx_data = nullptr;
    QLineEdit* labed_dataHex = nullptr;
    QLineEdit* labed_dataBin = nullptr;
    QLineEdit* labed_codeHex = nullptr;
    QWidget* spbtn_code = nullptr;
    QToolButton* spbtn_codeUp = nullptr;
    QToolButton* spbtn_codeDown = nullptr;
    QLineEdit* labed_codeDec = nullptr;
    QLineEdit* labed_codeAscii = nullptr;
    QPushButton* bbtn_AddCharacter = nullptr;
    QPushButton* bbtn_changeCharacter = nullptr;
    QGroupBox* grbx_Charset = nullptr;
    QTableView* DrawGrid = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lab_characterCount = nullptr;
    QLabel* lab_saved = nullptr;
    QPushButton* bbtn_moveUp = nullptr;
    QPushButton* bbtn_moveDown = nullptr;
    QPushButton* bbtn_deleteCharacter = nullptr;
    QPushButton* bbtn_saveAs = nullptr;
    QPushButton* bbtn_export = nullptr;

    CharsetModel* m_model = nullptr;

    std::array<QRegion, vexil::SegmentCount> SegmentRegions;
    vexil::SegmentWord m_currentData = 0;
    int m_previewZoom = 100;
    // While set, a change of the ASCII field runs nothing: the hex field's rule is
    // writing it.
    bool m_asciiChangeSuspended = false;
    // The user agreed, when the session ended, to lose the changes made so far.
    bool m_discardConfirmed = false;
    QString m_lastOpenFile;
    QString m_lastSaveFile;
};
