#include "main.h"

#include "AboutDlgUnit.h"
#include "CharsetDocument.h"
#include "CharsetPanel.h"
#include "EditorPanel.h"
#include "ExportWindow.h"
#include "FileFlows.h"
#include "Icons.h"
#include "LocalPath.h"
#include "MainCommands.h"
#include "TextPreviewWindow.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMimeData>
#include <QScreen>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace {

const QString ApplicationTitle = QStringLiteral("Vexilmark");

constexpr int ClientWidth = 489;
constexpr int ClientHeight = 480;
const QPoint StartPosition(476, 259);

// The one charset file or C table a drop carries, or an empty string.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1
        || !data->urls().first().isLocalFile())
        return {};
    const QString file = data->urls().first().toLocalFile();
    return IsCharsetFileName(file) || IsTableFileName(file) ? file : QString();
}

} // namespace

TForm1::TForm1(vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_charset(charset)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle);
    // The application's icon, when the program has set one, serves the window
    // too: its pictures are read once.
    if (QApplication::windowIcon().isNull())
        setWindowIcon(WindowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    m_document = new CharsetDocument(m_charset, this);

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The layout's size is the least; the grid takes any room beyond it.
    Panel1->setMinimumSize(ClientWidth, ClientHeight);
    Panel1->setBackgroundRole(QPalette::Button);
    Panel1->setAutoFillBackground(true);
    Panel1->setFont(ControlFont());
    setCentralWidget(Panel1);
    m_editor = new EditorPanel(Panel1, *m_document);
    m_charsetPanel = new CharsetPanel(Panel1, *m_document, m_dialogs);
    m_files = new FileFlows(*this, *m_document, m_charset, m_dialogs);

    CreateCommands();
    CreateMenu();
    JoinPanels();
    // The window opens as the menu bar and the client area, and grows from there.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    resize(minimumSizeHint());
    move(StartPosition);
    connect(m_document, &CharsetDocument::fileNameChanged, this, &TForm1::UpdateTitle);
    connect(m_document, &CharsetDocument::unsavedChanged, this, &TForm1::UpdateTitle);
    UpdateTitle();

#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::commitDataRequest);
#endif
}

// The document goes with the window's children, after this part of the window.
TForm1::~TForm1()
{
    m_document->undoStack()->disconnect(this);
    m_document->model()->disconnect(this);
    m_document->disconnect(this);
}

void TForm1::setDialogs(
    Tdlg_selectFormat* selectFormat, Tdlg_cSourceFileExport* cSourceFileExport, Tdlg_About* about)
{
    m_files->setDialogs(selectFormat, cSourceFileExport);
    m_about = about;
}

Tdlg_selectFormat* TForm1::selectFormatDialog()
{
    return m_files->selectFormatDialog();
}

Tdlg_cSourceFileExport* TForm1::exportDialog()
{
    return m_files->exportDialog();
}

Tdlg_import* TForm1::importDialog()
{
    return m_files->importDialog();
}

// Built on first use, as the dialogs of the file commands are.
Tdlg_About* TForm1::aboutDialog()
{
    if (!m_about)
        m_about = new Tdlg_About(m_dialogs, this);
    return m_about;
}

TTextPreviewWindow* TForm1::textPreview()
{
    if (!m_textPreview) {
        m_textPreview = new TTextPreviewWindow(*m_document, this);
        m_textPreview->SetMarksShown(act_charDecimalPoint->isChecked());
    }
    return m_textPreview;
}

vexil::SegmentWord TForm1::CurrentData() const
{
    return m_editor->CurrentData();
}

int TForm1::PreviewZoom() const
{
    return m_editor->PreviewZoom();
}

int TForm1::SelectedRow() const
{
    return m_charsetPanel->SelectedRow();
}

bool TForm1::CharsetChanged() const
{
    return m_document->isUnsaved();
}

void TForm1::setFileOps(vexil::FileOps* ops)
{
    m_document->setFileOps(ops);
}

// The start position, moved as little as needed to lie on the screen that shows
// it: with a large scale factor the screen has fewer device-independent pixels.
void TForm1::KeepOnScreen()
{
    QScreen* shown = screen();
    if (!shown)
        return;
    const QRect available = shown->availableGeometry();
    const QSize size = frameGeometry().size();
    const int x = std::max(
        available.left(), std::min(StartPosition.x(), available.right() + 1 - size.width()));
    const int y = std::max(
        available.top(), std::min(StartPosition.y(), available.bottom() + 1 - size.height()));
    move(x, y);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Its size is known once it is shown; later moves are the user's.
    if (!std::exchange(m_placed, true))
        KeepOnScreen();
}

// The file's name with the platform's mark of unsaved changes and the program's
// name, as the platform puts them; the program's name alone without a file.
void TForm1::UpdateTitle()
{
    const std::filesystem::path& file = m_document->fileName();
    setWindowModified(false);
    if (file.empty()) {
        setWindowFilePath(QString());
        setWindowTitle(ApplicationTitle);
        return;
    }
    setWindowFilePath(PathText(file));
#ifdef Q_OS_MACOS
    // The file's name alone, with its icon in the title bar.
    setWindowTitle(QString());
#else
    // The file, its mark of unsaved changes where "[*]" stands, and the program.
    setWindowTitle(
        QFileInfo(PathText(file)).fileName() + QStringLiteral("[*] - ") + ApplicationTitle);
#endif
    setWindowModified(CharsetChanged());
}

// ---------------------------------------------------------------------------
// Closing

bool TForm1::HasChangesToLose() const
{
    return CharsetChanged() && !m_discardConfirmed;
}

bool TForm1::FormCloseQuery()
{
    if (!HasChangesToLose())
        return true;
    return m_dialogs.askYesCancel(this, LoseChangesQuestion("exit"), DefaultAnswer::Yes);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TForm1::AnswerSessionEnd(SessionEnd& manager)
{
    if (!HasChangesToLose())
        return;
    // Without leave to interact the session ends regardless; there is nobody to ask.
    if (!manager.allowsInteraction())
        return;
    const bool discard = FormCloseQuery();
    manager.release();
    if (discard)
        m_discardConfirmed = true;
    else
        manager.cancel();
}

#if QT_CONFIG(sessionmanager)
void TForm1::commitDataRequest(QSessionManager& manager)
{
    class QtSessionEnd final : public SessionEnd {
    public:
        explicit QtSessionEnd(QSessionManager& manager)
            : m_manager(manager)
        {
        }
        bool allowsInteraction() override { return m_manager.allowsInteraction(); }
        void release() override { m_manager.release(); }
        void cancel() override { m_manager.cancel(); }

    private:
        QSessionManager& m_manager;
    } session(manager);
    AnswerSessionEnd(session);
}
#endif

void TForm1::mi_aboutClick()
{
    aboutDialog()->exec();
}

// ---------------------------------------------------------------------------
// Commands

void TForm1::act_charAddExecute()
{
    RunCommand(m_dialogs, this,
        [this] { m_charsetPanel->Add(m_editor->CodeText(), m_editor->CurrentData()); });
}

void TForm1::act_charChangeExecute()
{
    RunCommand(m_dialogs, this,
        [this] { m_charsetPanel->Change(m_editor->CodeText(), m_editor->CurrentData()); });
}

void TForm1::act_charDeleteExecute()
{
    RunCommand(m_dialogs, this, [this] { m_charsetPanel->Delete(); });
}

void TForm1::act_charMoveUpExecute()
{
    m_charsetPanel->MoveUp();
}

void TForm1::act_charMoveDownExecute()
{
    m_charsetPanel->MoveDown();
}

void TForm1::act_FileNewExecute()
{
    m_files->New(HasChangesToLose());
}

void TForm1::act_FileOpenExecute()
{
    m_files->Open(HasChangesToLose());
}

void TForm1::OpenFile(const std::filesystem::path& path)
{
    m_files->OpenFile(path);
}

void TForm1::act_FileOpenAccept(const QString& fileName)
{
    m_files->OpenAccepted(fileName);
}

void TForm1::act_FileSaveExecute()
{
    m_files->Save();
}

void TForm1::act_FileSaveAsExecute()
{
    m_files->SaveAs();
}

void TForm1::act_FileSaveAsAccept(const QString& fileName)
{
    m_files->SaveAsAccepted(fileName);
}

void TForm1::act_FileImportExecute()
{
    m_files->Import(HasChangesToLose(), SelectedRow());
}

void TForm1::act_FileExportExecute()
{
    m_files->Export();
}

void TForm1::act_charPreviewTextExecute()
{
    textPreview()->ShowBeside(*this);
}

// The point and the comma, shown or not in every picture of the window; part of
// no file, so each run starts without them.
void TForm1::act_charDecimalPointExecute()
{
    const bool shown = act_charDecimalPoint->isChecked();
    m_editor->SetMarksShown(shown);
    m_charsetPanel->SetMarksShown(shown);
    if (m_textPreview)
        m_textPreview->SetMarksShown(shown);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// A dropped charset file opens as with Open; a dropped table opens the import
// dialog with it. The drop is accepted first: the source of a drag waits for
// that answer, not for the dialogs that follow.
void TForm1::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    if (IsCharsetFileName(file))
        m_files->OpenDropped(file, HasChangesToLose());
    else
        m_files->ImportDropped(file, HasChangesToLose(), SelectedRow());
}
