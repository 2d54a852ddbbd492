// The road from the main window's Export button through "Select format" to the
// C source export dialog, with both dialogs modal as in the program.

#include "CSourceExportDlg.h"
#include "LocalPath.h"
#include "SelectFormatDlg.h"
#include "test_main_window.h"

#include <QDir>
#include <QEvent>
#include <QRadioButton>

#include <filesystem>

namespace {

// Counts how often a window is shown.
class ShowCounter : public QObject {
public:
    using QObject::QObject;
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return QObject::eventFilter(watched, event);
    }
};

class ExportFlowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        selectFormat = window->selectFormatDialog();
        exportDialog = window->exportDialog();
        exportShows = new ShowCounter(exportDialog);
        exportDialog->installEventFilter(exportShows);
    }

    void clickIn(QWidget* dialog, const char* name)
    {
        auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    Tdlg_selectFormat* selectFormat = nullptr;
    Tdlg_cSourceFileExport* exportDialog = nullptr;
    ShowCounter* exportShows = nullptr;
};

// The window as the program starts it, with no dialog given to it.
class OwnDialogsTest : public ExportFlowTest {
protected:
    void SetUp() override { MainWindowTest::SetUp(); }
    static QWidget* modal() { return QApplication::activeModalWidget(); }
    // Export, OK in "Select format", then step in the export dialog.
    void inExportDialog(std::function<void()> step)
    {
        whenModal(QStringLiteral("dlg_selectFormat"), [this, step] {
            whenModal(QStringLiteral("dlg_cSourceFileExport"), step);
            clickIn(modal(), "OKBtn");
        });
        click("bbtn_export");
    }
};

// Start-up builds no dialog; the first Export builds them, and the export
// dialog keeps its settings for the rest of the run.
TEST_F(OwnDialogsTest, DialogsAreBuiltOnFirstUseAndKeepTheirSettings)
{
    EXPECT_TRUE(window->findChildren<QDialog*>().isEmpty());

    inExportDialog([this] {
        auto* name = modal()->findChild<QLineEdit*>("labed_arrayName");
        ASSERT_NE(name, nullptr);
        name->setText("font14");
        clickIn(modal(), "OKBtn");
    });
    QString nameShownAgain;
    inExportDialog([this, &nameShownAgain] {
        nameShownAgain = modal()->findChild<QLineEdit*>("labed_arrayName")->text();
        clickIn(modal(), "OKBtn");
    });

    EXPECT_EQ(nameShownAgain, "font14");
    EXPECT_EQ(window->findChildren<Tdlg_cSourceFileExport*>().size(), 1);
    EXPECT_EQ(window->findChildren<Tdlg_selectFormat*>().size(), 1);
    EXPECT_EQ(window->exportDialog()->findChild<QLineEdit*>("labed_arrayName")->text(), "font14");
}

TEST_F(ExportFlowTest, CancelOrEscapeInSelectFormatShowsNoExportDialog)
{
    whenModal(selectFormat, [this] { clickIn(selectFormat, "CancelBtn"); });
    click("bbtn_export");
    whenModal(selectFormat, [this] { QTest::keyClick(selectFormat, Qt::Key_Escape); });
    click("bbtn_export");

    EXPECT_FALSE(selectFormat->isVisible());
    EXPECT_EQ(exportShows->shows, 0);
}

TEST_F(ExportFlowTest, OkOpensTheExportDialogWhoseExportLeavesTheCharsetNotSaved)
{
    addCharacter("0x41", 0x0477);
    ASSERT_EQ(text("lab_saved"), "not saved");
    const QString path = folder.filePath("flow.c");

    whenModal(selectFormat, [this, path] {
        EXPECT_TRUE(selectFormat->findChild<QRadioButton*>("rbtn_selection_1")->isChecked());
        whenModal(exportDialog, [this, path] {
            dialogs.fileAnswers.push_back(path);
            clickIn(exportDialog, "bbtn_startExport");
            clickIn(exportDialog, "OKBtn");
        });
        clickIn(selectFormat, "OKBtn");
    });
    click("bbtn_export");

    EXPECT_EQ(exportShows->shows, 1);
    EXPECT_FALSE(exportDialog->isVisible());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The only entry ends with a blank, then the comment's ten blanks.
    const QByteArray entry = "    0x41, 0x04, 0x77 " + QByteArray(10, ' ') + "// 'A'\r\n";
    EXPECT_TRUE(file.readAll().contains(entry));
    EXPECT_EQ(text("lab_saved"), "not saved");
    EXPECT_TRUE(window->CharsetChanged());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

} // namespace

// The export never replaces the file the charset came from, whatever name
// reaches it; the charset file stays as it was.
TEST_F(ExportFlowTest, ExportRefusesTheOpenCharsetsFileByAnyName)
{
    const QByteArray chs = "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 0x0477\r\n[END]\r\n";
    const QString font = writeFile("font.chs", chs);
    open(font);
    addCharacter("0x42", 0x0001);
    QStringList targets = { font, folder.filePath("hard.c") };
    std::error_code failed;
    std::filesystem::create_hard_link(LocalPath(font), LocalPath(targets[1]), failed);
    ASSERT_FALSE(failed) << failed.message();
#ifndef _WIN32
    targets << folder.filePath("soft.c");
    ASSERT_TRUE(QFile::link(font, targets.last()));
#endif
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        dialogs.errors.clear();
        whenModal(selectFormat, [this, target] {
            whenModal(exportDialog, [this, target] {
                dialogs.fileAnswers.push_back(target);
                clickIn(exportDialog, "bbtn_startExport");
                clickIn(exportDialog, "OKBtn");
            });
            clickIn(selectFormat, "OKBtn");
        });
        click("bbtn_export");
        EXPECT_EQ(dialogs.errors,
            QStringList {
                QStringLiteral("Cannot write file \"%1\": it is the charset file \"%2\".")
                    .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(font)) });
        QFile file(font);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), chs);
    }
    EXPECT_EQ(text("lab_saved"), "not saved");
}
