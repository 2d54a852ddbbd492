// The character editor: the picture, the three buttons, the data fields and the
// preview with its zoom.

#include "test_main_window.h"

using Editor = MainWindowTest;

namespace {

// The comparison is exact: a dark grey left by smoothing at an edge does not count as black, so
// callers only sample pixels that must be fully covered.
bool isBlack(const QImage& image, QPoint point)
{
    return image.pixelColor(point) == QColor(Qt::black);
}

} // namespace

TEST_F(Editor, ClicksOnThePictureToggleTheSegmentUnderThePointer)
{
    // Each row gives a point and the whole word expected after one click on a cleared picture:
    // 0x0001 is bit 0, 0x0100 bit 8 and 0x0400 bit 10. The last row hits no segment and must leave
    // the word at zero.
    const struct {
        QPoint point;
        vexil::SegmentWord toggled;
    } clicks[] = {
        { { 50, 12 }, 0x0001 }, // a
        { { 50, 40 }, 0x0100 }, // j
        { { 62, 69 }, 0x0400 }, // m
        { { 48, 70 }, 0x0000 }, // between the segments
    };
    // Clearing first makes the word read back the effect of one click alone. The second click at
    // the same point must then bring it back to zero, which shows a toggle and not just a set.
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.point.x());
        click("bbtn_clear");
        clickPicture(c.point);
        EXPECT_EQ(window->CurrentData(), c.toggled);
        EXPECT_EQ(text("labed_dataHex"), QString::fromStdString(vexil::SegmentWordHex(c.toggled)));
        clickPicture(c.point);
        EXPECT_EQ(window->CurrentData(), 0);
    }
    // Every segment answers at a point inside it.
    click("bbtn_clear");
    // The clicks add up from an empty word. Two points that hit the same segment would cancel each
    // other, so the full word is reached only if each click flips a different segment.
    for (int i = 0; i < vexil::SegmentCount; ++i)
        clickPicture(SegmentPoint(i));
    EXPECT_EQ(window->CurrentData(), vexil::AllSegments);
}

TEST_F(Editor, ADoubleClickTogglesOnce)
{
    // Qt reports a double-click as a press and release followed by a double-click event and
    // another release. Were both halves to toggle, bit 0 would go on and off again and the word
    // would read 0x0000.
    doubleClick(find("PaintBox"), { 50, 12 });
    EXPECT_EQ(window->CurrentData(), 0x0001);
    EXPECT_EQ(text("labed_dataBin"), "0b0000000000000001");
}

TEST_F(Editor, PressOnThePictureAndReleaseElsewhereIsNoClick)
{
    // The picture is 96 pixels wide, so a release at x = 200 is outside it. The release still goes
    // to the same widget, as it does for a held mouse button, and must be judged by its position.
    QWidget* box = find("PaintBox");
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, { 50, 12 });
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, { 200, 12 });
    EXPECT_EQ(window->CurrentData(), 0);
}

TEST_F(Editor, FillClearAndInvert)
{
    // The steps run in sequence, each starting from the word the one before it left. Inverting
    // 0x0000 gives 0x3FFF and not 0xFFFF, so invert covers just the 14 segment bits.
    const struct {
        const char* button;
        const char* hex;
        const char* bin;
    } steps[] = {
        { "bbtn_fill", "0x3FFF", "0b0011111111111111" },
        { "bbtn_invert", "0x0000", "0b0000000000000000" },
        { "bbtn_invert", "0x3FFF", "0b0011111111111111" },
        { "bbtn_clear", "0x0000", "0b0000000000000000" },
        { "bbtn_invert", "0x3FFF", "0b0011111111111111" },
    };
    for (const auto& step : steps) {
        click(step.button);
        EXPECT_EQ(text("labed_dataHex"), step.hex) << step.button;
        EXPECT_EQ(text("labed_dataBin"), step.bin) << step.button;
    }
}

// Bits 14 and 15 come only from a file; fill and clear drop them, a click and
// invert keep them, and drawing ignores them.
TEST_F(Editor, TheTwoSpareBits)
{
    open(writeFile("spare.chs", "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 0x8001\r\n[END]\r\n"));
    doubleClickCell(0, 1);
    EXPECT_EQ(window->CurrentData(), 0x8001);
    EXPECT_EQ(text("labed_dataHex"), "0x8001");
    EXPECT_EQ(text("labed_dataBin"), "0b1000000000000001");
    const QImage picture = find("PaintBox")->grab().toImage();
    EXPECT_TRUE(isBlack(picture, { 50, 12 }));
    EXPECT_FALSE(isBlack(picture, { 50, 40 }));

    // The click flips bit 8 alone: 0x8001 becomes 0x8101, with bit 15 untouched.
    clickPicture({ 50, 40 });
    EXPECT_EQ(text("labed_dataHex"), "0x8101");
    // Only the low 14 bits flip: 0x0101 becomes 0x3EFE, and bit 15 stays on top of it, giving
    // 0xBEFE.
    click("bbtn_invert");
    EXPECT_EQ(text("labed_dataHex"), "0xBEFE");
    EXPECT_EQ(text("labed_dataBin"), "0b1011111011111110");
    click("bbtn_fill");
    EXPECT_EQ(text("labed_dataHex"), "0x3FFF");
    // Fill has just dropped bit 15, so the row is loaded again to give clear a word that still has
    // it.
    doubleClickCell(0, 1);
    click("bbtn_clear");
    EXPECT_EQ(text("labed_dataHex"), "0x0000");
}

TEST_F(Editor, ALitSegmentIsBlackOnThePicture)
{
    QWidget* box = find("PaintBox");
    clickPicture({ 50, 12 });
    QImage picture = box->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(96, 140));
    // Segment a, filled and outlined: its corners and its middle.
    for (QPoint point :
        { QPoint(27, 9), QPoint(81, 9), QPoint(76, 15), QPoint(32, 15), QPoint(50, 12) })
        EXPECT_TRUE(isBlack(picture, point)) << point.x() << "," << point.y();
    EXPECT_FALSE(isBlack(picture, { 50, 40 }));

    click("bbtn_clear");
    picture = box->grab().toImage();
    EXPECT_FALSE(isBlack(picture, { 50, 12 }));
    // Not being black would also hold for a dark grey, so the cleared segment must be light as
    // well.
    EXPECT_GT(qGray(picture.pixel(50, 12)), 128);
}

TEST_F(Editor, ThePictureIsTheReferenceDrawing)
{
    const QImage picture = find("PaintBox")->grab().toImage();
    // The outline of segment a is drawn, its inside and the space between the
    // segments are light.
    int dark = 0;
    // The top edge spans 55 columns, 27 to 81. Asking for more than 40 dark ones tolerates some
    // lighter pixels but not a missing line.
    for (int x = 27; x <= 81; ++x)
        dark += qGray(picture.pixel(x, 9)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 40);
    EXPECT_GT(qGray(picture.pixel(50, 12)), 128);
    EXPECT_GT(qGray(picture.pixel(48, 70)), 128);
}

TEST_F(Editor, ZoomStepsBetweenTenAndOneHundredPercent)
{
    // The ninth press reaches 10 percent, and the tenth would give 0, so it must stay at 10.
    for (int press = 1; press <= 10; ++press) {
        click("bbtn_decZoom");
        const int expected = std::max(10, 100 - 10 * press);
        EXPECT_EQ(window->PreviewZoom(), expected);
        EXPECT_EQ(text("lab_zoom"), QString("%1%").arg(expected));
    }
    // This loop starts from the 10 percent the first one ended on. Its ninth press reaches 100 and
    // its tenth must not go beyond.
    for (int press = 1; press <= 10; ++press) {
        click("bbtn_incZoom");
        const int expected = std::min(100, 10 + 10 * press);
        EXPECT_EQ(window->PreviewZoom(), expected);
        EXPECT_EQ(text("lab_zoom"), QString("%1%").arg(expected));
    }
}

TEST_F(Editor, PreviewAtHalfSizeWithItsFrame)
{
    clickPicture({ 50, 12 });
    for (int press = 0; press < 5; ++press)
        click("bbtn_decZoom");
    ASSERT_EQ(window->PreviewZoom(), 50);
    const QImage preview = find("pbox_preview")->grab().toImage();
    ASSERT_EQ(preview.size(), QSize(137, 145));

    // Segment a at half size: (14, 4) (40, 4) (38, 8) (16, 8).
    for (QPoint point :
        { QPoint(14, 4), QPoint(40, 4), QPoint(38, 8), QPoint(16, 8), QPoint(27, 6) })
        EXPECT_TRUE(isBlack(preview, point)) << point.x() << "," << point.y();
    // These points lie one pixel outside the shape, to the left, right, above and below, so a
    // shape scaled or rounded too large is caught.
    for (QPoint point : { QPoint(13, 4), QPoint(41, 4), QPoint(27, 3), QPoint(27, 9) })
        EXPECT_FALSE(isBlack(preview, point)) << point.x() << "," << point.y();

    // The black pixels inside the frame are gathered into one bounding box. The loops skip the
    // frame's own rows and columns, which would otherwise stretch the box to the whole preview.
    // The result also shows that unlit segments leave no black here.
    QRect drawn;
    for (int y = 1; y < 143; ++y)
        for (int x = 1; x < 135; ++x)
            if (isBlack(preview, { x, y }))
                drawn |= QRect(x, y, 1, 1);
    EXPECT_EQ(drawn, QRect(QPoint(14, 4), QPoint(40, 8)));

    // The frame lies on columns 0 and 135 and rows 0 and 143.
    const QColor background = preview.pixelColor(136, 70);
    EXPECT_NE(background, QColor(Qt::black));
    for (int y : { 0, 20, 143 }) {
        EXPECT_TRUE(isBlack(preview, { 0, y }));
        EXPECT_TRUE(isBlack(preview, { 135, y }));
        EXPECT_EQ(preview.pixelColor(136, y), background);
    }
    for (int x : { 0, 70, 135 }) {
        EXPECT_TRUE(isBlack(preview, { x, 0 }));
        EXPECT_TRUE(isBlack(preview, { x, 143 }));
        EXPECT_EQ(preview.pixelColor(x, 144), background);
    }
    // A point inside the frame but clear of the half-size character has the same colour as the
    // strip outside the frame.
    EXPECT_EQ(preview.pixelColor(70, 100), background);
}

TEST_F(Editor, PreviewAtFullSizeMatchesThePicture)
{
    // At 100 percent the preview and the picture share their coordinates, so one point per segment
    // serves for both images.
    click("bbtn_fill");
    const QImage preview = find("pbox_preview")->grab().toImage();
    const QImage picture = find("PaintBox")->grab().toImage();
    for (int i = 0; i < vexil::SegmentCount; ++i) {
        const QPoint point = SegmentPoint(i);
        EXPECT_TRUE(isBlack(preview, point)) << i;
        EXPECT_TRUE(isBlack(picture, point)) << i;
    }
}
