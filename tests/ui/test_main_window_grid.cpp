// The charset grid and the commands on the charset: Add, Change, Delete, the
// moves, the double click, New, Open and Save as.

#include "LocalPath.h"
#include "test_main_window.h"

#include "CharsetModel.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>

#include <filesystem>
#include <fstream>

using Grid = MainWindowTest;

namespace {

// A saved file is compared byte for byte with text that starts with this, CRLF included, so a
// change here also changes what SaveAsWritesTheFileAndReadsBack expects.
const QByteArray Signature = "VexilCharsetFile_V1.0\r\n[START]\r\n";
// The codes spell "ABC" and the data words hold one different bit apiece, so a test can tell from
// either value which entry has ended up in a row.
const QByteArray Three = Signature + "0x41, 0x0001\r\n0x42, 0x0002\r\n0x43, 0x0004\r\n[END]\r\n";

const QColor Silver(192, 192, 192);

} // namespace

// Starts from three entries read from a file rather than added one by one, so a test begins with
// CharsetChanged() false and an empty lab_saved.
class GridWithThree : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        open(writeFile("three.chs", Three));
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests may index
        // charset[0] to charset[2] without checking the size first.
        ASSERT_EQ(charset.size(), 3u);
    }
    // Gives the order and the number of the entries in one string: after one move down from the
    // first row it is "BAC". A code becomes the Unicode character of the same number, so 0xB0
    // compares equal to the degree sign.
    QString codes() const
    {
        QString result;
        for (const vexil::TCharEntry& entry : charset.entries())
            result += QChar(entry.Code);
        return result;
    }
};

TEST_F(Grid, AddOnAnEmptyCharsetFillsTheEmptyRowThenGrows)
{
    click("bbtn_fill");
    typeInto("labed_codeHex", "0x41");
    click("bbtn_AddCharacter");
    ASSERT_EQ(charset.size(), 1u);
    EXPECT_EQ(charset[0], (vexil::TCharEntry { 0x41, 0x3FFF }));
    EXPECT_TRUE(window->CharsetChanged());
    // The count is the same as before the Add, because an empty charset already shows one blank
    // row. The second Add is the first to make the grid longer.
    EXPECT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(cellText(0, 0), "0");
    EXPECT_EQ(cellText(0, 1), "0x41 (A)");
    EXPECT_EQ(cellText(0, 2), "0x3FFF");
    EXPECT_EQ(text("lab_characterCount"), "1");
    EXPECT_EQ(text("lab_saved"), "not saved");
    // The editor keeps its contents, so the same character can be added again.
    EXPECT_EQ(text("labed_codeHex"), "0x41");
    EXPECT_EQ(window->CurrentData(), vexil::AllSegments);

    click("bbtn_AddCharacter");
    EXPECT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(cellText(1, 0), "1");
    EXPECT_EQ(text("lab_characterCount"), "2");
    // SelectedRow() counts from 1, while cellText() and the model count from 0. The new entry is
    // in model row 1, but the selection is still on the first entry: Add appends without moving
    // it.
    EXPECT_EQ(window->SelectedRow(), 1);
}

TEST_F(Grid, AddStoresTheLowEightBitsOfTheCode)
{
    // A number outside a byte is cut to its low eight bits: 0x141 is 321, and 321 - 256 = 65 =
    // 0x41. Text without a prefix is decimal, so "32" gives 0x20, and "$" marks hex as "0x" does.
    // The cell adds the character in parentheses for some codes; 0x20, 0x0A, 0x80 and 0xFF show
    // the number alone.
    const struct {
        const char* code;
        std::uint8_t stored;
        const char* cell;
    } cases[] = {
        { "0x141", 0x41, "0x41 (A)" },
        { "-1", 0xFF, "0xFF" },
        { "32", 0x20, "0x20" },
        { "$0A", 0x0A, "0x0A" },
        { "0xA7", 0xA7, "0xA7 (§)" },
        { "0xB0", 0xB0, "0xB0 (°)" },
        { "0xB4", 0xB4, "0xB4 (´)" },
        { "0x80", 0x80, "0x80" },
    };
    int row = 0;
    for (const auto& c : cases) {
        typeInto("labed_codeHex", c.code);
        click("bbtn_AddCharacter");
        // Has to be fatal: the next line reads charset[row], which would be out of range if the
        // Add had stored nothing.
        ASSERT_EQ(charset.size(), static_cast<std::size_t>(row + 1)) << c.code;
        EXPECT_EQ(charset[row].Code, c.stored) << c.code;
        EXPECT_EQ(cellText(row, 1), QString::fromUtf8(c.cell)) << c.code;
        ++row;
    }
    EXPECT_TRUE(dialogs.notices.isEmpty());
}

// Add reports text that is no number as a notice and stores nothing. Change, given the same text,
// reports a conversion error instead, see ChangeWithAnInvalidCodeShowsTheConversionError.
TEST_F(Grid, AddRefusesAnInvalidCodeWithANotice)
{
    typeInto("labed_codeHex", "abc");
    click("bbtn_AddCharacter");
    EXPECT_EQ(dialogs.notices,
        QStringList({ "Code (hex) is no valid number.\nValid range is 0x00 to 0xFF." }));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(charset.size(), 0u);
    EXPECT_FALSE(window->CharsetChanged());
    EXPECT_EQ(text("lab_saved"), "");
}

TEST_F(Grid, CommandsOnAnEmptyCharsetDoNothing)
{
    // QAction::trigger() does nothing on a disabled action, so this holds both for commands that
    // are disabled here and for commands that run and find no entry.
    for (const char* name :
        { "act_charChange", "act_charDelete", "act_charMoveUp", "act_charMoveDown" })
        action(name)->trigger();
    doubleClickCell(0, 1);
    EXPECT_EQ(charset.size(), 0u);
    EXPECT_FALSE(window->CharsetChanged());
    EXPECT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(text("lab_characterCount"), "0");
    EXPECT_EQ(text("lab_saved"), "");
    // A load would have written four digits, as in "0x0042" after a double click on an entry. The
    // two-digit text shows that the blank row was not loaded.
    EXPECT_EQ(text("labed_codeHex"), "0x00");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.notices.isEmpty());
}

TEST_F(GridWithThree, OpenShowsTheEntriesUnchanged)
{
    EXPECT_EQ(model()->rowCount(), 3);
    EXPECT_EQ(cellText(2, 0), "2");
    EXPECT_EQ(cellText(2, 1), "0x43 (C)");
    EXPECT_EQ(cellText(2, 2), "0x0004");
    EXPECT_EQ(text("lab_characterCount"), "3");
    EXPECT_EQ(text("lab_saved"), "");
    EXPECT_FALSE(window->CharsetChanged());
}

TEST_F(GridWithThree, ChangeWritesTheEditorIntoTheSelectedRow)
{
    clickCell(1, 2);
    ASSERT_EQ(window->SelectedRow(), 2);
    typeInto("labed_codeHex", "0x5A");
    click("bbtn_fill");
    click("bbtn_changeCharacter");
    EXPECT_EQ(charset[1], (vexil::TCharEntry { 0x5A, 0x3FFF }));
    EXPECT_EQ(cellText(1, 1), "0x5A (Z)");
    EXPECT_EQ(cellText(1, 2), "0x3FFF");
    EXPECT_EQ(text("lab_saved"), "not saved");
    EXPECT_EQ(window->SelectedRow(), 2);
}

TEST_F(GridWithThree, ChangeWithAnInvalidCodeShowsTheConversionError)
{
    clickCell(1, 1);
    typeInto("labed_codeHex", "abc");
    click("bbtn_changeCharacter");
    EXPECT_EQ(dialogs.errors, QStringList({ "'abc' is not a valid integer value." }));
    // Neither half of the entry may change when the code does not convert, although the data word
    // in the editor is valid.
    EXPECT_EQ(charset[1], (vexil::TCharEntry { 0x42, 0x0002 }));
    EXPECT_FALSE(window->CharsetChanged());
    EXPECT_EQ(text("lab_saved"), "");
}

// The selection keeps its number, not its entry. Deleting B from "ABC" leaves row 2 selected,
// which is now C; deleting C leaves no row 2, so the selection falls back to row 1.
TEST_F(GridWithThree, DeleteKeepsTheRowNumberSelected)
{
    clickCell(1, 1);
    click("bbtn_deleteCharacter");
    EXPECT_EQ(codes(), "AC");
    EXPECT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(window->SelectedRow(), 2);
    // The window's row number and the view's own selection are checked separately, as one could be
    // right without the other. SelectedRow() 2 is model row 1.
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(cellText(1, 1), "0x43 (C)");
    EXPECT_EQ(text("lab_characterCount"), "2");
    EXPECT_EQ(text("lab_saved"), "not saved");

    // Deleting the last row selects the new last row.
    click("bbtn_deleteCharacter");
    EXPECT_EQ(codes(), "A");
    EXPECT_EQ(window->SelectedRow(), 1);
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(0, {}));

    // The only entry: the header and one empty row stay.
    click("bbtn_deleteCharacter");
    EXPECT_EQ(codes(), "");
    EXPECT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(cellText(0, 0), "");
    EXPECT_EQ(text("lab_characterCount"), "0");
    EXPECT_EQ(text("lab_saved"), "not saved");
}

TEST_F(GridWithThree, MovesCarryTheSelectionAndLeaveTheFlag)
{
    clickCell(0, 1);
    // The first row cannot move up, and further down the last row cannot move down. Both commands
    // leave order and selection as they are instead of wrapping round.
    click("bbtn_moveUp");
    EXPECT_EQ(codes(), "ABC");
    click("bbtn_moveDown");
    EXPECT_EQ(codes(), "BAC");
    EXPECT_EQ(window->SelectedRow(), 2);
    click("bbtn_moveDown");
    EXPECT_EQ(codes(), "BCA");
    EXPECT_EQ(window->SelectedRow(), 3);
    click("bbtn_moveDown");
    EXPECT_EQ(codes(), "BCA");
    EXPECT_EQ(window->SelectedRow(), 3);
    click("bbtn_moveUp");
    EXPECT_EQ(codes(), "BAC");
    EXPECT_EQ(window->SelectedRow(), 2);
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(cellText(1, 1), "0x41 (A)");
    // Three of the moves above changed the order, yet a move does not count as a change of the
    // charset.
    EXPECT_FALSE(window->CharsetChanged());
    EXPECT_EQ(text("lab_saved"), "");
}

TEST_F(GridWithThree, DoubleClickLoadsTheSelectedEntryIntoTheEditor)
{
    doubleClickCell(1, 2);
    EXPECT_EQ(window->SelectedRow(), 2);
    EXPECT_EQ(text("labed_codeHex"), "0x0042");
    EXPECT_EQ(text("labed_codeDec"), "66");
    EXPECT_EQ(text("labed_codeAscii"), "B");
    EXPECT_EQ(window->CurrentData(), 0x0002);
    EXPECT_EQ(text("labed_dataHex"), "0x0002");
    // Loading copies the entry into the editor and leaves the charset alone; a later Change would
    // be needed to write anything back.
    EXPECT_EQ(charset[1], (vexil::TCharEntry { 0x42, 0x0002 }));
    EXPECT_FALSE(window->CharsetChanged());

    // A click on the index column leaves the selection where it was, so the double
    // click there loads the selected row.
    doubleClickCell(0, 0);
    EXPECT_EQ(window->SelectedRow(), 2);
    EXPECT_EQ(text("labed_codeHex"), "0x0042");
    clickCell(2, 3);
    // The header has a viewport of its own, so the event goes there and not to a cell. What gets
    // loaded is the selected row, here the third.
    doubleClick(grid()->horizontalHeader()->viewport(), { 10, 5 });
    EXPECT_EQ(window->SelectedRow(), 3);
    EXPECT_EQ(text("labed_codeHex"), "0x0043");
}

TEST_F(GridWithThree, SaveAsWritesTheFileAndReadsBack)
{
    clickCell(0, 1);
    typeInto("labed_codeHex", "0xB0");
    click("bbtn_fill");
    click("bbtn_AddCharacter");
    click("bbtn_moveDown");
    // This comes from the Add, since a move alone leaves the flag clear. The Add appended 0xB0 and
    // kept row 1 selected, so the move turned "ABC°" into "BAC°".
    ASSERT_EQ(text("lab_saved"), "not saved");

    const QString path = folder.filePath("saved.chs");
    saveAs(path);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('|').toStdString();
    EXPECT_FALSE(window->CharsetChanged());
    EXPECT_EQ(text("lab_saved"), "");
    QFile file(path);
    // Opened without QIODevice::Text, so the line ends are compared as they are on disk.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
        Signature + "0x42, 0x0002\r\n0x41, 0x0001\r\n0x43, 0x0004\r\n0xB0, 0x3FFF\r\n[END]\r\n");
    file.close();

    // Empties the charset first, so the entries checked below can have come only from the saved
    // file.
    action("act_FileNew")->trigger();
    open(path);
    EXPECT_EQ(codes(), QString::fromUtf8("BAC°"));
    EXPECT_EQ(cellText(3, 1), QString::fromUtf8("0xB0 (°)"));
    EXPECT_EQ(charset[3].Data, vexil::AllSegments);
}

TEST_F(GridWithThree, FailedSaveKeepsNotSavedAndTheOldFile)
{
    click("bbtn_AddCharacter");
    // A regular file in the place of a folder: no file can be created beneath it, so the save
    // fails without relying on permissions.
    const QString blocked = writeFile("blocked", "x");
    // Checks the label while the error is being reported as well as afterwards, so clearing it
    // before the write and restoring it later would not pass.
    dialogs.atError = [&] { EXPECT_EQ(text("lab_saved"), "not saved"); };
    saveAs(blocked + "/saved.chs");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(window->CharsetChanged());
    EXPECT_EQ(text("lab_saved"), "not saved");
}

TEST_F(GridWithThree, PreviewIsBlackAndSilverInTheSelectedRow)
{
    clickCell(1, 1);
    const QImage picture = gridPicture();
    // Segment a at a fifth of its size runs from (5, 2) to (16, 2) in the cell,
    // which starts two pixels in.
    auto segmentA = [&](int row) { return cell(row, 3).topLeft() + QPoint(2 + 10, 2 + 2); };
    // Rows 0 and 2: black on the window colour.
    EXPECT_EQ(picture.pixelColor(segmentA(0)), QColor(Qt::black));
    // Row 1 holds segment b only; row 2 segment c only.
    EXPECT_NE(picture.pixelColor(segmentA(1)), QColor(Qt::black));
    // Segment b is sampled at (16, 6) of the small picture; with the two pixels of inset that is
    // (18, 8) in the cell.
    const QPoint segmentB = cell(1, 3).topLeft() + QPoint(2 + 16, 2 + 6);
    EXPECT_EQ(picture.pixelColor(segmentB), Silver);
    const QColor highlight = grid()->palette().color(QPalette::Highlight);
    EXPECT_EQ(picture.pixelColor(cell(1, 3).topLeft() + QPoint(40, 20)), highlight);
    EXPECT_EQ(picture.pixelColor(cell(1, 1).topLeft() + QPoint(50, 20)), highlight);
    // The index column is never highlighted.
    EXPECT_NE(picture.pixelColor(cell(1, 0).topLeft() + QPoint(50, 20)), highlight);

    clickCell(0, 1);
    // Needs a new picture, because the first is a snapshot. The two sample points swap colours:
    // silver follows the selection, not the entry.
    const QImage after = gridPicture();
    EXPECT_EQ(after.pixelColor(segmentA(0)), Silver);
    EXPECT_EQ(after.pixelColor(segmentB), QColor(Qt::black));
}

// 100,000 entries open, scroll and select without delay: the grid asks only for
// the rows it shows.
TEST_F(Grid, AHundredThousandEntries)
{
    QByteArray bytes = Signature;
    // Codes and data words wrap round, so the values stay in range: i = 20000 gives "0x20, 3616".
    // The codes are hex without padding and the data words decimal, unlike the form that Save
    // writes.
    for (int i = 0; i < 100000; ++i)
        bytes += QByteArray("0x") + QByteArray::number(i & 0xFF, 16).toUpper() + ", "
            + QByteArray::number(i & 0x3FFF) + "\r\n";
    bytes += "[END]\r\n";
    const QString path = writeFile("large.chs", bytes);

    QElapsedTimer timer;
    timer.start();
    open(path);
    // Handles the events that opening has queued, so their cost counts towards the time limit.
    QApplication::processEvents();
    EXPECT_LT(timer.elapsed(), 3000);
    ASSERT_EQ(charset.size(), 100000u);
    EXPECT_EQ(text("lab_characterCount"), "100000");

    timer.restart();
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    const QImage picture = gridPicture();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(window->SelectedRow(), 100000);
    // rowAt() gives -1 below the last row, so this also shows that no gap is left under it. Row
    // 99999 here and SelectedRow() 100000 are the same entry.
    EXPECT_EQ(grid()->rowAt(grid()->viewport()->height() - 1), 99999);
    EXPECT_FALSE(picture.isNull());

    timer.restart();
    action("act_FileNew")->trigger();
    QApplication::processEvents();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(model()->rowCount(), 1);
}

// A charset of the most entries it may hold: the last row is still painted
// (rows past the view's int height would leave the grid blank), and Add
// reports the limit without changing anything.
TEST_F(Grid, TheLargestCharsetShowsItsLastRowAndRefusesAnotherEntry)
{
    constexpr int Entries = static_cast<int>(vexil::Charset::MaxEntries);
    QByteArray bytes = Signature;
    bytes.reserve(bytes.size() + 14 * qsizetype { Entries } + 7);
    for (int i = 0; i < Entries; ++i)
        bytes += "0x41, 0x3FFF\r\n";
    bytes += "[END]\r\n";
    const QString path = writeFile("largest.chs", bytes);
    // Frees the text before the window reads the file, so that both need not be in memory
    // together.
    bytes = QByteArray();

    open(path);
    QApplication::processEvents();
    ASSERT_EQ(charset.size(), vexil::Charset::MaxEntries);
    EXPECT_EQ(model()->rowCount(), Entries);
    // MaxEntries written out, 2 to the power of 24. This literal and the ones below must follow if
    // the constant changes.
    EXPECT_EQ(text("lab_characterCount"), "16777216");

    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(window->SelectedRow(), Entries);
    EXPECT_EQ(grid()->rowAt(grid()->viewport()->height() - 1), Entries - 1);
    const QRect last = cell(Entries - 1, CharsetModel::PreviewColumn);
    // QImage::copy() fills whatever lies outside the picture with blank pixels, so a cell partly
    // out of view would spoil the count below.
    ASSERT_TRUE(grid()->viewport()->rect().contains(last)) << last.y();
    // The selected row's preview is silver segments on the highlight.
    const QImage picture = gridPicture().copy(last);
    int silver = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            silver += picture.pixelColor(x, y) == Silver;
    EXPECT_GT(silver, 20);

    click("bbtn_AddCharacter");
    EXPECT_EQ(
        dialogs.errors, QStringList({ "Too many entries: a charset holds at most 16777216." }));
    EXPECT_EQ(charset.size(), vexil::Charset::MaxEntries);
    EXPECT_EQ(model()->rowCount(), Entries);
    EXPECT_EQ(text("lab_characterCount"), "16777216");
    EXPECT_EQ(text("lab_saved"), "");
}

// Like the grid it stands for, the view always has one selected row.
TEST_F(GridWithThree, TheSelectedRowCannotBeDeselected)
{
    clickCell(1, 1);
    // In Qt's item views, Ctrl with a click or with Space is the usual way to toggle a selected
    // row off.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(1, 1).center());
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(1, {}));
    QTest::keyClick(grid(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(window->SelectedRow(), 2);
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(window->SelectedRow(), 3);
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(2, {}));
}

// A file named on the command line opens as Open would open it, and the Open
// dialog then starts from it.
TEST_F(MainWindowTest, OpenFileActsAsTheOpenCommand)
{
    const QString good = writeFile("good.chs", Three);
    window->OpenFile(LocalPath(good));
    EXPECT_EQ(charset.size(), 3u);
    EXPECT_EQ(text("lab_characterCount"), "3");
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // A valid entry comes before the faulty line, so a size that stays at 3 shows that a failed
    // open keeps the old charset and adds nothing it had already read. The escape ends at the x,
    // which is no hex digit.
    const QString bad = writeFile("bad.chs", Signature + "0x30, 0x0001\r\n\xB0x, 1\r\n[END]\r\n");
    window->OpenFile(LocalPath(bad));
    EXPECT_EQ(charset.size(), 3u);
    EXPECT_EQ(text("lab_characterCount"), "3");
    // The quoted byte is Windows-1252 text, not a replacement mark.
    EXPECT_EQ(
        dialogs.errors, QStringList({ QString::fromUtf8("'°x' is not a valid integer value.") }));

    action("act_FileOpen")->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    // The dialog starts from the file tried last, even though opening it failed.
    EXPECT_EQ(dialogs.fileRequests.front().initialPath, bad);
}

// Names are bytes: one in Latin-1, which is no valid UTF-8, opens as any other,
// and a message about such a name still shows its letters.
TEST_F(MainWindowTest, FileNamesThatAreNotUtf8Open)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16 text: none is invalid UTF-8";
#endif
    const std::filesystem::path folderPath = LocalPath(folder.path());
    // The byte E9 would start a three-byte sequence in UTF-8, but a full stop follows it, so the
    // name cannot be decoded as UTF-8.
    const std::filesystem::path latin1 = folderPath / "caf\xE9.chs";
    {
        // The inner block closes the stream, and so flushes it, before the window reads the file.
        std::ofstream out(latin1, std::ios::binary);
        out << Three.toStdString();
    }
    window->OpenFile(latin1);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(charset.size(), 3u);

    // This file is never created, so the error has to quote its name: the byte EF must appear as
    // the letter U+00EF.
    window->OpenFile(folderPath / "na\xEFve.chs");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(
        dialogs.errors.front().contains(QString::fromUtf8("na\u00EFve.chs\": No such file")))
        << dialogs.errors.front().toStdString();
}

TEST_F(Grid, HomeAndEndGoToTheFirstAndLastEntryAndNoHorizontalBarAppears)
{
    QByteArray bytes = Signature;
    for (int i = 0; i < 9; ++i)
        bytes += "0x4" + QByteArray::number(i) + ", 0x0001\r\n";
    open(writeFile("nine.chs", bytes + "[END]\r\n"));
    clickCell(2, 1);
    // Without Ctrl, End in a plain QTableView moves along the row to the last column; here it goes
    // to the last entry, and Home to the first.
    QTest::keyClick(grid(), Qt::Key_End);
    EXPECT_EQ(window->SelectedRow(), 9);
    EXPECT_EQ(grid()->rowAt(grid()->viewport()->height() - 1), 8);
    QTest::keyClick(grid(), Qt::Key_Home);
    EXPECT_EQ(window->SelectedRow(), 1);
    EXPECT_EQ(grid()->rowAt(0), 0);
    QApplication::processEvents();
    // Nine rows are more than the view can show. The vertical bar takes width from the columns,
    // and that must not bring up a horizontal one.
    EXPECT_TRUE(grid()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(grid()->horizontalScrollBar()->isVisible());
}
