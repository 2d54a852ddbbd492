/*
 * Builds the main window's commands as QAction objects and joins them to the menu bar, the
 * shortcuts and the panels' buttons, so that one action carries the caption, hint and enabled
 * state wherever its command appears. CreateCommands has to run first and needs m_document:
 * CreateMenu then looks the actions up by object name among the window's direct children, and
 * JoinPanels takes them from the act_ members. JoinPanels also needs the central widget with its
 * named controls, the charset panel and the editor to exist. A click on a bound button triggers
 * the action, which calls the handler listed in the command table. RunCommand stands apart from
 * this set-up: it runs a step and turns its exceptions into error messages.
 */
#include "MainCommands.h"

#include "CharsetDocument.h"
#include "CharsetPanel.h"
#include "EditorPanel.h"
#include "ExportText.h"
#include "Icons.h"
#include "UserDialogs.h"
#include "main.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUndoStack>

#include <exception>
#include <new>

namespace {

// The command icons by index; 0, the check mark, belongs to no command.
constexpr const char* IconNames[]
    = { "check", "delete", "open", "save", "up", "down", "add", "change", "export", "exit", "new" };

// The index must be 0 to 10, as nothing checks it here; CreateCommands handles its -1, no icon,
// before calling. Index 9 gives "exit" and so loads icons/exit.
QIcon CommandIcon(int index)
{
    return PrerenderedIcon(QStringLiteral("icons/%1").arg(QLatin1String(IconNames[index])));
}

// "short|long": the tool tip shows the short part only.
QString ShortHint(const QString& hint)
{
    // A hint without a bar comes back whole: "Open|Open existing file" gives "Open", while "Add
    // character to charset" stays as it is.
    return hint.section(QLatin1Char('|'), 0, 0);
}

// A button bound to a command takes its caption, glyph, hint and enabled state
// from the command and runs it when clicked.
void BindButton(QPushButton* button, QAction* action)
{
    // Caption, icon and hint are copied once, here; a later change of them in the action does not
    // reach the button.
    button->setText(action->text());
    button->setIcon(action->icon());
    button->setIconSize(QSize(16, 16));
    button->setToolTip(ShortHint(action->property("hint").toString()));
    button->setEnabled(action->isEnabled());
    // Only the enabled state is kept in step, so a caption given to the button after binding
    // survives, as JoinPanels needs for Save as. The button is the connection's context, so the
    // lambda is dropped when the button is destroyed.
    QObject::connect(action, &QAction::changed, button,
        [button, action] { button->setEnabled(action->isEnabled()); });
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

// The platform's keys for a standard command, or the given one where it has none.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const QKeySequence& otherwise)
{
    // Some platforms define no binding for some standard keys, and the list is then empty; without
    // the fallback the command would have no shortcut there.
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QList<QKeySequence> { otherwise } : keys;
}

// A menu's entries: a command by its name, a separator, or an item of the menu's
// own.
struct MenuEntry {
    // The kind decides which fields count: a Command is found by its name and brings its own
    // caption, a Separator uses only its name, and an Item uses both.
    enum Kind { Command, Separator, Item };
    Kind kind;
    const char* name;
    const char* caption;
};

// The entries are a view of an array that lives only as long as the MenuPlace initialized with it.
// Use them in place, as CreateMenu does; a copy that outlives the table would refer to a dead
// array.
struct MenuPlace {
    const char* name;
    const char* caption;
    std::initializer_list<MenuEntry> entries;
};

} // namespace

void RunCommand(UserDialogs& dialogs, QWidget* parent, const std::function<void()>& command)
{
    // std::bad_alloc derives from std::exception, so its handler must come first or it would never
    // be reached. An exception of another type passes through to the caller.
    try {
        command();
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(dialogs, parent, QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        ShowErrorMessage(dialogs, parent, ErrorMessageText(error.what()));
    }
}

void TForm1::CreateCommands()
{
    // The action field points to the window's member that receives the new QAction. A null handler
    // means that the command is connected separately after the loop, as Exit and the decimal point
    // are.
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
        { &act_charDecimalPoint, "act_charDecimalPoint", "Character", "Decimal &point and comma",
            "Decimal point and comma|Show the decimal point and the comma beside the digit, "
            "bits 14 and 15, and edit them with a click",
            -1, nullptr },
    };
    for (const Command& command : commands) {
        // A negative icon must be caught here, since it would index IconNames out of range.
        auto* action = new QAction(command.icon < 0 ? QIcon() : CommandIcon(command.icon),
            QLatin1String(command.caption), this);
        // The object name is the key by which CreateMenu finds the action, so a name changed in
        // the table must be changed there too.
        action->setObjectName(QLatin1String(command.name));
        action->setProperty("category", QLatin1String(command.category));
        const QString hint = QLatin1String(command.hint);
        // Stored whole, even when empty, because BindButton reads it back. Delete has no hint, so
        // its button gets an empty tool tip.
        action->setProperty("hint", hint);
        if (!hint.isEmpty()) {
            action->setToolTip(ShortHint(hint));
            // Section -1 is the part after the last bar: Save as shows "Save current file with new
            // name" in the status bar. A hint without a bar serves whole as both tool tip and
            // status tip.
            action->setStatusTip(hint.section(QLatin1Char('|'), -1));
        }
        if (command.handler)
            connect(action, &QAction::triggered, this, command.handler);
        *command.action = action;
        // Reachable from anywhere in the window, not only through the menu.
        addAction(action);
    }
    // Unchecked at every start; its state follows the user's toggle.
    act_charDecimalPoint->setCheckable(true);
    // Unlike triggered, toggled is also emitted when code changes the check state, and only when
    // the state really changes.
    connect(act_charDecimalPoint, &QAction::toggled, this, &TForm1::act_charDecimalPointExecute);
    // The standard exit command closes the window like its close button.
    connect(act_FileExit, &QAction::triggered, this, &QWidget::close);
    act_FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    act_FileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    act_FileNew->setShortcuts(StandardKeys(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)));
    act_FileSaveAs->setShortcuts(
        StandardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    act_FileExit->setShortcuts(
        StandardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));

    // Their captions name the step: "Undo Delete"; disabled with nothing to take back.
    QUndoStack* history = m_document->undoStack();
    // The undo stack keeps the text and enabled state of this action and the redo action up to
    // date. Passing the window as parent makes them direct children, which the lookup in
    // CreateMenu requires.
    act_EditUndo = history->createUndoAction(this, QStringLiteral("&Undo"));
    act_EditUndo->setObjectName(QStringLiteral("act_EditUndo"));
    act_EditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    act_EditRedo = history->createRedoAction(this, QStringLiteral("&Redo"));
    act_EditRedo->setObjectName(QStringLiteral("act_EditRedo"));
    act_EditRedo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    // These two did not go through the command table, so they get their category and their place
    // in the window here.
    for (QAction* action : { act_EditUndo, act_EditRedo }) {
        action->setProperty("category", QStringLiteral("Edit"));
        addAction(action);
    }
}

void TForm1::CreateMenu()
{
    using E = MenuEntry;
    const MenuPlace menus[] = {
        { "mi_File", "&File",
            { { E::Command, "act_FileNew", "" }, { E::Command, "act_FileOpen", "" },
                { E::Command, "act_FileSave", "" }, { E::Command, "act_FileSaveAs", "" },
                { E::Command, "act_FileImport", "" }, { E::Separator, "N1", "" },
                { E::Command, "act_FileExit", "" } } },
        { "mi_Edit", "&Edit",
            { { E::Command, "act_EditUndo", "" }, { E::Command, "act_EditRedo", "" } } },
        { "mi_character", "C&haracter",
            { { E::Command, "act_charAdd", "" }, { E::Command, "act_charChange", "" },
                { E::Command, "act_charDelete", "" }, { E::Separator, "N2", "" },
                { E::Command, "act_charMoveUp", "" }, { E::Command, "act_charMoveDown", "" },
                { E::Separator, "N4", "" }, { E::Command, "act_charPreviewText", "" },
                { E::Command, "act_charDecimalPoint", "" } } },
        { "N3", "?", { { E::Item, "mi_about", "About" } } },
    };
    QMenuBar* MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    for (const MenuPlace& place : menus) {
        QMenu* menu = MainMenu->addMenu(QLatin1String(place.caption));
        menu->setObjectName(QLatin1String(place.name));
        for (const MenuEntry& entry : place.entries) {
            switch (entry.kind) {
            case MenuEntry::Command:
                // The search stops at the window's direct children, where CreateCommands put the
                // actions. A misspelt name compiles and shows only at run time, as a null result.
                menu->addAction(
                    findChild<QAction*>(QLatin1String(entry.name), Qt::FindDirectChildrenOnly));
                break;
            case MenuEntry::Separator:
                menu->addSeparator()->setObjectName(QLatin1String(entry.name));
                break;
            case MenuEntry::Item:
                // This action is created by the menu and belongs to it, not to the window, so the
                // lookup of mi_about below has to search recursively.
                menu->addAction(QLatin1String(entry.caption))
                    ->setObjectName(QLatin1String(entry.name));
                break;
            }
        }
    }
    connect(findChild<QAction*>(QStringLiteral("mi_about")), &QAction::triggered, this,
        &TForm1::mi_aboutClick);

    // F10 opens the menu bar at its first menu, as on Windows.
    auto* act_MenuBar = new QAction(this);
    act_MenuBar->setObjectName(QStringLiteral("act_MenuBar"));
    act_MenuBar->setShortcut(QKeySequence(Qt::Key_F10));
    // Taking the first action relies on the menu bar having at least one menu, which the table
    // above ensures.
    connect(act_MenuBar, &QAction::triggered, MainMenu,
        [MainMenu] { MainMenu->setActiveAction(MainMenu->actions().first()); });
    // The action is in no menu, so its shortcut works only because the window itself holds it.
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
    // Each name must match a button inside the central widget, since BindButton uses the pointer
    // without a check.
    for (const auto& binding : bindings)
        BindButton(surface->findChild<QPushButton*>(QLatin1String(binding.button)), binding.action);
    // Each marked letter of the window does one thing: Add and Change keep A and C,
    // the Character menu takes h, and the Save as button, whose a is Add's, v.
    surface->findChild<QPushButton*>(QStringLiteral("bbtn_saveAs"))
        ->setText(QStringLiteral("Sa&ve as..."));

    // Each call places the second widget right after the first, so the pairs must be chained in
    // order: 18 names make 17 calls, from bbtn_decZoom and bbtn_incZoom to bbtn_clear and
    // bbtn_invert.
    const char* const tabOrder[] = { "bbtn_decZoom", "bbtn_incZoom", "labed_dataHex",
        "labed_dataBin", "bbtn_AddCharacter", "labed_codeHex", "bbtn_changeCharacter",
        "labed_codeAscii", "labed_codeDec", "DrawGrid", "bbtn_deleteCharacter", "bbtn_moveUp",
        "bbtn_moveDown", "bbtn_saveAs", "bbtn_export", "bbtn_fill", "bbtn_clear", "bbtn_invert" };
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(surface->findChild<QWidget*>(QLatin1String(tabOrder[i - 1])),
            surface->findChild<QWidget*>(QLatin1String(tabOrder[i])));

    // Delete in the grid is the Delete command, one step as its button's.
    auto* gridDelete = new QAction(this);
    gridDelete->setObjectName(QStringLiteral("act_gridDelete"));
    gridDelete->setShortcut(QKeySequence::Delete);
    // The key acts only while the grid has the focus; with a wider context it would take Delete
    // away from the text fields.
    gridDelete->setShortcutContext(Qt::WidgetShortcut);
    auto* grid = surface->findChild<QWidget*>(QStringLiteral("DrawGrid"));
    grid->addAction(gridDelete);
    // Going through trigger keeps the command's own state in force: while act_charDelete is
    // disabled, the key does nothing.
    connect(gridDelete, &QAction::triggered, act_charDelete, &QAction::trigger);

    connect(m_charsetPanel, &CharsetPanel::entryActivated, m_editor, &EditorPanel::LoadEntry);
    // Every change of the charset ends an earlier agreement to lose the changes.
    const auto forgetDiscard = [this] { m_discardConfirmed = false; };
    // Three signals are needed because they cover different changes: a step done, undone or
    // redone, a change of the unsaved state, and a model reset, which need not move the undo
    // index.
    connect(m_document->undoStack(), &QUndoStack::indexChanged, this, forgetDiscard);
    connect(m_document, &CharsetDocument::unsavedChanged, this, forgetDiscard);
    connect(m_document->model(), &QAbstractItemModel::modelReset, this, forgetDiscard);
}
