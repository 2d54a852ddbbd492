// The main window's frame: start-up state, layout, menu, commands, file dialogs,
// the close question and the error box.

#include "ScopedEnvironment.h"
#include "UserDialogs.h"
#include "test_main_window.h"

#include <QScreen>
#include <QSettings>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <map>

using Frame = MainWindowTest;

TEST_F(Frame, StartsEmptyWithTheCodeFieldAtZero)
{
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Vexilmark");
    EXPECT_FALSE(window->windowIcon().pixmap(32, 32).isNull());
    EXPECT_EQ(text("labed_codeHex"), "0x00");
    EXPECT_EQ(text("labed_codeDec"), "0");
    EXPECT_EQ(text("labed_codeAscii"), "");
    EXPECT_EQ(text("labed_dataHex"), "0x0000");
    EXPECT_EQ(text("labed_dataBin"), "0b0000000000000000");
    EXPECT_EQ(text("lab_zoom"), "100%");
    EXPECT_EQ(text("lab_characterCount"), "0");
    EXPECT_EQ(text("lab_saved"), "");
    EXPECT_EQ(window->CurrentData(), 0);
    EXPECT_EQ(window->PreviewZoom(), 100);

    // Header and one empty, selected row.
    const QStringList header = { "Index", "Code", "Data", "Preview" };
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(model()->headerData(column, Qt::Horizontal).toString(), header[column]);
    // An empty charset still has one row in the model, although the character count shows 0. Code
    // that takes the row count for the number of characters would be off by one here.
    EXPECT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(model()->columnCount(), 4);
    EXPECT_EQ(cellText(0, 0), "");
    // SelectedRow counts the header as row 0, so the model's row 0 is 1 here. The charset's index
    // is therefore one less than the selected row.
    EXPECT_EQ(window->SelectedRow(), 1);
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(0, {}));
}

// It opens at the layout's size, the least it takes; beyond that the grid takes
// all the room, and every other control keeps its size.
TEST_F(Frame, OpensAtTheLayoutSizeAndOnlyTheGridGrows)
{
    EXPECT_EQ(window->centralWidget()->size(), QSize(489, 480));
    EXPECT_EQ(window->height(), window->menuBar()->height() + 480);
    EXPECT_EQ(window->minimumSize(), window->size());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    // The positions are taken before the first resize, as both the grown and the restored window
    // are compared with them. The search is recursive, so controls inside the group boxes are
    // included, each with a position relative to its own parent.
    QHash<QWidget*, QRect> opening;
    for (QWidget* child : window->centralWidget()->findChildren<QWidget*>())
        opening[child] = child->geometry();
    const QSize layoutSize = window->size();
    const QPoint extra(120, 200);
    window->resize(layoutSize + QSize(extra.x(), extra.y()));
    QApplication::processEvents();
    // The grid and the box around it take the whole growth: 273 + 120 = 393 wide and 217 + 200 =
    // 417 high for the grid.
    EXPECT_EQ(find("DrawGrid")->size(), QSize(273 + extra.x(), 217 + extra.y()));
    EXPECT_EQ(find("grbx_Charset")->size(), QSize(473 + extra.x(), 257 + extra.y()));
    // The grid's own viewport is not a control of the layout.
    const QList<QWidget*> inGrid = grid()->findChildren<QWidget*>();
    for (auto it = opening.cbegin(); it != opening.cend(); ++it) {
        QWidget* control = it.key();
        const std::string name = control->objectName().toStdString();
        if (control == find("DrawGrid") || control == find("grbx_Charset")
            || inGrid.contains(control))
            continue;
        EXPECT_EQ(control->size(), it.value().size()) << name;
        QPoint moved;
        // Outside the charset box everything stays in place. Inside it, the buttons right of the
        // grid move right only: "Move up" goes from x 320 to 440 and keeps its y. The captions
        // below the grid, from y 230 on, move down with its lower edge, and "lab_saved" moves both
        // ways because it is tied to the grid's right end.
        if (control->parentWidget() == find("grbx_Charset")) {
            if (control->x() >= 300 || control->objectName() == "lab_saved")
                moved.rx() = extra.x();
            if (it.value().y() >= 230)
                moved.ry() = extra.y();
        }
        EXPECT_EQ(control->pos(), it.value().topLeft() + moved) << name;
    }
    // It cannot be made smaller than the layout; back at that size all is as it was.
    window->resize(layoutSize - QSize(50, 50));
    // The request was for 50 pixels less each way; the minimum size, equal to the layout's size,
    // holds it back.
    EXPECT_EQ(window->size(), layoutSize);
    QApplication::processEvents();
    for (auto it = opening.cbegin(); it != opening.cend(); ++it)
        EXPECT_EQ(it.key()->geometry(), it.value()) << it.key()->objectName().toStdString();
}

TEST_F(Frame, EveryControlSitsWhereTheLayoutPutsIt)
{
    // A geometry is relative to the parent, so the numbers mean something only together with the
    // parent's name, and both are checked.
    struct Place {
        const char* name;
        const char* parent;
        QRect geometry;
    };
    const Place places[] = {
        { "PaintPanel", "Panel1", { 13, 14, 98, 142 } },
        { "PaintBox", "PaintPanel", { 1, 1, 96, 140 } },
        { "Image", "PaintPanel", { 3, 4, 97, 141 } },
        { "bbtn_fill", "Panel1", { 13, 176, 33, 25 } },
        { "bbtn_clear", "Panel1", { 49, 176, 33, 25 } },
        { "bbtn_invert", "Panel1", { 85, 176, 33, 25 } },
        { "brbx_preview", "Panel1", { 128, 0, 153, 169 } },
        { "pbox_preview", "brbx_preview", { 8, 16, 137, 145 } },
        { "bbtn_decZoom", "Panel1", { 136, 176, 25, 25 } },
        { "lab_zoom", "Panel1", { 168, 182, 73, 13 } },
        { "bbtn_incZoom", "Panel1", { 248, 176, 25, 25 } },
        { "grbx_data", "Panel1", { 288, 0, 193, 169 } },
        { "labed_dataHex", "grbx_data", { 8, 32, 49, 21 } },
        { "labed_dataBin", "grbx_data", { 64, 32, 121, 21 } },
        { "labed_codeHex", "grbx_data", { 8, 88, 57, 21 } },
        { "spbtn_code", "grbx_data", { 66, 88, 15, 20 } },
        { "labed_codeDec", "grbx_data", { 96, 88, 33, 21 } },
        { "labed_codeAscii", "grbx_data", { 144, 88, 41, 21 } },
        { "bbtn_AddCharacter", "grbx_data", { 8, 137, 85, 25 } },
        { "bbtn_changeCharacter", "grbx_data", { 100, 136, 85, 25 } },
        { "grbx_Charset", "Panel1", { 8, 216, 473, 257 } },
        { "DrawGrid", "grbx_Charset", { 8, 16, 273, 217 } },
        { "bbtn_moveUp", "grbx_Charset", { 320, 16, 113, 25 } },
        { "bbtn_moveDown", "grbx_Charset", { 320, 40, 113, 25 } },
        { "bbtn_deleteCharacter", "grbx_Charset", { 320, 88, 113, 25 } },
        { "bbtn_saveAs", "grbx_Charset", { 320, 176, 113, 25 } },
        { "bbtn_export", "grbx_Charset", { 320, 208, 113, 25 } },
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        QWidget* widget = find(place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), place.parent);
        EXPECT_EQ(widget->geometry(), place.geometry);
    }
    // Its rectangle lies almost exactly over that of the paint box, so it would cover the drawing
    // if it were shown.
    EXPECT_FALSE(find("Image")->isVisible());

    // Labels: the count's caption and the count, and the right-aligned "not saved".
    EXPECT_EQ(find("Label1")->pos(), QPoint(8, 237));
    // The count's x is not fixed: it is at least 96, but a wider caption in another font pushes it
    // further right, so that the two do not overlap.
    QWidget* count = find("lab_characterCount");
    EXPECT_EQ(count->y(), 237);
    EXPECT_GE(count->x(), 96);
    EXPECT_GT(count->x(), find("Label1")->geometry().right());
    QWidget* saved = find("lab_saved");
    // QRect::right() is the x of the last pixel, left + width - 1, hence the -1: the last pixel is
    // 278. The left edge is left open, since it depends on the text's width.
    EXPECT_EQ(saved->geometry().right(), 232 + 47 - 1);
    EXPECT_EQ(saved->y(), 236);

    // Each labelled edit's label stands one pixel above it.
    for (const char* name :
        { "labed_dataHex", "labed_dataBin", "labed_codeHex", "labed_codeDec", "labed_codeAscii" }) {
        SCOPED_TRACE(name);
        auto* label = window->findChild<QLabel*>(QLatin1String(name) + "_label");
        ASSERT_NE(label, nullptr);
        QWidget* field = find(name);
        EXPECT_EQ(label->buddy(), field);
        EXPECT_EQ(label->x(), field->x());
        // bottom() is the last pixel row of the label. One more is the first row below it, and the
        // second 1 is the free row between label and field.
        EXPECT_EQ(label->geometry().bottom() + 1 + 1, field->y());
    }

    // The grid: 64-pixel columns, 32-pixel rows and a 16-pixel header, each with
    // its one-pixel grid line.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(grid()->columnWidth(column), 65);
    EXPECT_EQ(grid()->rowHeight(0), 33);
    EXPECT_EQ(grid()->horizontalHeader()->height(), 17);
    EXPECT_FALSE(grid()->verticalHeader()->isVisible());
    // A cell's rectangle leaves out the grid line, so it is 64 by 32 although the column is 65
    // wide and the row 33 high.
    EXPECT_EQ(cell(0, 1).size(), QSize(64, 32));
}

TEST_F(Frame, CaptionsAndHints)
{
    struct Caption {
        const char* name;
        const char* text;
        const char* hint;
    };
    const Caption captions[] = {
        { "PaintBox", "", "Edit your character here!" },
        { "bbtn_fill", "fill", "Set all segments on" },
        { "bbtn_clear", "clear", "Set all segments off" },
        { "bbtn_invert", "inv.", "Invert current state of the segments" },
        { "brbx_preview", "Preview", "" },
        { "pbox_preview", "", "Preview of the character" },
        { "bbtn_decZoom", "-", "Decrease preview size" },
        { "bbtn_incZoom", "+", "Increase preview size" },
        { "grbx_data", "Data", "" },
        { "labed_dataHex_label", "hex", "" },
        { "labed_dataBin_label", "bin", "" },
        { "labed_codeHex_label", "Code (hex)", "" },
        { "labed_codeHex", "0x00", "Enter hex (0x or $) or decimal value for code here" },
        { "labed_codeDec_label", "(dec)", "" },
        { "labed_codeDec", "0", "Displays decimal representation of hex and ASCII value of code" },
        { "labed_codeAscii_label", "(ASCII)", "" },
        { "labed_codeAscii", "", "Enter ASCII character for code here" },
        { "bbtn_AddCharacter", "&Add", "Add character to charset" },
        { "bbtn_changeCharacter", "&Change", "Change currently selected character to this data" },
        { "grbx_Charset", "Charset", "" },
        { "DrawGrid", "",
            "Current charset. Double-click a line to edit data of the appropriate character." },
        { "Label1", "Character count:", "" },
        { "bbtn_moveUp", "Move &up", "Move current entry one position up" },
        { "bbtn_moveDown", "Move dow&n", "Move current entry one position down" },
        { "bbtn_deleteCharacter", "&Delete", "" },
        { "bbtn_saveAs", "Sa&ve as...", "Save as" },
        { "bbtn_export", "E&xport", "Export charset to special file format" },
        { "spbtn_code", "", "" },
    };
    for (const Caption& caption : captions) {
        SCOPED_TRACE(caption.name);
        QWidget* widget = find(caption.name);
        ASSERT_NE(widget, nullptr);
        // Widgets of none of the four kinds below, such as the paint box or the grid, leave this
        // empty, which is what their rows expect. Button texts are compared with their "&" marks.
        QString shown;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            shown = box->title();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            shown = line->text();
        EXPECT_EQ(shown, caption.text);
        EXPECT_EQ(widget->toolTip(), caption.hint);
    }
    // This limit is what cuts a longer paste down to its first character.
    EXPECT_EQ(edit("labed_codeAscii")->maxLength(), 1);
    for (const char* name : { "labed_dataBin", "labed_codeDec" })
        EXPECT_TRUE(edit(name)->isReadOnly()) << name;
    // The hex data field takes a typed segment word.
    for (const char* name : { "labed_dataHex", "labed_codeHex" })
        EXPECT_FALSE(edit(name)->isReadOnly()) << name;
    EXPECT_EQ(find("Panel1")->font().pointSize(), 8);
}

// Every caption fits its control at the window's font.
TEST_F(Frame, NoTextIsClipped)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_LE(label->sizeHint().width(), label->width())
                << label->objectName().toStdString();
        }
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const QFontMetrics metrics(button->font());
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        // The "&" only marks the letter and takes no width, so it is removed before measuring. The
        // caption gets 4 pixels of room, and a glyph adds its own width and 4 more.
        int needed = metrics.horizontalAdvance(caption) + 4;
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        EXPECT_LE(needed, button->width()) << button->objectName().toStdString();
        EXPECT_LE(metrics.height(), button->height() - 4) << button->objectName().toStdString();
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->title()), box->width() - 16)
            << box->objectName().toStdString();
    }
    // The data fields show their whole text: it looks the same whichever end the
    // field scrolls to.
    for (const char* name : { "labed_dataHex", "labed_dataBin" }) {
        QLineEdit* field = edit(name);
        // The two pictures can be equal only if the text fits, since a text that is too long would
        // scroll with the cursor. The tests of the code fields use the same trick the other way
        // round.
        field->setCursorPosition(field->text().size());
        const QImage end = field->grab().toImage();
        field->setCursorPosition(0);
        EXPECT_EQ(field->grab().toImage(), end) << name;
    }
}

TEST_F(Frame, MainMenu)
{
    // Object names and not captions are listed, so separators show up as well and their places in
    // the menu are checked along with the commands.
    auto names = [](QMenu* menu) {
        QStringList result;
        for (QAction* item : menu->actions())
            result << item->objectName();
        return result;
    };
    const QList<QAction*> menus = window->menuBar()->actions();
    // The count has to be right before the entries are indexed, so a wrong one ends the test here.
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[0]->menu()->objectName(), "mi_File");
    EXPECT_EQ(names(menus[0]->menu()),
        QStringList({ "act_FileNew", "act_FileOpen", "act_FileSave", "act_FileSaveAs",
            "act_FileImport", "N1", "act_FileExit" }));
    EXPECT_EQ(menus[1]->text(), "&Edit");
    EXPECT_EQ(menus[1]->menu()->objectName(), "mi_Edit");
    EXPECT_EQ(names(menus[1]->menu()), QStringList({ "act_EditUndo", "act_EditRedo" }));
    EXPECT_EQ(menus[2]->text(), "C&haracter");
    EXPECT_EQ(menus[2]->menu()->objectName(), "mi_character");
    EXPECT_EQ(names(menus[2]->menu()),
        QStringList({ "act_charAdd", "act_charChange", "act_charDelete", "N2", "act_charMoveUp",
            "act_charMoveDown", "N4", "act_charPreviewText", "act_charDecimalPoint" }));
    EXPECT_EQ(menus[3]->text(), "?");
    EXPECT_EQ(names(menus[3]->menu()), QStringList({ "mi_about" }));
    QAction* about = action("mi_about");
    EXPECT_EQ(about->text(), "About");
    EXPECT_TRUE(about->icon().isNull());
    // Export is reached only through its button.
    for (QAction* menu : menus)
        EXPECT_FALSE(menu->menu()->actions().contains(action("act_FileExport")));
}

TEST_F(Frame, Commands)
{
    // A null tool tip means that the row makes no claim about it: the comparison is skipped, which
    // is not the same as expecting an empty one.
    struct Command {
        const char* name;
        const char* caption;
        const char* icon;
        const char* toolTip;
    };
    const Command commands[] = {
        { "act_FileExit", "&Exit", "exit", "Exit" },
        { "act_FileOpen", "&Open...", "open", "Open" },
        { "act_FileSaveAs", "Save &as...", "save", "Save as" },
        { "act_FileImport", "&Import C table...", "open", "Import C table" },
        { "act_charAdd", "&Add", "add", "Add character to charset" },
        { "act_charChange", "&Change", "change",
            "Change currently selected character to this data" },
        { "act_charDelete", "&Delete", "delete", nullptr },
        { "act_charMoveUp", "Move &up", "up", "Move current entry one position up" },
        { "act_charMoveDown", "Move dow&n", "down", "Move current entry one position down" },
        { "act_FileExport", "E&xport", "export", "Export charset to special file format" },
        { "act_FileNew", "&New", "new", nullptr },
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        QAction* act = action(command.name);
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->text(), command.caption);
        EXPECT_TRUE(act->isEnabled());
        // The glyph's name becomes a resource path, for instance
        // ":/prerendered/icons/exit-16x16.argb". Checking that the file exists tells a missing
        // resource apart from an icon that fails to load.
        const QString icon = QStringLiteral(":/prerendered/icons/%1-16x16.argb").arg(command.icon);
        EXPECT_TRUE(QFile::exists(icon)) << icon.toStdString();
        EXPECT_FALSE(act->icon().pixmap(16, 16).isNull());
        if (command.toolTip) {
            EXPECT_EQ(act->toolTip(), command.toolTip);
        }
        // The platform's own keys where it has them, these where it has none.
        const std::map<std::string, QKeySequence> keys = {
            { "act_FileOpen", QKeySequence(Qt::CTRL | Qt::Key_O) },
            { "act_FileNew", QKeySequence(Qt::CTRL | Qt::Key_N) },
            { "act_FileSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) },
            { "act_FileExit", QKeySequence(Qt::CTRL | Qt::Key_Q) },
        };
        // A command of the table that is missing from the map must have no shortcut at all. For
        // the others the key has to be among the shortcuts, not the first of them, because a
        // platform may give several keys to one command.
        const auto key = keys.find(command.name);
        if (key == keys.end())
            EXPECT_TRUE(act->shortcut().isEmpty());
        else
            EXPECT_TRUE(act->shortcuts().contains(key->second))
                << act->shortcut().toString().toStdString();
    }
    // Buttons carry their command's glyph.
    for (const char* name : { "bbtn_AddCharacter", "bbtn_changeCharacter", "bbtn_moveUp",
             "bbtn_moveDown", "bbtn_deleteCharacter", "bbtn_saveAs", "bbtn_export" })
        EXPECT_FALSE(find<QPushButton>(name)->icon().isNull()) << name;
    for (const char* name :
        { "bbtn_fill", "bbtn_clear", "bbtn_invert", "bbtn_decZoom", "bbtn_incZoom" })
        EXPECT_TRUE(find<QPushButton>(name)->icon().isNull()) << name;
}

TEST_F(Frame, TabVisitsTheControlsInOrder)
{
    // The list starts and ends with the same button, so 18 presses of Tab go once round the window
    // and prove that the chain closes. The order differs from the layout on the screen, and
    // read-only fields are part of it. The spin button is not, as it takes no focus.
    const QStringList order = { "bbtn_decZoom", "bbtn_incZoom", "labed_dataHex", "labed_dataBin",
        "bbtn_AddCharacter", "labed_codeHex", "bbtn_changeCharacter", "labed_codeAscii",
        "labed_codeDec", "DrawGrid", "bbtn_deleteCharacter", "bbtn_moveUp", "bbtn_moveDown",
        "bbtn_saveAs", "bbtn_export", "bbtn_fill", "bbtn_clear", "bbtn_invert", "bbtn_decZoom" };
    find(order.first().toLatin1().constData())->setFocus(Qt::TabFocusReason);
    QStringList visited = { QApplication::focusWidget()->objectName() };
    for (int i = 1; i < order.size(); ++i) {
        pressTab();
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, order);
}

TEST_F(Frame, FileDialogsAskWithTheirTitlesAndRememberTheirFiles)
{
    // With no answer queued the scripted dialog counts as cancelled. The five requests are then:
    // open cancelled, open a.chs, save b.chs, save cancelled, open cancelled. The indexes used
    // further down follow this order.
    action("act_FileOpen")->trigger(); // cancelled
    dialogs.fileAnswers.push_back(
        writeFile("a.chs", "VexilCharsetFile_V1.0\r\n[START]\r\n[END]\r\n"));
    action("act_FileOpen")->trigger();
    dialogs.fileAnswers.push_back(folder.filePath("b.chs"));
    action("act_FileSaveAs")->trigger();
    action("act_FileSaveAs")->trigger(); // cancelled
    action("act_FileOpen")->trigger(); // cancelled
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('|').toStdString();

    ASSERT_EQ(dialogs.fileRequests.size(), 5);
    const QString filter = "Charset files [*.chs] (*.chs);;All files [*.*] (*)";
    for (const FileRequest& request : dialogs.fileRequests) {
        EXPECT_EQ(request.filter, filter);
        EXPECT_EQ(request.defaultSuffix, "chs");
    }
    const FileRequest& open = dialogs.fileRequests[0];
    EXPECT_EQ(open.mode, FileRequest::Open);
    EXPECT_EQ(open.title, "Load charset");
    // Nothing has been accepted yet, so there is no path to start from. The first save request
    // below is empty too, although a.chs had been opened by then: the two dialogs do not share
    // their last file.
    EXPECT_EQ(open.initialPath, "");
    const FileRequest& save = dialogs.fileRequests[2];
    EXPECT_EQ(save.mode, FileRequest::Save);
    EXPECT_EQ(save.title, "Save charset as");
    EXPECT_TRUE(save.confirmOverwrite);
    EXPECT_EQ(save.initialPath, "");
    // Each dialog opens with the last file accepted in it, and only in it.
    EXPECT_EQ(dialogs.fileRequests[3].initialPath, folder.filePath("b.chs"));
    EXPECT_EQ(dialogs.fileRequests[4].initialPath, folder.filePath("a.chs"));
}

TEST_F(Frame, CtrlOOpensTheLoadDialogWhereverTheFocusIs)
{
    // Text fields, the grid and a button treat keys differently, and a focused control could take
    // the key for itself before the window's shortcut sees it.
    for (const char* name : { "labed_codeHex", "labed_codeAscii", "DrawGrid", "bbtn_fill" }) {
        SCOPED_TRACE(name);
        QWidget* target = find(name);
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(target->hasFocus());
        // Requests pile up over the rounds, so each one is compared with the count before it;
        // exactly one more shows that the key did not trigger the command twice.
        const qsizetype before = dialogs.fileRequests.size();
        QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(dialogs.fileRequests.size(), before + 1);
        EXPECT_EQ(dialogs.fileRequests.last().title, "Load charset");
    }
}

// Closing: the Exit command, a plain close and a close request from the window
// system (the title bar's button or Alt+F4) all ask the same question.
struct CloseWay {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits, as GoogleTest demands.
    const char* name;
    // Gets the window as an argument because the list of ways is built without a fixture;
    // closeWindow() passes in the window of the running test.
    std::function<void(TForm1&)> close;
};

// Joins the main window fixture with a parameter, so that each TEST_P below runs once for each way
// of closing.
class Closing : public MainWindowTest, public ::testing::WithParamInterface<CloseWay> {
protected:
    void closeWindow() { GetParam().close(*window); }
};

const QString CloseQuestion = "Your charset has been changed and not yet saved.\n\n"
                              "Do you really want to exit and lose changes?";

TEST_P(Closing, ClosesWithoutAQuestionWhenNothingChanged)
{
    closeWindow();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_FALSE(window->isVisible());
}

TEST_P(Closing, CancelKeepsTheWindowAndTheChanges)
{
    click("bbtn_AddCharacter");
    // Answers are queued before the action that asks, because the question is put and answered
    // inside closeWindow(). False stands for Cancel, true for Yes.
    dialogs.questionAnswers.push_back(false);
    closeWindow();
    EXPECT_EQ(dialogs.questions, QStringList({ CloseQuestion }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->CharsetChanged());
    EXPECT_EQ(charset.size(), 1u);
    EXPECT_EQ(text("lab_saved"), "not saved");
}

TEST_P(Closing, YesClosesWithoutSaving)
{
    click("bbtn_AddCharacter");
    dialogs.questionAnswers.push_back(true);
    closeWindow();
    EXPECT_EQ(dialogs.questions, QStringList({ CloseQuestion }));
    EXPECT_FALSE(window->isVisible());
    // Yes means losing the changes, so no save dialog may come up on the way out.
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
}

TEST_P(Closing, MovesAloneAskNothing)
{
    open(writeFile("two.chs", "VexilCharsetFile_V1.0\r\n[START]\r\n1,1\r\n2,2\r\n[END]\r\n"));
    click("bbtn_moveDown");
    // Proves that the move took place: the character with code 1 is now second. Without this the
    // test would also pass if the button did nothing.
    ASSERT_EQ(charset[1].Code, 1);
    closeWindow();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, Closing,
    ::testing::Values(
        CloseWay { "ExitCommand",
            [](TForm1& form) { form.findChild<QAction*>("act_FileExit")->trigger(); } },
        CloseWay { "ExitMenuItem",
            [](TForm1& form) {
                // Clicks the item in the open menu instead of triggering the action, so the path
                // through the menu is covered as well. The menu has to be on the screen before the
                // item's rectangle can be asked for and clicked.
                QMenu* menu = form.findChild<QMenu*>("mi_File");
                menu->popup(form.mapToGlobal(QPoint(0, 0)));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
                const QRect item = menu->actionGeometry(form.findChild<QAction*>("act_FileExit"));
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, item.center());
            } },
        CloseWay { "WindowSystemRequest", [](TForm1& form) { form.windowHandle()->close(); } },
        CloseWay { "Close", [](TForm1& form) { form.close(); } }),
    [](const ::testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.name); });

// Logging out with unsaved changes asks as closing does; Cancel cancels the
// end of the session, so that the changes are not lost.
class ScriptedSessionEnd : public SessionEnd {
public:
    // Set by the test before the call: whether the session lets the program ask the user. The two
    // flags below record what the window called in return.
    bool interaction = true;
    bool released = false;
    bool cancelled = false;
    bool allowsInteraction() override { return interaction; }
    void release() override { released = true; }
    void cancel() override { cancelled = true; }
};

TEST_F(Frame, TheEndOfASessionAsksForUnsavedChangesAndCancelKeepsThem)
{
    // The question needs both unsaved changes and leave to ask; if either is missing, the session
    // is neither cancelled nor released. The row "Yes" has to stay last, because the close after
    // the loop relies on the state it leaves.
    const struct {
        const char* name;
        bool change;
        bool interaction;
        std::deque<bool> answers;
        bool asked;
        bool cancelled;
    } cases[] = {
        { "Cancel", true, true, { false }, true, true },
        { "no leave to ask", true, false, {}, false, false },
        { "nothing changed", false, true, {}, false, false },
        { "Yes", true, true, { true }, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one window, and a case may leave its changes behind, so each starts over
        // with a new charset.
        newAnyway();
        if (c.change)
            click("bbtn_AddCharacter");
        // Starting over and adding may have asked something of their own; from here on the list
        // holds just what the end of the session asks.
        dialogs.questions.clear();
        dialogs.questionAnswers = c.answers;
        ScriptedSessionEnd session;
        session.interaction = c.interaction;
        window->AnswerSessionEnd(session);
        EXPECT_EQ(dialogs.questions, c.asked ? QStringList({ CloseQuestion }) : QStringList());
        EXPECT_EQ(session.cancelled, c.cancelled);
        // Leave to interact is given back whenever the question was put, after Cancel as well as
        // after Yes.
        EXPECT_EQ(session.released, c.asked);
        // Yes does not clear the mark: the charset still counts as changed, although the user has
        // let the changes go.
        EXPECT_EQ(window->CharsetChanged(), c.change);
    }
    // Once the user let the changes go, the window closes without asking again.
    dialogs.questions.clear();
    // The last case left the charset changed and the question answered with Yes. A plain close
    // would ask about such changes, so the silence here comes from the answer given before.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// The rule of the full stop is the core's; the box shows its result, once.
TEST(ErrorBox, ShowsTheMessageWithTheCoresFullStop)
{
    ScriptedDialogs dialogs;
    ShowErrorMessage(dialogs, nullptr, QStringLiteral("Wrong file format"));
    ShowErrorMessage(dialogs, nullptr, QString::fromUtf8("Disk full!"));
    // The first message has no end mark and gets a full stop; the second ends in "!" and stays as
    // it is.
    EXPECT_EQ(dialogs.errors, QStringList({ "Wrong file format.", "Disk full!" }));
}

TEST_F(Frame, ALongBadNumberInAnOpenedFileGivesAShortErrorBoxAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    // The bad number has 1 << 20 = 1048576 digits. The line before it is valid, and yet the
    // charset must end up empty: a file that fails part of the way through leaves none of its
    // characters behind.
    open(writeFile("long.chs",
        "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 1\r\n" + QByteArray(1 << 20, '9')
            + ", 1\r\n[END]\r\n"));
    // The message quotes the first 40 digits and puts an ellipsis, U+2026, in place of the rest,
    // so its length does not depend on the file.
    const QString message
        = "'" + QString(40, '9') + QChar(0x2026) + "' is not a valid integer value.";
    EXPECT_EQ(dialogs.errors, QStringList({ message }));
    EXPECT_EQ(charset.size(), 0u);

    // The message as the real box lays it out.
    QtUserDialogs boxes;
    // showError() returns only once the box is closed, so the closing must be scheduled before it.
    // The timer fires in the box's own event loop.
    QTimer::singleShot(0, qApp, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    // value(0) gives an empty string if there was no error, so a failure above does not turn into
    // an index out of range here.
    boxes.showError(window.get(), dialogs.errors.value(0));
    // The limit covers reading the file as well as laying out the box, either of which could take
    // long if it handled the whole number.
    EXPECT_LT(clock.elapsed(), 5000);
}

// The real boxes: caption, icon, buttons and the default answer.
TEST(QtBoxes, QuestionTakesItsDefaultAndEscapeCancels)
{
    QtUserDialogs dialogs;
    // Return takes the default button, so its result changes with the default. Escape gives false
    // even where Yes is the default.
    const struct {
        DefaultAnswer byDefault;
        Qt::Key key;
        bool expected;
    } cases[] = {
        { DefaultAnswer::Yes, Qt::Key_Return, true },
        { DefaultAnswer::Yes, Qt::Key_Escape, false },
        { DefaultAnswer::Cancel, Qt::Key_Return, false },
        { DefaultAnswer::Cancel, Qt::Key_Escape, false },
    };
    for (const auto& [byDefault, key, expected] : cases) {
        bool checked = false;
        // key and byDefault are structured bindings, which a lambda cannot capture by reference in
        // C++17, so they are copied into captures of the same name.
        QTimer::singleShot(0, qApp, [&, key = key, byDefault = byDefault] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Vexilmark");
            EXPECT_EQ(box->text(), "Sure?");
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::Cancel);
            EXPECT_EQ(box->defaultButton(),
                box->button(
                    byDefault == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::Cancel));
            // Set before the key is sent, since the key ends the box. A failed ASSERT above leaves
            // just the lambda, and the flag, still false, then fails the test after the box as
            // well.
            checked = true;
            QTest::keyClick(box, key);
        });
        EXPECT_EQ(dialogs.askYesCancel(nullptr, "Sure?", byDefault), expected);
        EXPECT_TRUE(checked);
    }
}

// The question about a file the program did not write: No is the default, and
// only a click on Yes says yes.
TEST(QtBoxes, QuestionThatDestroysDefaultsToNo)
{
    QtUserDialogs dialogs;
    // The order matters: the result is compared with the index, and the click on Yes is number 2.
    const std::function<void(QMessageBox*)> answers[] = {
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); },
    };
    for (std::size_t i = 0; i < std::size(answers); ++i) {
        bool checked = false;
        QTimer::singleShot(0, qApp, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Vexilmark");
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            checked = true;
            answers[i](box);
        });
        EXPECT_EQ(dialogs.askYesNo(nullptr, "Replace it?"), i == 2) << i;
        EXPECT_TRUE(checked);
    }
}

TEST(QtBoxes, ErrorIsCriticalAndNoticeHasNoIcon)
{
    QtUserDialogs dialogs;
    const struct {
        // Wraps the call, so that both boxes go through the same checks in spite of their
        // different functions.
        std::function<void()> show;
        QMessageBox::Icon icon;
    } boxes[] = {
        { [&] { dialogs.showError(nullptr, "Broken."); }, QMessageBox::Critical },
        { [&] { dialogs.showNotice(nullptr, "Broken."); }, QMessageBox::NoIcon },
    };
    for (const auto& box : boxes) {
        bool checked = false;
        QTimer::singleShot(0, qApp, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->windowTitle(), "Vexilmark");
            EXPECT_EQ(shown->text(), "Broken.");
            EXPECT_EQ(shown->icon(), box.icon);
            EXPECT_EQ(shown->standardButtons(), QMessageBox::Ok);
            checked = true;
            // Without this the modal call in show() would not return and the test would hang.
            shown->accept();
        });
        box.show();
        EXPECT_TRUE(checked);
    }
}

// Qt's own file dialog, which the program shows but on Windows.
#ifndef _WIN32
TEST(QtBoxes, SaveDialogAddsTheDefaultSuffix)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtUserDialogs dialogs;
    FileRequest request;
    request.mode = FileRequest::Save;
    request.title = "Save charset as";
    request.filter = "Charset files [*.chs] (*.chs);;All files [*.*] (*)";
    request.defaultSuffix = "chs";
    // A full path: the dialog is expected to split it into the folder it starts in and the name it
    // offers.
    request.initialPath = folder.filePath("last.chs");
    bool checked = false;
    QTimer::singleShot(0, qApp, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Save charset as");
        // The ";;" in the request's filter separates the entries; the dialog lists them one by one
        // and preselects the first.
        EXPECT_EQ(dialog->nameFilters(),
            QStringList({ "Charset files [*.chs] (*.chs)", "All files [*.*] (*)" }));
        EXPECT_EQ(dialog->selectedNameFilter(), "Charset files [*.chs] (*.chs)");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // Both sides are resolved, because the temporary folder may be reached through a symbolic
        // link and the plain paths could then differ.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "last.chs");
        // Typed without a suffix, so that the "chs" of the returned name can come only from the
        // default suffix.
        name->setText("fresh");
        checked = true;
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = dialogs.askFileName(nullptr, request);
    EXPECT_TRUE(checked);
    EXPECT_EQ(QFileInfo(chosen).fileName(), "fresh.chs");
}

#endif

// Alt and a caption's marked letter: every letter marked in the window is marked
// once, the menus open and the buttons run their command; F10 opens the menu bar.
TEST_F(Frame, AcceleratorLetters)
{
    // Holds one entry such as "Alt+F" for each marked caption, from the menu bar and the buttons
    // together, as they compete for the same keys.
    QStringList marked;
    for (QAction* menu : window->menuBar()->actions())
        marked << QKeySequence::mnemonic(menu->text()).toString();
    for (QAbstractButton* button : window->centralWidget()->findChildren<QAbstractButton*>()) {
        if (!QKeySequence::mnemonic(button->text()).isEmpty())
            marked << QKeySequence::mnemonic(button->text()).toString();
    }
    // A menu without a marked letter, such as "?", adds an empty string, which is no key and would
    // count as a duplicate if there were several.
    marked.removeAll(QString());
    for (const QString& letter : marked)
        EXPECT_EQ(marked.count(letter), 1)
            << letter.toStdString() << " of " << marked.join(' ').toStdString();

    open(writeFile("three.chs",
        "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 1\r\n0x42, 2\r\n0x43, 4\r\n[END]\r\n"));
    clickCell(0, 1);
    // The code that Alt+A and Alt+C put into the charset further down. It differs from the three
    // in the file, so their effect can be told apart.
    typeInto("labed_codeHex", "0x5A");
    // A button shows itself pressed for a moment, then clicks.
    const struct {
        Qt::Key key;
        std::function<bool()> done;
    } buttons[] = {
        { Qt::Key_N, [&] { return charset[1].Code == 0x41 && window->SelectedRow() == 2; } },
        { Qt::Key_U, [&] { return charset[0].Code == 0x41; } },
        { Qt::Key_D, [&] { return charset.size() == 2u && charset[0].Code == 0x42; } },
        { Qt::Key_A, [&] { return charset.size() == 3u && charset[2].Code == 0x5A; } },
        { Qt::Key_C, [&] { return charset[0].Code == 0x5A; } },
        { Qt::Key_V,
            [&] {
                return !dialogs.fileRequests.isEmpty()
                    && dialogs.fileRequests.last().title == "Save charset as";
            } },
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(QKeySequence(button.key).toString().toStdString());
        QTest::keyClick(window.get(), button.key, Qt::AltModifier);
        // The click comes a moment after the key, so the result is waited for instead of being
        // read at once.
        EXPECT_TRUE(QTest::qWaitFor(button.done));
    }

    // The first entry names std::pair, from which the type of the whole list is deduced; the
    // others may then do with braces. F10 opens the first menu, the same one as Alt+F.
    for (const auto& [keys, menuName] :
        { std::pair { QKeySequence(Qt::ALT | Qt::Key_F), "mi_File" },
            { QKeySequence(Qt::ALT | Qt::Key_E), "mi_Edit" },
            { QKeySequence(Qt::ALT | Qt::Key_H), "mi_character" },
            { QKeySequence(Qt::Key_F10), "mi_File" } }) {
        SCOPED_TRACE(keys.toString().toStdString());
        QTest::keySequence(window.get(), keys);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << menuName;
        EXPECT_EQ(popup->objectName(), menuName);
        // An open menu takes the keyboard, so it has to be gone before the next keys are sent to
        // the window.
        popup->close();
    }
}

#ifndef _WIN32
namespace {

// Runs step on the next modal window of type T once it is up.
template <class T> void WhenModal(std::function<void(T*)> step, int triesLeft = 100)
{
    // Looks every 10 ms and gives up after about a second. It is called before the modal window
    // opens, and the timer then runs in that window's event loop. step is captured by value,
    // because this function has returned long before the timer fires.
    QTimer::singleShot(10, qApp, [step, triesLeft] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            step(modal);
        } else if (triesLeft > 0) {
            WhenModal<T>(step, triesLeft - 1);
        } else {
            ADD_FAILURE() << "the modal window never came up"
                          << (QApplication::activeModalWidget()
                                     ? QApplication::activeModalWidget()->metaObject()->className()
                                     : "");
            // The test is still stuck in the call that opened a dialog of another kind. Rejecting
            // the open dialogs one after the other lets that call return, so the run fails instead
            // of hanging.
            while (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                open->reject();
        }
    });
}

} // namespace

// The real file dialogs write nothing of their own: a cancelled Ctrl+O leaves the
// home and settings folders empty and Qt's settings file unmade; a dialog with no
// file of its own yet starts in the folder the last one was accepted in.
TEST_F(Frame, FileDialogsWriteNoSettingsAndStartInTheFolderLastUsed)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Both variables are set before the dialogs and the window are created, and the named objects
    // keep them in force until the test ends.
    const ScopedEnvironment homeFolder("HOME", home.path().toLocal8Bit());
    const ScopedEnvironment configFolder("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    QtUserDialogs realDialogs;
    // The fixture's window answers through scripted dialogs, so the test needs a second window
    // with the real ones. It works on the fixture's charset.
    TForm1 form(charset, realDialogs);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QString started;
    // Prepares the reply to the next file dialog: an empty name cancels, any other is typed and
    // confirmed. It must be called before the command, which blocks while the dialog is open. The
    // starting folder is noted in both cases.
    const auto answer = [&started](const QString& file) {
        WhenModal<QFileDialog>([&started, file](QFileDialog* dialog) {
            started = QDir(dialog->directory()).canonicalPath();
            if (file.isEmpty()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            name->setText(file);
            QTest::keyClick(name, Qt::Key_Return);
        });
    };
    answer(QString());
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    // Shows that the dialog really came up; otherwise the empty folder checked next would prove
    // nothing.
    EXPECT_FALSE(started.isEmpty());
    // Hidden entries are included because the settings folder set above, ".config", would not be
    // listed without them.
    EXPECT_TRUE(QDir(home.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    // The QSettings object serves to find out where Qt keeps its own settings; creating it does
    // not write the file.
    EXPECT_FALSE(QFileInfo::exists(QSettings(QSettings::UserScope, "QtProject").fileName()));

    // Written to the fixture's folder and not to the home folder, which has to stay empty until
    // the last check.
    const QString chosen = writeFile("chosen.chs", "VexilCharsetFile_V1.0\r\n[START]\r\n[END]\r\n");
    answer(chosen);
    form.findChild<QAction*>("act_FileOpen")->trigger();
    answer(QString());
    form.findChild<QAction*>("act_FileImport")->trigger();
    // The last value noted is that of the import dialog, which has accepted no file yet. It starts
    // where the open dialog found chosen.chs.
    EXPECT_EQ(started, QDir(folder.path()).canonicalPath());
    EXPECT_TRUE(QDir(home.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

TEST(QtBoxes, SaveDialogStaysOpenForAMissingFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtUserDialogs dialogs;
    FileRequest request;
    request.mode = FileRequest::Save;
    request.title = "Save charset as";
    request.filter = "Charset files [*.chs] (*.chs);;All files [*.*] (*)";
    request.defaultSuffix = "chs";
    request.initialPath = folder.filePath("last.chs");
    QString warning;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // The typed path names a folder that does not exist, so the dialog cannot accept it and
        // has to warn.
        name->setText(folder.filePath("missing/fresh.chs"));
        // Scheduled before Return is pressed, since the warning opens inside that key press and
        // blocks it. Each step prepares the next: the file dialog, the warning on top of it, then
        // the file dialog again.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            warning = box->text();
            box->accept();
            // The file dialog is back; the user gives up.
            WhenModal<QFileDialog>([](QFileDialog* again) { again->reject(); });
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The name that was refused must not come back: giving up afterwards returns an empty string
    // like any other cancel.
    EXPECT_EQ(dialogs.askFileName(nullptr, request), QString());
    EXPECT_TRUE(warning.contains("missing")) << warning.toStdString();
}

#endif

TEST_F(Frame, HintsShowAsToolTips)
{
    const struct {
        QWidget* target;
        QPoint point;
        const char* hint;
    } places[] = {
        { grid()->viewport(), cell(0, 1).center(),
            "Current charset. Double-click a line to edit data of the appropriate character." },
        { grid()->horizontalHeader()->viewport(), { 10, 5 },
            "Current charset. Double-click a line to edit data of the appropriate character." },
        { find("PaintBox"), { 50, 12 }, "Edit your character here!" },
        { find("bbtn_saveAs"), { 10, 10 }, "Save as" },
    };
    for (const auto& place : places) {
        // Sends the tool tip event directly, so the test does not depend on the mouse resting over
        // the control. The event needs the point in the widget's and in the screen's coordinates.
        QHelpEvent event(QEvent::ToolTip, place.point, place.target->mapToGlobal(place.point));
        QApplication::sendEvent(place.target, &event);
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000)) << place.hint;
        EXPECT_EQ(QToolTip::text(), place.hint);
        // Taken away so that the next round does not find this tip still showing.
        QToolTip::hideText();
    }
}

// The headless screen is narrower than the start position plus the window, as a
// 1280 x 1024 screen is at a scale factor of 2.
TEST_F(Frame, StartsOnTheScreenThatShowsIt)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "the screen's size is the headless platform's";
    const QRect available = window->screen()->availableGeometry();
    // The start position 476 and the width 489 add up to 965. On a screen at least that wide the
    // window would fit where it is and the checks below would test nothing.
    ASSERT_LT(available.width(), 476 + 489);
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
    // Touching the right edge shows that the window was moved left just as far as needed, and not
    // to the screen's left edge or centre.
    EXPECT_EQ(window->frameGeometry().right(), available.right());
}
