// Pictures of the two export dialogs for the documentation; see Screenshot.h.

#include "CSourceExportDlg.h"
#include "Screenshot.h"
#include "SelectFormatDlg.h"
#include "test_main_window.h"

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
