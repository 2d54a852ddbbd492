// Pictures of the export dialogs and the import dialog for the documentation;
// see Screenshot.h.

#include "CSourceExportDlg.h"
#include "ImportDlg.h"
#include "LocalPath.h"
#include "Screenshot.h"
#include "SelectFormatDlg.h"
#include "test_main_window.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

using Screenshot = MainWindowTest;

TEST_F(Screenshot, DISABLED_SelectFormat)
{
    Tdlg_selectFormat dialog(window.get());
    SaveScreenshot(dialog, "select-format");
}

TEST_F(Screenshot, DISABLED_CSourceExport)
{
    Tdlg_cSourceFileExport dialog(charset, dialogs, window.get());
    dialog.show();
    // A saved assignment, so that its label shows a file name.
    dialogs.fileAnswers.push_back(folder.filePath("display.sea"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("bbtn_assignmentSave"), Qt::LeftButton);
    auto* preceding = dialog.findChild<QPlainTextEdit*>("memo_preceding");
    preceding->setFocus();
    QTest::keyClicks(preceding, "__flash");
    SaveScreenshot(dialog, "c-source-export");
}

TEST_F(Screenshot, DISABLED_Import)
{
    // The export dialog's assignment, saved, so that the import offers it by name.
    Tdlg_cSourceFileExport exportDialog(charset, dialogs, window.get());
    dialogs.fileAnswers.push_back(folder.filePath("display.sea"));
    QTest::mouseClick(exportDialog.findChild<QPushButton*>("bbtn_assignmentSave"), Qt::LeftButton);
    Tdlg_import dialog(dialogs, window.get());
    dialog.setExportAssignment(&exportDialog.assignmentPart());
    const QString table = folder.filePath("font.h");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("const uint8_t font[] = { 'A', 0x04, 0x77 };\n"
               "const uint8_t digits[] = { '0', 0x20, 0x3F };\n");
    file.close();
    dialog.Prepare(LocalPath(table));
    // Two arrays to read, and a define.
    QTest::mouseClick(dialog.findChild<QPushButton*>("btn_importArrayAdd"), Qt::LeftButton);
    dialog.findChild<QLineEdit*>("labed_defines")->setText("__AVR__ SEG14_DP=0");
    SaveScreenshot(dialog, "import");
}
