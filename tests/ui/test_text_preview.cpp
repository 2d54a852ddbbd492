// Character > Preview text...: a tool window with a text field and a row of
// digits that shows the text with the charset as it stands.

#include "TextPreviewWindow.h"
#include "test_main_window.h"

#include <QCheckBox>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <utility>
#include <vector>

namespace {

const QByteArray Signature = "VexilCharsetFile_V1.0\r\n[START]\r\n";
// A is segment a, B segment d; the second A loses to the first.
const QByteArray AandB = Signature + "0x41, 0x0001\r\n0x42, 0x0008\r\n0x41, 0x0008\r\n[END]\r\n";

const QColor UnlitFill(vexil::UnlitFillGrey, vexil::UnlitFillGrey, vexil::UnlitFillGrey);

} // namespace

class TextPreview : public MainWindowTest {
protected:
    TTextPreviewWindow* openPreview()
    {
        action("act_charPreviewText")->trigger();
        auto* preview = window->findChild<TTextPreviewWindow*>();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            // A tool window shares its parent's activation: wait for its own.
            EXPECT_TRUE(
                QTest::qWaitFor([preview] { return QApplication::activeWindow() == preview; }));
        }
        return preview;
    }
    static QLineEdit* field(TTextPreviewWindow* preview)
    {
        return preview->findChild<QLineEdit*>("labed_previewText");
    }
    static TDigitRow* row(TTextPreviewWindow* preview)
    {
        return preview->findChild<TDigitRow*>("pbox_previewDigits");
    }
    // Types into the focused preview field as a user does.
    static void type(TTextPreviewWindow* preview, const QString& text)
    {
        QLineEdit* line = field(preview);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        typeCharacters(line, text);
        // The row takes its new width when the window lays it out.
        QApplication::processEvents();
    }
    // The pixel inside segment of digit index, on the row's picture.
    static QColor segmentPixel(const QImage& picture, int index, int segment)
    {
        const QPoint inside = SegmentPoint(segment) * TDigitRow::DigitFactor;
        return picture.pixelColor(TDigitRow::DigitOrigin(index) + inside);
    }
    // How each digit shows segments a and d.
    static void expectDigits(
        TTextPreviewWindow* preview, const std::vector<std::pair<bool, bool>>& litAD)
    {
        TDigitRow* digits = row(preview);
        ASSERT_EQ(digits->DigitCount(), static_cast<int>(litAD.size()));
        const QImage picture = digits->grab().toImage();
        for (std::size_t i = 0; i < litAD.size(); ++i) {
            SCOPED_TRACE(i);
            const int index = static_cast<int>(i);
            EXPECT_EQ(
                segmentPixel(picture, index, 0), litAD[i].first ? QColor(Qt::black) : UnlitFill);
            EXPECT_EQ(
                segmentPixel(picture, index, 3), litAD[i].second ? QColor(Qt::black) : UnlitFill);
        }
    }
};

TEST_F(TextPreview, OpensAToolWindowWithTheKeyboardInItsTextField)
{
    const QList<QAction*> items = find<QMenu>("mi_character")->actions();
    ASSERT_TRUE(items.contains(action("act_charPreviewText")));
    EXPECT_EQ(action("act_charPreviewText")->text(), "Preview &text...");

    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowType(), Qt::Tool);
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(QApplication::focusWidget(), field(preview));
    EXPECT_EQ(preview->windowTitle(), "Preview text");

    // Not modal: the main window still takes commands while the preview is open.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    addCharacter("0x41", 0x0001);
    EXPECT_EQ(charset.size(), 1u);
    EXPECT_TRUE(preview->isVisible());
}

// Right of the main window where the screen has room, else left of it, else
// below it, else narrowed beside it, else above it; never over it while the
// screen has room anywhere around it.
TEST(TextPreviewPlace, BesideTheMainWindowOrBelowNeverOverIt)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize outer(400, 150);
    const int least = 100;
    const struct {
        const char* where;
        QRect main;
        QRect expected;
    } cases[] = {
        { "room on the right", { 100, 200, 500, 520 }, { 600, 200, 400, 150 } },
        { "exactly room on the right", { 380, 200, 500, 520 }, { 880, 200, 400, 150 } },
        { "room on the left only", { 700, 200, 500, 520 }, { 300, 200, 400, 150 } },
        { "room below only", { 300, 200, 700, 520 }, { 300, 720, 400, 150 } },
        { "below, kept on the screen", { -100, 200, 1300, 520 }, { 0, 720, 400, 150 } },
        { "room beside only narrowed", { 200, 200, 700, 800 }, { 900, 200, 380, 150 } },
        { "narrowed on the left", { 380, 200, 700, 800 }, { 0, 200, 380, 150 } },
        { "room above only", { 50, 500, 1200, 524 }, { 50, 350, 400, 150 } },
        { "main window below the screen's bottom", { 100, 950, 500, 520 }, { 600, 874, 400, 150 } },
        { "main window above the screen's top", { 100, -40, 500, 520 }, { 600, 0, 400, 150 } },
        { "no room around it", { 50, 20, 1200, 1000 }, { 880, 20, 400, 150 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QRect place = BesidePlace(c.main, outer, least, screen);
        EXPECT_EQ(place, c.expected);
        if (c.main.left() >= 0 && QLatin1String(c.where) != QLatin1String("no room around it")) {
            EXPECT_FALSE(place.intersects(c.main));
            EXPECT_TRUE(screen.contains(place));
        }
    }
    // A screen narrower than the window: below, as wide as the screen.
    EXPECT_EQ(BesidePlace({ 0, 0, 100, 100 }, outer, least, { 0, 0, 300, 1024 }),
        QRect(0, 100, 300, 150));
    // A screen that does not start at the origin.
    EXPECT_EQ(BesidePlace({ 1300, 100, 500, 400 }, outer, least, { 1280, 0, 1024, 768 }),
        QRect(1800, 100, 400, 150));
}

// The offscreen screen has little room around the main window: the preview
// stays on the screen and, beside the main window, level with it.
TEST_F(TextPreview, OpensOnTheScreenLevelWithTheMainWindow)
{
    const QRect available = window->screen()->availableGeometry();
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const QRect frame = preview->frameGeometry();
    const QRect main = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y();
    if (frame.left() > main.right() || frame.right() < main.left())
        EXPECT_EQ(frame.top(), main.top());
    else
        EXPECT_FALSE(frame.intersects(main));
}

TEST_F(TextPreview, TypedTextShowsOneDigitPerCharacter)
{
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const struct {
        QString text;
        int digits;
    } cases[] = {
        { QStringLiteral("HELLO"), 5 },
        { QString(), 0 },
        // The euro sign and the umlaut have Windows-1252 codes; the emoji is one
        // character though two UTF-16 units, and has none.
        { QString::fromUtf8("\u20AC\u00FC\U0001F600"), 3 },
        { QString(20, QLatin1Char('x')), 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        type(preview, c.text);
        EXPECT_EQ(field(preview)->text(), c.text);
        EXPECT_EQ(row(preview)->DigitCount(), c.digits);
        // The row is as wide as its digits, or the view where that is wider.
        EXPECT_GE(row(preview)->width(), TDigitRow::DigitOrigin(c.digits).x());
    }
    // Twenty digits are more than the window shows: the row scrolls.
    auto* scroll = preview->findChild<QScrollArea*>("ScrollBox1");
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
}

// The pixels of the digits: the first entry of a code, an unlit digit where the
// charset has none, or where the character has no code.
TEST_F(TextPreview, EachDigitShowsTheFirstEntryOfItsCode)
{
    open(writeFile("ab.chs", AandB));
    ASSERT_TRUE(dialogs.errors.isEmpty());
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    type(preview, QString::fromUtf8("AB?\u0100"));
    expectDigits(preview, { { true, false }, { false, true }, { false, false }, { false, false } });

    // Between the digits and around them the row is white.
    const QImage picture = row(preview)->grab().toImage();
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
    const QPoint gap = TDigitRow::DigitOrigin(1) + QPoint(2, 30);
    EXPECT_EQ(picture.pixelColor(gap), QColor(Qt::white));
}

// Every kind of edit of the charset shows in the open preview at once.
TEST_F(TextPreview, EditsOfTheCharsetShowAtOnce)
{
    open(writeFile("ab.chs", AandB));
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    type(preview, QStringLiteral("ABC"));
    const struct {
        const char* step;
        std::function<void()> edit;
        std::vector<std::pair<bool, bool>> shown;
    } steps[] = {
        { "add C as segments a and d", [&] { addCharacter("0x43", 0x0009); },
            { { true, false }, { false, true }, { true, true } } },
        // Row 2 is the second A; moved up twice it becomes the first.
        { "move the second A up",
            [&] {
                clickCell(2, 1);
                click("bbtn_moveUp");
                action("act_charMoveUp")->trigger();
            },
            { { false, true }, { false, true }, { true, true } } },
        { "change B to segment a",
            [&] {
                clickCell(2, 1);
                ASSERT_EQ(cellText(2, 1), "0x42 (B)");
                typeInto("labed_codeHex", "0x42");
                click("bbtn_clear");
                clickPicture(SegmentPoint(0));
                click("bbtn_changeCharacter");
            },
            { { false, true }, { true, false }, { true, true } } },
        { "delete C",
            [&] {
                clickCell(3, 1);
                click("bbtn_deleteCharacter");
            },
            { { false, true }, { true, false }, { false, false } } },
        { "undo the delete", [&] { action("act_EditUndo")->trigger(); },
            { { false, true }, { true, false }, { true, true } } },
        { "new", [&] { newAnyway(); }, { { false, false }, { false, false }, { false, false } } },
        { "open", [&] { openAnyway(writeFile("ab.chs", AandB)); },
            { { true, false }, { false, true }, { false, false } } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.edit();
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        expectDigits(preview, step.shown);
    }
}

TEST_F(TextPreview, KeepsItsTextWhenClosedAndOpenedAgain)
{
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    type(preview, QStringLiteral("Hi"));
    // A second trigger while it is open raises the same window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(openPreview(), preview);
    EXPECT_EQ(window->findChildren<TTextPreviewWindow*>().size(), 1);

    const QPoint place = preview->pos();
    QTest::keyClick(field(preview), Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
    action("act_FileNew")->trigger();
    EXPECT_EQ(openPreview(), preview);
    EXPECT_EQ(field(preview)->text(), "Hi");
    EXPECT_EQ(row(preview)->DigitCount(), 2);
    EXPECT_EQ(preview->pos(), place);

    preview->close();
    EXPECT_EQ(openPreview(), preview);
    EXPECT_EQ(field(preview)->text(), "Hi");
}

// A long text scrolls; the digits scrolled into view are drawn.
TEST_F(TextPreview, ALongTextScrollsToItsLastDigit)
{
    open(writeFile("ab.chs", AandB));
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    type(preview, QString(39, QLatin1Char('B')) + QLatin1Char('A'));
    auto* scroll = preview->findChild<QScrollArea*>("ScrollBox1");
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QApplication::processEvents();

    const QImage view = scroll->viewport()->grab().toImage();
    const QPoint offset = row(preview)->pos();
    const auto pixel = [&](int index, int segment) {
        return view.pixelColor(offset + TDigitRow::DigitOrigin(index)
            + SegmentPoint(segment) * TDigitRow::DigitFactor);
    };
    EXPECT_EQ(pixel(39, 0), QColor(Qt::black));
    EXPECT_EQ(pixel(39, 3), UnlitFill);
    EXPECT_EQ(pixel(38, 0), UnlitFill);
    EXPECT_EQ(pixel(38, 3), QColor(Qt::black));
}

// Run also on a screen of 1600 x 1200 at the scales 1, 1.5 and 2, where the main
// window leaves less room around it at each scale.
TEST_F(TextPreview, OpensBesideOrBelowTheMainWindowNeverOverIt)
{
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const QRect available = window->screen()->availableGeometry();
    const QRect main = window->frameGeometry();
    const QRect frame = preview->frameGeometry();
    EXPECT_FALSE(frame.intersects(main))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_TRUE(available.contains(frame));
    // Narrowed where it must be, it still shows a digit and its text field.
    EXPECT_GE(preview->width(), preview->minimumSizeHint().width());
    const bool beside = frame.left() > main.right() || frame.right() < main.left();
    const bool below = frame.top() > main.bottom();
    // Above only where the screen has no room below it.
    const bool above
        = frame.bottom() < main.top() && main.bottom() + frame.height() > available.bottom();
    EXPECT_TRUE(beside || below || above);
}

// The row's scroll bar shows only for a text longer than the row has room for.
TEST_F(TextPreview, ShowsItsScrollBarOnlyWhenTheTextIsLongerThanTheRow)
{
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    auto* scroll = preview->findChild<QScrollArea*>("ScrollBox1");
    ASSERT_NE(scroll, nullptr);
    const int height = scroll->height();
    bool scrolled = false;
    for (int length = 1; length <= 16; ++length) {
        SCOPED_TRACE(length);
        type(preview, QString(length, QLatin1Char('B')));
        const bool longer = row(preview)->sizeHint().width() > scroll->viewport()->width();
        scrolled = scrolled || longer;
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), longer);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        // The bar takes room kept for it: the digits keep their place.
        EXPECT_EQ(scroll->height(), height);
    }
    EXPECT_TRUE(scrolled);
}

// "3.14" on three digits: the dot lights the point of the 3, whatever the
// charset's own '.' holds; the choice lasts while the window is closed.
TEST_F(TextPreview, DotsJoinThePreviousDigitWhenChecked)
{
    open(writeFile("digits.chs",
        Signature + "0x33, 0x0001\r\n0x31, 0x0008\r\n0x34, 0x0001\r\n0x2E, 0x0008\r\n[END]\r\n"));
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    auto* join = preview->findChild<QCheckBox*>("chbx_joinDots");
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->text(), "&Dots join the previous digit");
    EXPECT_FALSE(join->isChecked());
    type(preview, QStringLiteral("3.14"));
    // The point of digit index, as the row shows it.
    const auto point = [&](int index) {
        const QPoint inside = QPoint(81, 127) * TDigitRow::DigitFactor;
        return row(preview)->grab().toImage().pixelColor(TDigitRow::DigitOrigin(index) + inside);
    };
    expectDigits(preview, { { true, false }, { false, true }, { false, true }, { true, false } });
    EXPECT_EQ(point(0), QColor(Qt::white)) << "no marks are drawn";

    QTest::mouseClick(join, Qt::LeftButton, Qt::NoModifier, QPoint(8, join->height() / 2));
    ASSERT_TRUE(join->isChecked());
    QApplication::processEvents();
    expectDigits(preview, { { true, false }, { false, true }, { true, false } });
    EXPECT_EQ(point(0), QColor(Qt::black));
    EXPECT_EQ(point(1), UnlitFill);

    QTest::keyClick(field(preview), Qt::Key_Escape);
    EXPECT_EQ(openPreview(), preview);
    EXPECT_TRUE(join->isChecked());
    EXPECT_EQ(row(preview)->DigitCount(), 3);

    // Not joined, the menu item alone draws the marks, the charset's '.' its own digit.
    QTest::mouseClick(join, Qt::LeftButton, Qt::NoModifier, QPoint(8, join->height() / 2));
    ASSERT_FALSE(join->isChecked());
    action("act_charDecimalPoint")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(row(preview)->DigitCount(), 4);
    EXPECT_EQ(point(0), UnlitFill);
}
