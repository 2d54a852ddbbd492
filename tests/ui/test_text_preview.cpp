// Character > Preview text...: a tool window with a text field and a row of
// digits that shows the text with the charset as it stands.

#include "TextPreviewWindow.h"
#include "test_main_window.h"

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

// Right of the main window where the screen has room, else left of it, else at
// the screen's right edge; level with its top, on the screen.
TEST(TextPreviewPlace, BesideTheMainWindowWhereItFits)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize outer(400, 150);
    const struct {
        const char* where;
        QRect main;
        QPoint expected;
    } cases[] = {
        { "room on the right", { 100, 200, 500, 520 }, { 600, 200 } },
        { "exactly room on the right", { 380, 200, 500, 520 }, { 880, 200 } },
        { "room on the left only", { 700, 200, 500, 520 }, { 300, 200 } },
        { "room on neither side", { 300, 200, 700, 520 }, { 880, 200 } },
        { "main window below the screen's bottom", { 100, 950, 500, 520 }, { 600, 874 } },
        { "main window above the screen's top", { 100, -40, 500, 520 }, { 600, 0 } },
        { "screen narrower than the window", { 0, 0, 100, 100 }, { 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QRect narrow(0, 0, 300, 1024);
        const QRect& available
            = QString::fromLatin1(c.where).startsWith("screen") ? narrow : screen;
        EXPECT_EQ(BesidePosition(c.main, outer, available), c.expected);
    }
    // A screen that does not start at the origin.
    EXPECT_EQ(
        BesidePosition({ 1300, 100, 500, 400 }, outer, { 1280, 0, 1024, 768 }), QPoint(1800, 100));
}

// The offscreen screen of 800 x 600 has room on neither side of the main window:
// the preview stays on the screen, level with the main window.
TEST_F(TextPreview, OpensOnTheScreenLevelWithTheMainWindow)
{
    const QRect available = window->screen()->availableGeometry();
    TTextPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const QRect frame = preview->frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.top(), window->frameGeometry().top());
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
