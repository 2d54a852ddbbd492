// Undo, Redo and Save on the real window: by mouse through the Edit menu, by keys
// and by the buttons, with the grid, the selection, the editor's fields and both
// labels exactly as they were at each point.

#include "test_main_window.h"

#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <vector>

namespace {

// Two entries, unlike the three that prepare() adds, so a count of 2 shows that this file was
// really loaded.
const QByteArray TwoEntries
    = "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 0x0477\r\n0x42, 0x0001\r\n[END]\r\n";

// Everything a user sees of the charset and the character being edited.
struct Shown {
    std::vector<vexil::TCharEntry> entries;
    // Counts from 1, as SelectedRow does, while the cells and the highlight are looked up at row -
    // 1.
    int row;
    bool rowHighlighted;
    QStringList rowCells;
    int gridRows;
    QString codeHex, dataHex, dataBin, count, saved;
    unsigned data;
    // The generated comparison takes in each field, so a field added later is compared without
    // more work. PrintTo has to be extended by hand.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// GoogleTest finds this function by its name and argument type and uses it when a comparison
// fails; otherwise it would print raw bytes. An entry such as 0x41 with 0x0477 appears as 41:0477.
void PrintTo(const Shown& s, std::ostream* out)
{
    QStringList entries;
    for (const vexil::TCharEntry& entry : s.entries)
        entries << QString::asprintf("%.2X:%.4X", entry.Code, entry.Data);
    *out << "[" << entries.join(' ').toStdString() << "] row " << s.row << " ("
         << s.rowCells.join(',').toStdString() << (s.rowHighlighted ? "" : ", not highlighted")
         << ") of " << s.gridRows << " code " << s.codeHex.toStdString() << " data "
         << s.dataHex.toStdString() << " " << s.dataBin.toStdString() << " count "
         << s.count.toStdString() << " saved '" << s.saved.toStdString() << "' word " << s.data;
}

class UndoTest : public MainWindowTest {
protected:
    Shown shown() const
    {
        const int row = window->SelectedRow();
        QStringList cells;
        for (int column = 0; column < 3; ++column)
            cells << cellText(row - 1, column);
        return { charset.entries(), row, grid()->selectionModel()->isRowSelected(row - 1), cells,
            model()->rowCount(), text("labed_codeHex"), text("labed_dataHex"),
            text("labed_dataBin"), text("lab_characterCount"), text("lab_saved"),
            window->CurrentData() };
    }
    // Keys go where a user's would: to the focused control.
    void windowKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), key, modifiers);
    }
    // Opens the Edit menu with the mouse and clicks one of its items.
    void clickEditMenu(const char* actionName)
    {
        QMenuBar* bar = window->menuBar();
        auto* edit = find<QMenu>("mi_Edit");
        QTest::mouseClick(
            bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(edit->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
        QAction* item = action(actionName);
        ASSERT_TRUE(item->isEnabled()) << actionName;
        QTest::mouseClick(
            edit, Qt::LeftButton, Qt::NoModifier, edit->actionGeometry(item).center());
        QTRY_VERIFY(!edit->isVisible());
    }
    // Three entries, the second one selected, a word of some segments in the editor.
    void prepare()
    {
        addCharacter("0x41", 0x0477);
        addCharacter("0x42", 0x0001);
        addCharacter("0x43", 0x1200);
        clickCell(1, 1);
        typeInto("labed_codeHex", "0x5A");
        click("bbtn_clear");
        clickPicture(SegmentPoint(0));
        clickPicture(SegmentPoint(6));
    }
};

TEST_F(UndoTest, EachStepIsUndoneAndRedoneByMenuAndKeys)
{
    // The button of each step; none: a click on a segment of the picture.
    const struct {
        // The order matters, as each step starts from the result of the one before. Clear comes
        // after Fill and Invert after Clear, so both change the word. Delete leaves row 2
        // selected, Move up takes it to row 1, and Move down takes it back to row 2.
        const char* name;
        const char* button;
    } steps[] = { { "Segment", nullptr }, { "Fill", "bbtn_fill" }, { "Clear", "bbtn_clear" },
        { "Invert", "bbtn_invert" }, { "Add", "bbtn_AddCharacter" },
        { "Change", "bbtn_changeCharacter" }, { "Delete", "bbtn_deleteCharacter" },
        { "Move up", "bbtn_moveUp" }, { "Move down", "bbtn_moveDown" } };
    prepare();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const Shown before = shown();
        if (step.button)
            click(step.button);
        else
            clickPicture(SegmentPoint(3));
        const Shown after = shown();
        // If a step changed nothing, the undo checks below would pass without proving anything.
        ASSERT_NE(before, after);
        EXPECT_EQ(action("act_EditUndo")->text(), QStringLiteral("&Undo %1").arg(step.name));
        // A new step must discard whatever could be redone before it.
        EXPECT_FALSE(action("act_EditRedo")->isEnabled());

        // Each way is used from a known state: undo by menu, redo by Ctrl+Shift+Z, undo by Ctrl+Z,
        // redo by menu, then undo and redo by Ctrl+Z and Ctrl+Y. The pass ends with the step done,
        // ready for the next one.
        clickEditMenu("act_EditUndo");
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(action("act_EditRedo")->text(), QStringLiteral("&Redo %1").arg(step.name));
        windowKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(shown(), after);
        windowKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shown(), before);
        clickEditMenu("act_EditRedo");
        EXPECT_EQ(shown(), after);
        windowKey(Qt::Key_Z, Qt::ControlModifier);
        windowKey(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(shown(), after);
    }
}

// Typing into the code field is no step of its own: an undo or redo brings the
// code back as it was at that step, and the fields that follow it with it.
TEST_F(UndoTest, UndoAndRedoBringBackTheCodeFieldsOfTheirStep)
{
    const struct {
        const char* name;
        const char* button;
    } steps[] = { { "Segment", nullptr }, { "Add", "bbtn_AddCharacter" },
        { "Change", "bbtn_changeCharacter" }, { "Delete", "bbtn_deleteCharacter" },
        { "Move up", "bbtn_moveUp" } };
    prepare();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        typeInto("labed_codeHex", "0x43");
        const Shown before = shown();
        if (step.button)
            click(step.button);
        else
            clickPicture(SegmentPoint(3));
        const Shown after = shown();
        typeInto("labed_codeHex", "$7A");
        ASSERT_EQ(text("labed_codeAscii"), "z");
        clickEditMenu("act_EditUndo");
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(text("labed_codeDec"), "67");
        EXPECT_EQ(text("labed_codeAscii"), "C");
        typeInto("labed_codeAscii", "q");
        clickEditMenu("act_EditRedo");
        EXPECT_EQ(shown(), after);
        EXPECT_EQ(text("labed_codeAscii"), "C");
    }
}

// In a code field the undo keys first take back the field's own typing; once it
// has none left they are the Edit menu's, in the hex and the ASCII field alike.
TEST_F(UndoTest, UndoKeysInTheCodeFieldsReachTheEditMenuOnceTheFieldHasNothingToUndo)
{
    typeInto("labed_codeHex", "0x41");
    pressTab();
    click("bbtn_AddCharacter");
    ASSERT_EQ(charset.size(), 1u);

    // Typed since the Add: the first Ctrl+Z is the field's, the second the menu's.
    QLineEdit* hex = edit("labed_codeHex");
    QTest::mouseClick(hex, Qt::LeftButton);
    hex->end(false);
    QTest::keyClicks(hex, "2");
    ASSERT_EQ(hex->text(), "0x412");
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hex->text(), "0x41");
    EXPECT_EQ(charset.size(), 1u);
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(charset.size(), 0u);
    windowKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(charset.size(), 1u);
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    windowKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(charset.size(), 1u);

    QLineEdit* ascii = edit("labed_codeAscii");
    QTest::mouseClick(ascii, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), ascii);
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(charset.size(), 0u);
    windowKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(charset.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), ascii);
}

// A click on the picture takes the keyboard: the code field is left as for any
// other control, its typing ends there, and the undo keys on the picture take
// back its steps one at a time, the code text as the field was left.
TEST_F(UndoTest, APictureClickLeavesTheCodeFieldAndItsStepsUndoOneByOne)
{
    QLineEdit* hex = edit("labed_codeHex");
    QTest::mouseClick(hex, Qt::LeftButton);
    hex->end(false);
    QTest::keyClicks(hex, "1");
    ASSERT_EQ(hex->text(), "0x001");
    clickPicture(SegmentPoint(0));
    EXPECT_EQ(QApplication::focusWidget(), find("PaintBox"));
    EXPECT_EQ(hex->text(), "0x01");
    clickPicture(SegmentPoint(1));
    ASSERT_EQ(window->CurrentData(), 0x0003);

    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentData(), 0x0001);
    EXPECT_EQ(text("labed_dataHex"), "0x0001");
    EXPECT_EQ(hex->text(), "0x01");
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentData(), 0);
    windowKey(Qt::Key_Y, Qt::ControlModifier);
    windowKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentData(), 0x0003);
    EXPECT_EQ(text("labed_dataBin"), "0b0000000000000011");
}

TEST_F(UndoTest, UndoingToTheSavedStateClearsNotSavedAndTheCloseQuestion)
{
    prepare();
    const QString path = folder.filePath("s.chs");
    saveAs(path);
    ASSERT_EQ(text("lab_saved"), "");
    // Removes B, and the next line moves C above A. The first undo restores the order, but B is
    // still missing, so the label stays. The second brings B back and matches the file.
    click("bbtn_deleteCharacter");
    click("bbtn_moveUp");
    EXPECT_EQ(text("lab_saved"), "not saved");
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("lab_saved"), "not saved");
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("lab_saved"), "");
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    // Closing hid the window, and it must be active again to receive keys.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The editor's steps before the save leave the charset as saved.
    for (int i = 0; i < 3; ++i) {
        // Three editor steps lie between the last Add and the save. This check stops the test if
        // that number changes, before the loop could undo the Add itself.
        ASSERT_NE(action("act_EditUndo")->text(), "&Undo Add");
        windowKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text("lab_saved"), "");
    }
    // Back before the last Add: the file holds more than the charset does now.
    ASSERT_EQ(action("act_EditUndo")->text(), "&Undo Add");
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("lab_saved"), "not saved");
    // The charset now has two entries and the file three, so closing asks and the window stays
    // open.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.questions.size(), 1);
}

TEST_F(UndoTest, MovesNeverMarkNotSavedWhetherDoneUndoneOrRedone)
{
    open(writeFile("two.chs", TwoEntries));
    click("bbtn_moveDown");
    EXPECT_EQ(text("lab_saved"), "");
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("lab_saved"), "");
    EXPECT_EQ(window->SelectedRow(), 1);
    windowKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text("lab_saved"), "");
    EXPECT_EQ(window->SelectedRow(), 2);
    // The redone move is in effect, with B before A, although the label stayed blank throughout.
    EXPECT_EQ(charset.entries(), (std::vector<vexil::TCharEntry> { { 0x42, 1 }, { 0x41, 0x477 } }));
}

TEST_F(UndoTest, NewAndOpenStartAFreshHistory)
{
    for (const char* command : { "act_FileNew", "act_FileOpen" }) {
        SCOPED_TRACE(command);
        prepare();
        ASSERT_TRUE(action("act_EditUndo")->isEnabled());
        if (QLatin1String(command) == QLatin1String("act_FileOpen"))
            dialogs.fileAnswers.push_back(writeFile("two.chs", TwoEntries));
        agreeToLoseChanges();
        action(command)->trigger();
        EXPECT_FALSE(action("act_EditUndo")->isEnabled());
        EXPECT_FALSE(action("act_EditRedo")->isEnabled());
        EXPECT_EQ(action("act_EditUndo")->text(), "&Undo");
    }
}

TEST_F(UndoTest, SaveWritesTheOpenedFileWithoutAsking)
{
    const QString path = writeFile("two.chs", TwoEntries);
    open(path);
    addCharacter("0x43", 0x0002);
    // Removes the request made by open(), so an empty list below means that Save did not ask.
    dialogs.fileRequests.clear();
    windowKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(text("lab_saved"), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("0x43"));
    windowKey(Qt::Key_Z, Qt::ControlModifier);
    // Undo goes back past the save: the file has three entries and the charset two again, so they
    // differ.
    EXPECT_EQ(text("lab_saved"), "not saved");
}

TEST_F(UndoTest, SaveWithoutAFileAsksAsSaveAsOnceThenWritesThatFile)
{
    addCharacter("0x41", 0x0001);
    const QString path = folder.filePath("new.chs");
    dialogs.fileAnswers.push_back(path);
    action("act_FileSave")->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests.first().mode, FileRequest::Save);
    EXPECT_TRUE(QFile::exists(path));
    addCharacter("0x42", 0x0002);
    windowKey(Qt::Key_S, Qt::ControlModifier);
    // Still the one request from the first save: the chosen path is remembered and used again.
    EXPECT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(text("lab_saved"), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("0x42"));
}

TEST_F(UndoTest, DroppedCharsetFileOpens)
{
    dropFile(writeFile("other.bin", TwoEntries));
    EXPECT_TRUE(charset.empty());
    dropFile(writeFile("two.CHS", TwoEntries));
    EXPECT_EQ(charset.size(), 2u);
    EXPECT_EQ(text("lab_characterCount"), "2");
    EXPECT_FALSE(action("act_EditUndo")->isEnabled());
}

} // namespace
