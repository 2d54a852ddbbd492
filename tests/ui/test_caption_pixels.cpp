// The captions of the windows read right in their pixels: no letter missing,
// cut or run into the next, no words run together (see CaptionInk.h).

#include "AboutDlgUnit.h"
#include "CSourceExportDlg.h"
#include "CaptionInk.h"
#include "ExportWindow.h"
#include "ImportDlg.h"
#include "LocalPath.h"
#include "SelectFormatDlg.h"
#include "TextPreviewWindow.h"
#include "test_main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>

namespace {

std::string Problems(QWidget& root)
{
    return CaptionProblems(root).join(QLatin1Char('\n')).toStdString();
}

// The comparison itself, on controls whose faults are known.
TEST(CaptionInk, FindsMissingCutAndMergedLetters)
{
    struct Case {
        const char* what;
        const char* kind;
        const char* shown;
        QSize size;
        const char* expected; // what should read there; empty: the control's own text
        bool readsRight;
    };
    const Case cases[] = {
        { "a label with room", "label", "fill", { 60, 20 }, "", true },
        { "a button with room", "button", "Start Export", { 120, 25 }, "", true },
        { "a check box with room", "check", "&Low byte first", { 140, 17 }, "", true },
        { "a group box with room", "group", "Assignment", { 140, 60 }, "", true },
        { "a letter missing", "label", "fil", { 60, 20 }, "fill", false },
        { "words together", "label", "toarray", { 80, 20 }, "to array", false },
        { "a letter too many", "label", "filll", { 60, 20 }, "fill", false },
        { "cut at the right", "button", "Start Export", { 40, 25 }, "", false },
        { "a check box cut", "check", "&Low byte first", { 60, 17 }, "", false },
        { "a title cut", "group", "Assignment", { 40, 60 }, "", false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QWidget surface;
        surface.setFont(ControlFont());
        surface.resize(300, 100);
        QWidget* control = nullptr;
        const QString shown = QString::fromUtf8(test.shown);
        if (QLatin1String(test.kind) == QLatin1String("label"))
            control = new QLabel(shown, &surface);
        else if (QLatin1String(test.kind) == QLatin1String("button"))
            control = new QPushButton(shown, &surface);
        else if (QLatin1String(test.kind) == QLatin1String("check"))
            control = new QCheckBox(shown, &surface);
        else
            control = new QGroupBox(shown, &surface);
        control->setGeometry(QRect(QPoint(10, 10), test.size));
        surface.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
        const QString problem = CaptionProblem(*control, QString::fromUtf8(test.expected));
        if (test.readsRight)
            EXPECT_EQ(problem.toStdString(), "");
        else
            EXPECT_NE(problem.toStdString(), "");
    }
}

#ifdef _WIN32
// Tahoma (Wine's, as on the screenshots before) joins "fi" into one glyph when
// the text is shaped, so that "fill" reads "fil"; the controls' font is not.
TEST(CaptionInk, FindsTheLigatureOfAShapedFont)
{
    QWidget surface;
    surface.setFont(ControlFont());
    auto* button = new QPushButton(QStringLiteral("fill"), &surface);
    button->setGeometry(10, 10, 33, 25);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    EXPECT_EQ(CaptionProblem(*button).toStdString(), "");
    QFont shaped = button->font();
    shaped.setStyleStrategy(QFont::PreferDefault);
    button->setFont(shaped);
    EXPECT_NE(CaptionProblem(*button).toStdString(), "");
}
#endif

// The tops of the glyphs cut off: a label lower than its text, the text at its
// foot.
TEST(CaptionInk, FindsCutGlyphTops)
{
    QWidget surface;
    surface.setFont(ControlFont());
    auto* label = new QLabel(QStringLiteral("bhk 0x0000"), &surface);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    const int height = QFontMetrics(label->font()).height();
    label->setGeometry(10, 10, 100, height);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    EXPECT_EQ(CaptionProblem(*label).toStdString(), "");
    // The lower two thirds of the ascent left: the tops of b, h, k and 0 go.
    const QFontMetrics metrics(label->font());
    label->setGeometry(10, 10, 100, metrics.descent() + metrics.ascent() * 2 / 3);
    EXPECT_NE(CaptionProblem(*label), QString());
}

using CaptionPixels = MainWindowTest;

TEST_F(CaptionPixels, MainWindow)
{
    EXPECT_EQ(Problems(*window), "");
}

TEST_F(CaptionPixels, ExportDialogs)
{
    Tdlg_selectFormat format(window.get());
    format.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&format));
    EXPECT_EQ(Problems(format), "");

    Tdlg_cSourceFileExport dialog(charset, dialogs, window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(Problems(dialog), "");
    // With a file's name in the assignment's label.
    dialogs.fileAnswers.push_back(folder.filePath("display.sea"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("bbtn_assignmentSave"), Qt::LeftButton);
    EXPECT_EQ(Problems(dialog), "");
}

TEST_F(CaptionPixels, ImportDialog)
{
    // The export's assignment saved under a long name, which the import offers.
    Tdlg_cSourceFileExport exportDialog(charset, dialogs, window.get());
    dialogs.fileAnswers.push_back(
        folder.filePath("an assignment of segments with a rather long name for a board.sea"));
    QTest::mouseClick(exportDialog.findChild<QPushButton*>("bbtn_assignmentSave"), Qt::LeftButton);
    Tdlg_import dialog(dialogs, window.get());
    dialog.setExportAssignment(&exportDialog.assignmentPart());
    const QString table = folder.filePath("font.h");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("const uint8_t font[] = { 'A', 0x04, 0x77 };\n");
    file.close();
    dialog.Prepare(LocalPath(table));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(Problems(dialog), "");
    // The long name whole in the list and the tip, the box shortened (above).
    auto* assignment = dialog.findChild<QComboBox*>("cbx_importAssignment");
    const QString whole = "Export dialog's assignment (an assignment of segments with a rather "
                          "long name for a board.sea)";
    EXPECT_EQ(assignment->currentText(), whole);
    EXPECT_EQ(assignment->itemData(0, Qt::ToolTipRole).toString(), whole);
}

TEST_F(CaptionPixels, AboutAndTextPreview)
{
    Tdlg_About about(dialogs, window.get());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(Problems(about), "");

    action("act_charPreviewText")->trigger();
    auto* preview = window->findChild<TTextPreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_EQ(Problems(*preview), "");
}

} // namespace
