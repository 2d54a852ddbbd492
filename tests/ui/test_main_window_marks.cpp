// Character > Decimal point and comma: the two marks of bits 14 and 15 drawn
// and edited in the editor, its preview and the grid, and nowhere while the item
// is unchecked.

#include "EditorPanel.h"
#include "test_main_window.h"

namespace {

// Inside the point and the comma on the picture.
const QPoint PointAt(81, 127);
const QPoint CommaAt(79, 136);

bool isBlack(const QImage& image, QPoint point)
{
    return image.pixelColor(point) == QColor(Qt::black);
}

} // namespace

class Marks : public MainWindowTest {
protected:
    void showMarks(bool shown)
    {
        QAction* item = action("act_charDecimalPoint");
        if (item->isChecked() != shown)
            item->trigger();
        ASSERT_EQ(item->isChecked(), shown);
    }
    QImage picture() const { return find("PaintBox")->grab().toImage(); }
};

TEST_F(Marks, TheItemIsUncheckedAtStartAndClicksOnTheMarksDoNothingThen)
{
    QAction* item = action("act_charDecimalPoint");
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(item->text(), "Decimal &point and comma");

    // The picture has no marks to click, and the history takes no step.
    clickPicture(PointAt);
    clickPicture(CommaAt);
    EXPECT_EQ(text("labed_dataHex"), "0x0000");
    EXPECT_FALSE(action("act_EditUndo")->isEnabled());
    EXPECT_FALSE(isBlack(picture(), { 78, 124 })) << "the point's outline is drawn";
}

TEST_F(Marks, CheckedAClickTogglesItsMarkAsOneStepOfTheHistory)
{
    showMarks(true);
    // The picture that outlines and labels the marks.
    EXPECT_TRUE(isBlack(picture(), { 78, 124 }));
    EXPECT_FALSE(isBlack(picture(), PointAt));

    clickPicture(PointAt);
    EXPECT_EQ(text("labed_dataHex"), "0x4000");
    EXPECT_EQ(text("labed_dataBin"), "0b0100000000000000");
    EXPECT_TRUE(isBlack(picture(), PointAt));
    clickPicture(CommaAt);
    clickPicture({ 50, 12 });
    EXPECT_EQ(text("labed_dataHex"), "0xC001");
    // The preview at 100 % lies where the picture does.
    const QImage preview = find("pbox_preview")->grab().toImage();
    EXPECT_TRUE(isBlack(preview, PointAt));
    EXPECT_TRUE(isBlack(preview, CommaAt));

    action("act_EditUndo")->trigger();
    action("act_EditUndo")->trigger();
    EXPECT_EQ(text("labed_dataHex"), "0x4000");
    action("act_EditUndo")->trigger();
    EXPECT_EQ(text("labed_dataHex"), "0x0000");
    EXPECT_FALSE(isBlack(picture(), PointAt));
    action("act_EditRedo")->trigger();
    EXPECT_EQ(text("labed_dataHex"), "0x4000");

    // Unchecked again: the bit stays in the fields, undrawn, and a click keeps it.
    showMarks(false);
    EXPECT_FALSE(isBlack(picture(), PointAt));
    clickPicture(PointAt);
    EXPECT_EQ(text("labed_dataHex"), "0x4000");
}

// Fill and clear reset the marks, inv. keeps them.
TEST_F(Marks, FillClearAndInvertTreatTheMarksAsTheSpareBits)
{
    showMarks(true);
    const struct {
        const char* button;
        const char* hex;
    } steps[]
        = { { "bbtn_invert", "0xFFFF" }, { "bbtn_fill", "0x3FFF" }, { "bbtn_invert", "0x0000" } };
    clickPicture(PointAt);
    clickPicture(CommaAt);
    for (const auto& step : steps) {
        click(step.button);
        EXPECT_EQ(text("labed_dataHex"), step.hex) << step.button;
    }
    clickPicture(CommaAt);
    click("bbtn_clear");
    EXPECT_EQ(text("labed_dataHex"), "0x0000");
}

// What the keys '.' and ',' call: the click's path, and nothing while hidden.
TEST_F(Marks, ToggleMarkIsTheClicksStepAndOnlyWhileShown)
{
    auto* editor = window->findChild<EditorPanel*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->ToggleMark(0));
    EXPECT_EQ(window->CurrentData(), 0);
    EXPECT_FALSE(action("act_EditUndo")->isEnabled());

    showMarks(true);
    EXPECT_TRUE(editor->ToggleMark(1));
    EXPECT_EQ(text("labed_dataHex"), "0x8000");
    EXPECT_TRUE(editor->ToggleMark(0));
    EXPECT_EQ(window->CurrentData(), 0xC000);
    action("act_EditUndo")->trigger();
    EXPECT_EQ(window->CurrentData(), 0x8000);
}

TEST_F(Marks, TheGridDrawsTheMarksOfItsEntriesOnlyWhileChecked)
{
    const char* bytes = "VexilCharsetFile_V1.0\r\n[START]\r\n"
                        "0x41, 0x4001\r\n0x42, 0x8001\r\n[END]\r\n";
    open(writeFile("marks.chs", bytes));
    clickCell(1, 1);
    // At a fifth of the size, two pixels into the cell: the point's square from
    // (16, 25), the comma's row at 27; segment a at (10, 2).
    const auto at
        = [this](int row, QPoint point) { return cell(row, 3).topLeft() + QPoint(2, 2) + point; };
    const QPoint point(16, 25);
    const QPoint comma(16, 27);
    const QPoint segmentA(10, 2);
    const QColor base = grid()->palette().color(QPalette::Base);

    QImage shown = gridPicture();
    EXPECT_EQ(shown.pixelColor(at(0, point)), base);
    EXPECT_NE(shown.pixelColor(at(1, comma)), shown.pixelColor(at(1, segmentA)));

    showMarks(true);
    shown = gridPicture();
    EXPECT_EQ(shown.pixelColor(at(0, point)), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(at(0, comma)), base);
    // The selected row in its silver, as its segments.
    EXPECT_EQ(shown.pixelColor(at(1, comma)), shown.pixelColor(at(1, segmentA)));
    EXPECT_NE(shown.pixelColor(at(1, point)), shown.pixelColor(at(1, segmentA)));

    // Added from the editor, the point is drawn in the new row too.
    typeInto("labed_codeHex", "0x43");
    click("bbtn_clear");
    clickPicture(PointAt);
    click("bbtn_AddCharacter");
    ASSERT_EQ(charset.size(), 3u);
    EXPECT_EQ(charset[2].Data, 0x4000);
    clickCell(0, 1);
    EXPECT_EQ(gridPicture().pixelColor(at(2, point)), QColor(Qt::black));
}
