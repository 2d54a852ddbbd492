// Windows' own file dialogs, answered as a user would: the name typed into the
// dialog's name field, then OK. They need the Windows platform on a display.

#include "test_main_window.h"

#include "CSourceExportDlg.h"
#include "UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <windows.h>

namespace {

// The system's file dialog of this thread, once it is up.
HWND FileDialogWindow()
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (IsWindowVisible(window) && std::wstring(name) == L"#32770") {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND NameField(HWND dialog)
{
    HWND field = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM result) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (IsWindowVisible(child) && std::wstring(name) == L"Edit") {
                *reinterpret_cast<HWND*>(result) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&field));
    return field;
}

// Answers the next file dialog with name (empty: Cancel); shown gets the name
// the dialog offered.
void Answer(const QString& name, QString* shown = nullptr, int triesLeft = 200)
{
    QTimer::singleShot(25, qApp, [=] {
        HWND dialog = FileDialogWindow();
        HWND field = dialog ? NameField(dialog) : nullptr;
        if (!field) {
            if (triesLeft > 0)
                Answer(name, shown, triesLeft - 1);
            else
                ADD_FAILURE() << "no file dialog came up";
            return;
        }
        if (shown) {
            wchar_t text[MAX_PATH] = {};
            GetWindowTextW(field, text, MAX_PATH);
            *shown = QString::fromWCharArray(text);
        }
        if (name.isEmpty()) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        SetWindowTextW(
            field, reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(name).utf16()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
            reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    });
}

FileRequest SaveRequest(const QString& last)
{
    FileRequest request;
    request.mode = FileRequest::Save;
    request.title = "Save charset as";
    request.filter = "Charset files [*.chs] (*.chs);;All files [*.*] (*)";
    request.defaultSuffix = "chs";
    request.initialPath = last;
    return request;
}

} // namespace

// The first dialog starts in Documents; a typed name gets the suffix; the next
// dialog offers the last file's folder.
TEST(NativeFileDialogs, StartInDocumentsThenTheLastFolder)
{
    QtUserDialogs dialogs;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    Answer("first-run");
    const QString first = dialogs.askFileName(nullptr, SaveRequest({}));
    EXPECT_EQ(QFileInfo(first).absoluteFilePath(),
        QFileInfo(QDir(documents).filePath("first-run.chs")).absoluteFilePath());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Answer(folder.filePath("elsewhere.chs"));
    EXPECT_EQ(QFileInfo(dialogs.askFileName(nullptr, SaveRequest({}))).absoluteFilePath(),
        QFileInfo(folder.filePath("elsewhere.chs")).absoluteFilePath());
    Answer("again");
    EXPECT_EQ(QFileInfo(dialogs.askFileName(nullptr, SaveRequest({}))).absoluteFilePath(),
        QFileInfo(folder.filePath("again.chs")).absoluteFilePath());

    // A request with a file of its own offers that file's name.
    QString offered;
    Answer(QString(), &offered);
    EXPECT_EQ(dialogs.askFileName(nullptr, SaveRequest(folder.filePath("last.chs"))), QString());
    EXPECT_EQ(offered, "last.chs");
}

// Every file dialog of the editor, through the real seam: Open, Save as,
// Import, Export, the assignment's Save and Load. scripts/test-windows compares
// the registry before and after this run.
TEST_F(MainWindowTest, NativeFileDialogsSession)
{
    QtUserDialogs realDialogs;
    TForm1 form(charset, realDialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString chs
        = writeFile("session.chs", "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 1\r\n[END]\r\n");
    Answer(chs);
    form.findChild<QAction*>("act_FileOpen")->trigger();
    Answer(folder.filePath("saved"));
    form.findChild<QAction*>("act_FileSaveAs")->trigger();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("saved.chs")));
    Answer(QString());
    form.findChild<QAction*>("act_FileImport")->trigger();

    Tdlg_cSourceFileExport dialog(charset, realDialogs, &form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Answer(folder.filePath("board.sea"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("bbtn_assignmentSave"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("board.sea")));
    Answer(folder.filePath("board.sea"));
    QTest::mouseClick(
        dialog.findChild<QPushButton*>("bbtn_assignmentLoad"), Qt::LeftButton, {}, QPoint(5, 5));
    Answer(folder.filePath("font.c"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("bbtn_startExport"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("font.c")));
}
