// The About box: its version label on every showing, where it opens, and the
// link, which asks the desktop to open the web site.

#include "AboutDlgUnit.h"
#include "ScriptedDialogs.h"
#include "WidgetInput.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The dialog is built on the heap with a plain window as its parent, which deletes it. m_dialogs
// is declared first and so destroyed last, after the window and the dialog that was given a
// reference to it.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_mainWindow.setFixedSize(489, 480);
        // Inside the offscreen screen of 800 x 600, which Qt keeps dialogs on.
        m_mainWindow.move(100, 50);
        m_mainWindow.show();
        m_about = new Tdlg_About(m_dialogs, &m_mainWindow);
    }
    // A wrong name or type adds a failure that names the child and returns null, so callers that
    // use the result at once depend on the name being right.
    template <typename T> T* Child(const char* name)
    {
        T* widget = m_about->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    ScriptedDialogs m_dialogs;
    QWidget m_mainWindow;
    Tdlg_About* m_about = nullptr; // owned by the main window
};

TEST_F(AboutTest, VersionLabelReadsTheVersionWithItsRightEdgeFixedOnEveryShowing)
{
    EXPECT_EQ(m_about->windowTitle(), "About Vexilmark");
    EXPECT_EQ(m_about->size(), QSize(392, 249));
    // The second round shows the same dialog object again after OK has hidden it, so a label that
    // shifted a little on each showing would miss the fixed edge.
    for (int showing = 0; showing < 2; ++showing) {
        ShowActive(*m_about);
        auto* version = Child<QLabel>("lab_version");
        EXPECT_EQ(version->text(), "V1.0 (2010-01-23)");
        // The sum of x and width is one more than QRect::right() gives, so the last pixel column
        // of the label is 367.
        EXPECT_EQ(version->geometry().x() + version->geometry().width(), 368);
        EXPECT_EQ(version->y(), 198);
        // At least the width the text asks for, so that no part of the version is cut off.
        EXPECT_GE(version->width(), version->sizeHint().width());
        EXPECT_TRUE(Child<QPushButton>("OKBtn")->hasFocus());
        QTest::mouseClick(Child<QPushButton>("OKBtn"), Qt::LeftButton);
        EXPECT_FALSE(m_about->isVisible());
        EXPECT_EQ(m_about->result(), QDialog::Accepted);
    }
}

TEST_F(AboutTest, OpensCentredOverTheMainWindowAlsoAfterItMoved)
{
    for (const QPoint position : { QPoint(100, 50), QPoint(250, 80) }) {
        m_mainWindow.move(position);
        ShowActive(*m_about);
        const QPoint offset = m_about->geometry().center() - m_mainWindow.geometry().center();
        // QRect::center() rounds to whole pixels, so odd and even sizes such as 489 and 392 cannot
        // match exactly; the limit leaves a pixel for each axis.
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
        // Hides the dialog, so that the next round is a new showing that has to place it again.
        m_about->accept();
    }
}

TEST_F(AboutTest, LinkShowsTheAddressWithoutSchemeAndClickAsksToOpenIt)
{
    ShowActive(*m_about);
    auto* link = Child<QLabel>("lab_wwwLink");
    EXPECT_FALSE(link->text().contains("://"));
    EXPECT_FALSE(link->text().endsWith('/'));
    EXPECT_TRUE(WebsiteAddress().contains(link->text()));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_GE(link->width(), link->sizeHint().width());

    // The label is drawn in blue.
    const QImage pixels = link->grab().toImage();
    bool blue = false;
    for (int y = 0; y < pixels.height() && !blue; ++y) {
        for (int x = 0; x < pixels.width() && !blue; ++x) {
            const QColor color = pixels.pixelColor(x, y);
            // One clearly blue pixel is enough: (0, 0, 255) passes, while grey, black and white
            // have equal channels and a difference of 0.
            blue = color.blue() - color.red() > 100 && color.blue() - color.green() > 100;
        }
    }
    EXPECT_TRUE(blue);

    QTest::mouseClick(link, Qt::LeftButton);
    // Comparing the whole list also fails when one click asks to open the address twice.
    EXPECT_EQ(m_dialogs.openedUrls, QList<QUrl> { QUrl(WebsiteAddress()) });
    EXPECT_TRUE(QUrl(WebsiteAddress()).scheme().startsWith("http"));
    EXPECT_TRUE(m_about->isVisible());
}

} // namespace
