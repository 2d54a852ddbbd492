// The editor by keyboard: the segments' letters on the focused picture, a typed
// segment word, the grid's Enter and Delete, the code field's step keys, the file
// commands' keys, and the title that names the file.

#include "CharsetDocument.h"
#include "EditorPanel.h"
#include "test_main_window.h"

#include <QUndoStack>
#include <QWindow>

namespace {

const QByteArray TwoEntries
    = "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 0x0477\r\n0x42, 0x0001\r\n[END]\r\n";

} // namespace

class KeysTest : public MainWindowTest {
protected:
    // Keys go where a user's would: to the focused control.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), key, modifiers);
    }
    void typed(const QString& text)
    {
        QWidget* target = QApplication::focusWidget();
        typeCharacters(target ? target : window.get(), text);
    }
    QUndoStack* history() const { return window->findChild<CharsetDocument*>()->undoStack(); }
    EditorPanel* editor() const { return window->findChild<EditorPanel*>(); }
    // A click on the picture between the segments, which toggles none.
    void focusPicture() { clickPicture(QPoint(2, 2)); }
};

TEST_F(KeysTest, APictureClickTakesTheKeyboardAndShowsIt)
{
    QWidget* picture = find("PaintBox");
    click("bbtn_fill");
    const QImage unfocused = picture->grab().toImage();
    focusPicture();
    ASSERT_EQ(QApplication::focusWidget(), picture);
    const QImage focused = picture->grab().toImage();
    const QColor highlight = picture->palette().color(QPalette::Active, QPalette::Highlight);
    for (const QPoint edge : { QPoint(48, 0), QPoint(0, 70), QPoint(95, 70), QPoint(48, 139) }) {
        EXPECT_EQ(focused.pixelColor(edge), highlight) << edge.x() << "," << edge.y();
        EXPECT_NE(unfocused.pixelColor(edge), highlight) << edge.x() << "," << edge.y();
    }
    // Inside the frame the picture is as before.
    EXPECT_EQ(focused.copy(1, 1, 94, 138), unfocused.copy(1, 1, 94, 138));
    pressTab();
    EXPECT_EQ(picture->grab().toImage(), unfocused);
}

// Each letter toggles its segment as a click on it does, one step each, in
// either case; other characters do nothing.
TEST_F(KeysTest, SegmentLettersToggleTheirSegmentsOneStepEach)
{
    focusPicture();
    const int steps = history()->count();
    for (int i = 0; i < vexil::SegmentCount; ++i) {
        SCOPED_TRACE(vexil::SegmentLetters[i]);
        const QString letter = QString(QLatin1Char(vexil::SegmentLetters[i]));
        const vexil::SegmentWord before = window->CurrentData();
        typed(i % 2 ? letter.toUpper() : letter);
        EXPECT_EQ(window->CurrentData(), before ^ vexil::SegmentMasks[i]);
        EXPECT_EQ(history()->count(), steps + 3 * i + 1);
        EXPECT_EQ(history()->undoText(), "Segment");
        // The same step as a click on that segment, which takes it back.
        clickPicture(SegmentPoint(i));
        EXPECT_EQ(window->CurrentData(), before);
        typed(letter);
    }
    EXPECT_EQ(window->CurrentData(), vexil::AllSegments);
    EXPECT_EQ(text("labed_dataHex"), "0x3FFF");
    typed("ilioqstuvwxyz019 ;.,");
    EXPECT_EQ(window->CurrentData(), vexil::AllSegments);
    EXPECT_EQ(history()->count(), steps + 3 * vexil::SegmentCount);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentData(), vexil::AllSegments & ~vexil::SegmentMasks[13]);
}

// The point and the comma take their keys only while the marks are on.
TEST_F(KeysTest, MarkKeysToggleTheMarksOnlyWhenTheyAreShown)
{
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->MarksShown());
    focusPicture();
    typed(".,");
    EXPECT_EQ(window->CurrentData(), 0);
    editor()->SetMarksShown(true);
    typed(".");
    EXPECT_EQ(window->CurrentData(), vexil::MarkMasks[0]);
    typed(",");
    EXPECT_EQ(window->CurrentData(), vexil::AllMarks);
    EXPECT_EQ(text("labed_dataBin"), "0b1100000000000000");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentData(), vexil::MarkMasks[0]);
}

// A word typed into the hex data field is applied on Enter or on leaving the
// field, one step; a text that is no 16-bit word gives the field its word back.
TEST_F(KeysTest, TheHexDataFieldTakesATypedSegmentWord)
{
    const struct {
        const char* typed;
        bool byEnter;
        vexil::SegmentWord word;
    } words[] = {
        { "0x0477", true, 0x0477 },
        { "$1FF", false, 0x01FF },
        { "1143", true, 0x0477 },
        { "65535", false, 0xFFFF },
        { "0", true, 0 },
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.typed);
        const int steps = history()->count();
        const vexil::SegmentWord before = window->CurrentData();
        typeInto("labed_dataHex", QLatin1String(w.typed));
        EXPECT_EQ(window->CurrentData(), before) << "applied while typed";
        if (w.byEnter)
            key(Qt::Key_Return);
        else
            pressTab();
        EXPECT_EQ(window->CurrentData(), w.word);
        EXPECT_EQ(text("labed_dataHex"), QString::asprintf("0x%.4X", w.word));
        EXPECT_EQ(text("labed_dataBin"),
            "0b" + QString::number(w.word, 2).rightJustified(16, QLatin1Char('0')));
        EXPECT_EQ(history()->count(), steps + 1);
    }
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentData(), 0xFFFF);

    const int steps = history()->count();
    for (const char* bad : { "zz", "0x10000", "-1", "", "0x" }) {
        SCOPED_TRACE(bad);
        typeInto("labed_dataHex", QLatin1String(bad));
        key(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(text("labed_dataHex"), "0xFFFF");
        EXPECT_EQ(window->CurrentData(), 0xFFFF);
        EXPECT_EQ(history()->count(), steps);
    }
    // Escape takes the typing back; the same word again makes no step.
    typeInto("labed_dataHex", "0x1234");
    key(Qt::Key_Escape);
    EXPECT_EQ(text("labed_dataHex"), "0xFFFF");
    typeInto("labed_dataHex", "$FFFF");
    pressTab();
    EXPECT_EQ(text("labed_dataHex"), "0xFFFF");
    EXPECT_EQ(history()->count(), steps);
}

// Enter on a grid row loads it as a double click does; Delete deletes the
// selected row as the Delete button does, one step; Delete elsewhere edits.
TEST_F(KeysTest, EnterLoadsAndDeleteDeletesTheGridRow)
{
    open(writeFile("two.chs", TwoEntries));
    for (const auto& [enter, modifiers] :
        { std::pair { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_Enter, Qt::KeypadModifier } }) {
        click("bbtn_clear");
        typeInto("labed_codeHex", "0x00");
        clickCell(0, 1);
        key(enter, modifiers);
        EXPECT_EQ(text("labed_codeHex"), "0x0041");
        EXPECT_EQ(window->CurrentData(), 0x0477);
        EXPECT_EQ(QApplication::focusWidget(), grid());
    }
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(text("labed_codeHex"), "0x0042");

    const int steps = history()->count();
    typeInto("labed_codeHex", "0x41");
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    EXPECT_EQ(text("labed_codeHex"), "x41");
    EXPECT_EQ(charset.size(), 2u);
    clickCell(0, 2);
    key(Qt::Key_Delete);
    ASSERT_EQ(charset.size(), 1u);
    EXPECT_EQ(charset[0].Code, 0x42);
    EXPECT_EQ(history()->count(), steps + 1);
    EXPECT_EQ(history()->undoText(), "Delete");
    EXPECT_EQ(text("lab_saved"), "not saved");
    key(Qt::Key_Delete);
    EXPECT_EQ(charset.size(), 0u);
    key(Qt::Key_Delete);
    EXPECT_EQ(history()->count(), steps + 2);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(charset.size(), 2u);
}

// The step keys in Code (hex) step as the spin button does, by one or by a row
// of sixteen, within 0x00 to 0xFF; an invalid text stays.
TEST_F(KeysTest, StepKeysInTheCodeFieldStepAsTheSpinButton)
{
    const struct {
        const char* start;
        Qt::Key key;
        const char* result;
    } cases[] = {
        { "0x41", Qt::Key_Up, "0x42" },
        { "0x41", Qt::Key_Down, "0x40" },
        { "0x41", Qt::Key_PageUp, "0x51" },
        { "0x41", Qt::Key_PageDown, "0x31" },
        { "0x05", Qt::Key_PageDown, "0x00" },
        { "0xFA", Qt::Key_PageUp, "0xFF" },
        { "0xFF", Qt::Key_Up, "0xFF" },
        { "0x141", Qt::Key_Down, "0xFF" },
        { "65", Qt::Key_Up, "0x42" },
        { "zz", Qt::Key_Up, "zz" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        typeInto("labed_codeHex", QLatin1String(c.start));
        key(c.key);
        EXPECT_EQ(text("labed_codeHex"), c.result);
        EXPECT_EQ(QApplication::focusWidget(), edit("labed_codeHex"));
    }
    typeInto("labed_codeHex", "0x2F");
    for (int i = 0; i < 0x30 - 0x2F; ++i)
        key(Qt::Key_Up);
    EXPECT_EQ(text("labed_codeHex"), "0x30");
    EXPECT_EQ(text("labed_codeDec"), "48");
    EXPECT_EQ(text("labed_codeAscii"), "0");
}

// A character typed into (ASCII) is one thing for the undo keys there: the
// first Ctrl+Z takes back the code it gave, the next the step before it.
TEST_F(KeysTest, UndoInTheAsciiFieldTakesBackOneThingAtATime)
{
    clickPicture(SegmentPoint(0));
    typeInto("labed_codeAscii", "B");
    ASSERT_EQ(text("labed_codeHex"), "0x42");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("labed_codeHex"), "0x00");
    EXPECT_EQ(text("labed_codeAscii"), "");
    EXPECT_EQ(window->CurrentData(), 0x0001);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text("labed_codeHex"), "0x42");
    EXPECT_EQ(text("labed_codeAscii"), "B");
    EXPECT_EQ(window->CurrentData(), 0x0001);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentData(), 0);
    EXPECT_EQ(text("labed_codeHex"), "0x00");
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentData(), 0x0001);
    EXPECT_EQ(QApplication::focusWidget(), edit("labed_codeAscii"));
}

// The platform's title: the file's name and its mark of unsaved changes; the
// program's name alone while no file holds the charset.
TEST_F(KeysTest, TheTitleNamesTheFileAndMarksUnsavedChanges)
{
    const auto shownTitle = [this] { return window->windowHandle()->title(); };
    EXPECT_EQ(shownTitle(), "Vexilmark");
    const QString font = writeFile("font.chs", TwoEntries);
    open(font);
    EXPECT_EQ(window->windowFilePath(), font);
    EXPECT_EQ(window->windowTitle(), "font.chs[*] - Vexilmark");
    EXPECT_EQ(shownTitle(), "font.chs - Vexilmark");
    click("bbtn_AddCharacter");
    EXPECT_EQ(shownTitle(), "font.chs* - Vexilmark");
    EXPECT_TRUE(window->isWindowModified());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), "font.chs - Vexilmark");
    click("bbtn_AddCharacter");
    saveAs(folder.filePath("other.chs"));
    EXPECT_EQ(shownTitle(), "other.chs - Vexilmark");
    action("act_FileNew")->trigger();
    EXPECT_EQ(shownTitle(), "Vexilmark");
    EXPECT_EQ(window->windowTitle(), "Vexilmark");
    click("bbtn_AddCharacter");
    EXPECT_EQ(shownTitle(), "Vexilmark");
}

// Ctrl+N, Ctrl+Shift+S and Ctrl+Q from anywhere in the window.
TEST_F(KeysTest, FileCommandKeys)
{
    open(writeFile("font.chs", TwoEntries));
    clickCell(0, 1);
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(charset.size(), 0u);
    typeInto("labed_codeHex", "0x41");
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(dialogs.fileRequests.isEmpty());
    EXPECT_EQ(dialogs.fileRequests.last().title, "Save charset as");
    ASSERT_TRUE(window->isVisible());
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

// The grid shows whether it has the keyboard: a frame around the selected row.
TEST_F(KeysTest, TheGridShowsItsFocus)
{
    open(writeFile("font.chs", TwoEntries));
    clickCell(0, 1);
    ASSERT_EQ(QApplication::focusWidget(), grid());
    const QImage focused = gridPicture();
    const QColor frame = grid()->palette().color(QPalette::Active, QPalette::HighlightedText);
    const QRect row = cell(0, 1).united(cell(0, 3));
    EXPECT_EQ(focused.pixelColor(row.center().x(), row.top()), frame);
    EXPECT_EQ(focused.pixelColor(row.left(), row.center().y()), frame);
    EXPECT_EQ(focused.pixelColor(row.right(), row.center().y()), frame);
    EXPECT_EQ(focused.pixelColor(row.center().x(), row.bottom()), frame);
    QTest::mouseClick(edit("labed_codeHex"), Qt::LeftButton);
    const QImage unfocused = gridPicture();
    EXPECT_NE(unfocused.pixelColor(row.center().x(), row.top()), frame);
    // Only the frame differs.
    EXPECT_EQ(focused.copy(row.adjusted(1, 1, -1, -1)), unfocused.copy(row.adjusted(1, 1, -1, -1)));
}
