#include "main.h"

#include "AboutDlgUnit.h"
#include "CSourceExportDlg.h"
#include "CharsetDocument.h"
#include "CharsetPanel.h"
#include "EditorPanel.h"
#include "Errors.h"
#include "ExportText.h"
#include "ExportWindow.h"
#include "Icons.h"
#include "ImportDlg.h"
#include "LocalPath.h"
#include "SelectFormatDlg.h"
#include "TextPreviewWindow.h"
#include "UserDialogs.h"
#include "file/FileAccess.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QUndoStack>

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString ApplicationTitle = QStringLiteral("Vexilmark");
const QString CharsetFilter = QStringLiteral("Charset files [*.chs] (*.chs);;All files [*.*] (*)");
const QString CharsetSuffix = QStringLiteral("chs");
const QString CloseQuestion = QStringLiteral(
    "Your charset has been changed and not yet saved.\n\nDo you really want to exit and lose "
    "changes?");
const QString ImportQuestion = QStringLiteral(
    "Your charset has been changed and not yet saved.\n\nDo you really want to import a table "
    "and lose changes?");
// A box shows this many notes of an import at most, then how many more there are.
constexpr std::size_t ShownNotes = 20;

constexpr int ClientWidth = 489;
constexpr int ClientHeight = 480;
const QPoint StartPosition(476, 259);

// The command icons by index; 0, the check mark, belongs to no command.
constexpr const char* IconNames[]
    = { "check", "delete", "open", "save", "up", "down", "add", "change", "export", "exit", "new" };

QIcon CommandIcon(int index)
{
    return PrerenderedIcon(QStringLiteral("icons/%1").arg(QLatin1String(IconNames[index])));
}

// "short|long": the tool tip shows the short part only.
QString ShortHint(const QString& hint)
{
    return hint.section(QLatin1Char('|'), 0, 0);
}

// A button bound to a command takes its caption, glyph, hint and enabled state
// from the command and runs it when clicked.
void BindButton(QPushButton* button, QAction* action)
{
    button->setText(action->text());
    button->setIcon(action->icon());
    button->setIconSize(QSize(16, 16));
    button->setToolTip(ShortHint(action->property("hint").toString()));
    button->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::changed, button,
        [button, action] { button->setEnabled(action->isEnabled()); });
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

// The one charset file a drop carries, or an empty string.
QString DroppedCharsetFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1
        || !data->urls().first().isLocalFile())
        return {};
    const QString file = data->urls().first().toLocalFile();
    return QFileInfo(file).suffix().compare(CharsetSuffix, Qt::CaseInsensitive) == 0 ? file
                                                                                     : QString();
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
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    m_document = new CharsetDocument(m_charset, this);

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(ClientWidth, ClientHeight);
    Panel1->setBackgroundRole(QPalette::Button);
    Panel1->setAutoFillBackground(true);
    Panel1->setFont(ControlFont());
    setCentralWidget(Panel1);
    m_editor = new EditorPanel(Panel1, *m_document);
    m_charsetPanel = new CharsetPanel(Panel1, *m_document, m_dialogs);

    CreateCommands();
    CreateMenu();
    JoinPanels();
    // The window is exactly the menu bar and the client area, and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(StartPosition);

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
    m_selectFormat = selectFormat;
    m_export = cSourceFileExport;
    m_about = about;
}

// Built on first use: a start-up that builds no dialog shows the window sooner.
Tdlg_selectFormat* TForm1::selectFormatDialog()
{
    if (!m_selectFormat)
        m_selectFormat = new Tdlg_selectFormat(this);
    return m_selectFormat;
}

Tdlg_cSourceFileExport* TForm1::exportDialog()
{
    if (!m_export)
        m_export = new Tdlg_cSourceFileExport(m_charset, m_dialogs, this);
    return m_export;
}

Tdlg_import* TForm1::importDialog()
{
    if (!m_import)
        m_import = new Tdlg_import(m_dialogs, this);
    return m_import;
}

Tdlg_About* TForm1::aboutDialog()
{
    if (!m_about)
        m_about = new Tdlg_About(m_dialogs, this);
    return m_about;
}

TTextPreviewWindow* TForm1::textPreview()
{
    if (!m_textPreview)
        m_textPreview = new TTextPreviewWindow(*m_document, this);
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

void TForm1::CreateCommands()
{
    struct Command {
        QAction** action;
        const char* name;
        const char* category;
        const char* caption;
        const char* hint;
        int icon;
        void (TForm1::*handler)();
    };
    const Command commands[] = {
        { &act_FileExit, "act_FileExit", "File", "&Exit", "Exit|Exit application", 9, nullptr },
        { &act_FileOpen, "act_FileOpen", "File", "&Open...", "Open|Open existing file", 2,
            &TForm1::act_FileOpenExecute },
        { &act_FileSave, "act_FileSave", "File", "&Save", "Save|Save current file", 3,
            &TForm1::act_FileSaveExecute },
        { &act_FileSaveAs, "act_FileSaveAs", "File", "Save &as...",
            "Save as|Save current file with new name", 3, &TForm1::act_FileSaveAsExecute },
        { &act_FileImport, "act_FileImport", "File", "&Import C table...",
            "Import C table|Read a charset from a table of C source or a list of numbers", 2,
            &TForm1::act_FileImportExecute },
        { &act_charAdd, "act_charAdd", "Character", "&Add", "Add character to charset", 6,
            &TForm1::act_charAddExecute },
        { &act_charChange, "act_charChange", "Character", "&Change",
            "Change currently selected character to this data", 7, &TForm1::act_charChangeExecute },
        { &act_charDelete, "act_charDelete", "Character", "&Delete", "", 1,
            &TForm1::act_charDeleteExecute },
        { &act_charMoveUp, "act_charMoveUp", "Character", "Move &up",
            "Move current entry one position up", 4, &TForm1::act_charMoveUpExecute },
        { &act_charMoveDown, "act_charMoveDown", "Character", "Move dow&n",
            "Move current entry one position down", 5, &TForm1::act_charMoveDownExecute },
        { &act_FileExport, "act_FileExport", "File", "E&xport",
            "Export charset to special file format", 8, &TForm1::act_FileExportExecute },
        { &act_FileNew, "act_FileNew", "File", "&New", "", 10, &TForm1::act_FileNewExecute },
        { &act_charPreviewText, "act_charPreviewText", "Character", "Preview &text...",
            "Preview text|Show a text as the display shows it with this charset", -1,
            &TForm1::act_charPreviewTextExecute },
    };
    for (const Command& command : commands) {
        auto* action = new QAction(command.icon < 0 ? QIcon() : CommandIcon(command.icon),
            QLatin1String(command.caption), this);
        action->setObjectName(QLatin1String(command.name));
        action->setProperty("category", QLatin1String(command.category));
        const QString hint = QLatin1String(command.hint);
        action->setProperty("hint", hint);
        if (!hint.isEmpty()) {
            action->setToolTip(ShortHint(hint));
            action->setStatusTip(hint.section(QLatin1Char('|'), -1));
        }
        if (command.handler)
            connect(action, &QAction::triggered, this, command.handler);
        *command.action = action;
        // Reachable from anywhere in the window, not only through the menu.
        addAction(action);
    }
    // The standard exit command closes the window like its close button.
    connect(act_FileExit, &QAction::triggered, this, &QWidget::close);
    act_FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    act_FileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    // Their captions name the step: "Undo Delete"; disabled with nothing to take back.
    QUndoStack* history = m_document->undoStack();
    act_EditUndo = history->createUndoAction(this, QStringLiteral("&Undo"));
    act_EditUndo->setObjectName(QStringLiteral("act_EditUndo"));
    act_EditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    act_EditRedo = history->createRedoAction(this, QStringLiteral("&Redo"));
    act_EditRedo->setObjectName(QStringLiteral("act_EditRedo"));
    act_EditRedo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    for (QAction* action : { act_EditUndo, act_EditRedo }) {
        action->setProperty("category", QStringLiteral("Edit"));
        addAction(action);
    }
}

void TForm1::CreateMenu()
{
    QMenuBar* MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    QMenu* mi_File = MainMenu->addMenu(QStringLiteral("&File"));
    mi_File->setObjectName(QStringLiteral("mi_File"));
    mi_File->addAction(act_FileNew);
    mi_File->addAction(act_FileOpen);
    mi_File->addAction(act_FileSave);
    mi_File->addAction(act_FileSaveAs);
    mi_File->addAction(act_FileImport);
    mi_File->addSeparator()->setObjectName(QStringLiteral("N1"));
    mi_File->addAction(act_FileExit);

    QMenu* mi_Edit = MainMenu->addMenu(QStringLiteral("&Edit"));
    mi_Edit->setObjectName(QStringLiteral("mi_Edit"));
    mi_Edit->addAction(act_EditUndo);
    mi_Edit->addAction(act_EditRedo);

    QMenu* mi_character = MainMenu->addMenu(QStringLiteral("C&haracter"));
    mi_character->setObjectName(QStringLiteral("mi_character"));
    mi_character->addAction(act_charAdd);
    mi_character->addAction(act_charChange);
    mi_character->addAction(act_charDelete);
    mi_character->addSeparator()->setObjectName(QStringLiteral("N2"));
    mi_character->addAction(act_charMoveUp);
    mi_character->addAction(act_charMoveDown);
    mi_character->addSeparator()->setObjectName(QStringLiteral("N4"));
    mi_character->addAction(act_charPreviewText);

    QMenu* N3 = MainMenu->addMenu(QStringLiteral("?"));
    N3->setObjectName(QStringLiteral("N3"));
    QAction* mi_about = N3->addAction(QStringLiteral("About"));
    mi_about->setObjectName(QStringLiteral("mi_about"));
    connect(mi_about, &QAction::triggered, this, &TForm1::mi_aboutClick);

    // F10 opens the menu bar at its first menu, as on Windows.
    auto* act_MenuBar = new QAction(this);
    act_MenuBar->setObjectName(QStringLiteral("act_MenuBar"));
    act_MenuBar->setShortcut(QKeySequence(Qt::Key_F10));
    connect(act_MenuBar, &QAction::triggered, MainMenu,
        [MainMenu] { MainMenu->setActiveAction(MainMenu->actions().first()); });
    addAction(act_MenuBar);
}

void TForm1::JoinPanels()
{
    QWidget* surface = centralWidget();
    const struct {
        const char* button;
        QAction* action;
    } bindings[] = { { "bbtn_AddCharacter", act_charAdd },
        { "bbtn_changeCharacter", act_charChange }, { "bbtn_moveUp", act_charMoveUp },
        { "bbtn_moveDown", act_charMoveDown }, { "bbtn_deleteCharacter", act_charDelete },
        { "bbtn_saveAs", act_FileSaveAs }, { "bbtn_export", act_FileExport } };
    for (const auto& binding : bindings)
        BindButton(surface->findChild<QPushButton*>(QLatin1String(binding.button)), binding.action);
    // Each marked letter of the window does one thing: Add and Change keep A and C,
    // the Character menu takes h, and the Save as button, whose a is Add's, v.
    surface->findChild<QPushButton*>(QStringLiteral("bbtn_saveAs"))
        ->setText(QStringLiteral("Sa&ve as..."));

    const char* const tabOrder[] = { "bbtn_decZoom", "bbtn_incZoom", "labed_dataHex",
        "labed_dataBin", "bbtn_AddCharacter", "labed_codeHex", "bbtn_changeCharacter",
        "labed_codeAscii", "labed_codeDec", "DrawGrid", "bbtn_deleteCharacter", "bbtn_moveUp",
        "bbtn_moveDown", "bbtn_saveAs", "bbtn_export", "bbtn_fill", "bbtn_clear", "bbtn_invert" };
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(surface->findChild<QWidget*>(QLatin1String(tabOrder[i - 1])),
            surface->findChild<QWidget*>(QLatin1String(tabOrder[i])));

    connect(m_charsetPanel, &CharsetPanel::entryActivated, m_editor, &EditorPanel::LoadEntry);
    // Every change of the charset ends an earlier agreement to lose the changes.
    const auto forgetDiscard = [this] { m_discardConfirmed = false; };
    connect(m_document->undoStack(), &QUndoStack::indexChanged, this, forgetDiscard);
    connect(m_document, &CharsetDocument::unsavedChanged, this, forgetDiscard);
    connect(m_document->model(), &QAbstractItemModel::modelReset, this, forgetDiscard);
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

// ---------------------------------------------------------------------------
// Closing

bool TForm1::FormCloseQuery()
{
    if (!CharsetChanged() || m_discardConfirmed)
        return true;
    return m_dialogs.askYesCancel(this, CloseQuestion);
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
    if (!CharsetChanged() || m_discardConfirmed)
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

template <class Command> void TForm1::RunCommand(Command command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(m_dialogs, this, QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
    }
}

void TForm1::act_charAddExecute()
{
    RunCommand([this] { m_charsetPanel->Add(m_editor->CodeText(), m_editor->CurrentData()); });
}

void TForm1::act_charChangeExecute()
{
    RunCommand([this] { m_charsetPanel->Change(m_editor->CodeText(), m_editor->CurrentData()); });
}

void TForm1::act_charDeleteExecute()
{
    RunCommand([this] { m_charsetPanel->Delete(); });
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
    m_document->clear();
}

void TForm1::act_FileOpenExecute()
{
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Open,
        QStringLiteral("Load charset"), CharsetFilter, CharsetSuffix, m_lastOpenFile);
    if (!fileName.isEmpty())
        act_FileOpenAccept(fileName);
}

void TForm1::OpenFile(const std::filesystem::path& path)
{
    m_lastOpenFile = PathText(path);
    OpenCharsetFile(path);
}

void TForm1::act_FileOpenAccept(const QString& fileName)
{
    OpenCharsetFile(LocalPath(fileName));
}

void TForm1::OpenCharsetFile(const std::filesystem::path& path)
{
    RunCommand([this, &path] { m_document->open(path); });
}

void TForm1::act_FileSaveExecute()
{
    if (m_document->fileName().empty())
        act_FileSaveAsExecute();
    else
        SaveTo(m_document->fileName());
}

void TForm1::act_FileSaveAsExecute()
{
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Save,
        QStringLiteral("Save charset as"), CharsetFilter, CharsetSuffix, m_lastSaveFile);
    if (!fileName.isEmpty())
        act_FileSaveAsAccept(fileName);
}

void TForm1::act_FileSaveAsAccept(const QString& fileName)
{
    SaveTo(LocalPath(fileName));
}

void TForm1::SaveTo(const std::filesystem::path& path)
{
    // A copy: the document's own file name is replaced while it is saved.
    RunCommand([this, path] { m_document->saveAs(path); });
}

void TForm1::act_FileImportExecute()
{
    if (CharsetChanged() && !m_discardConfirmed && !m_dialogs.askYesCancel(this, ImportQuestion))
        return;
    const QString fileName = AskRememberedFile(m_dialogs, this, FileRequest::Open,
        QStringLiteral("Import C table"), ImportFileFilter(), QString(), m_lastImportFile);
    if (!fileName.isEmpty())
        ImportTable(LocalPath(fileName));
}

// The charset takes the table's entries as Open takes a file's.
void TForm1::ImportTable(const std::filesystem::path& path)
{
    std::vector<std::string> notes;
    try {
        Tdlg_import* dialog = importDialog();
        dialog->Prepare(path, m_export ? m_export->AssignmentName() : QString());
        if (dialog->exec() != QDialog::Accepted)
            return;
        notes = m_document->importTable(path,
            dialog->Settings(m_export ? m_export->ShownAssignment() : vexil::DefaultAssignment));
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(m_dialogs, this, QStringLiteral("Out of memory"));
        return;
    } catch (const std::exception& error) {
        ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
        return;
    }
    // Once, in a box: the charset differs from the table, which a firmware
    // engineer must not miss, and the window has no status line.
    if (notes.empty())
        return;
    // Each note a sentence of its own, ended as the error boxes end theirs.
    std::string text = "Not every bit of the table could be taken over:\n";
    for (std::size_t i = 0; i < std::min(notes.size(), ShownNotes); ++i)
        text += '\n' + vexil::UserMessage(notes[i]);
    if (notes.size() > ShownNotes)
        text += "\n... and " + std::to_string(notes.size() - ShownNotes) + " more.";
    m_dialogs.showNotice(this, ErrorMessageText(text));
}

void TForm1::act_FileExportExecute()
{
    RunCommand([this] {
        Tdlg_selectFormat* selectFormat = selectFormatDialog();
        if (selectFormat->exec() == QDialog::Accepted && selectFormat->GetSelectedFormat() == 0)
            exportDialog()->exec();
    });
}

void TForm1::act_charPreviewTextExecute()
{
    textPreview()->ShowBeside(*this);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedCharsetFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// A dropped charset file opens as with Open.
void TForm1::dropEvent(QDropEvent* event)
{
    const QString file = DroppedCharsetFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    m_lastOpenFile = file;
    act_FileOpenAccept(file);
}
