// A FIFO (named pipe) waits, when opened, for a program at its other end, and
// the window would hang until one came: the editor refuses it as a charset to
// open, as a table or header to import and as the export's header, before
// anything opens it. Nothing here feeds the FIFOs, so a missing refusal hangs
// the test.

#include "CSourceExportDlg.h"
#include "SelectFormatDlg.h"
#include "WidgetInput.h"
#include "test_main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>

#include <sys/stat.h>

namespace {

// Each test compares the whole error list with refusal()'s exact text, so a changed word, a
// missing refusal or an extra error fails it.
class FifoTest : public MainWindowTest {
protected:
    QString fifo(const char* name)
    {
        const QString path = folder.filePath(QLatin1String(name));
        // mkfifo only creates the pipe's directory entry and opens nothing, so it returns at once
        // with no program at the other end.
        EXPECT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        return path;
    }
    // The two verbs are opposite ends of the pipe: "read" with "write" when the editor would read,
    // "write" with "read" when it would write.
    static QString refusal(const char* action, const QString& path, const char* other)
    {
        return QStringLiteral("Cannot %1 file \"%2\": It is a FIFO (named pipe), which would "
                              "wait for a program to %3 it.")
            .arg(QLatin1String(action), QDir::toNativeSeparators(path), QLatin1String(other));
    }
};

TEST_F(FifoTest, OpenAndDropOfAFifoAreRefusedAndTheCharsetStays)
{
    addCharacter("0x41", 0x0477);
    const std::vector<vexil::TCharEntry> before = charset.entries();
    const QString pipe = fifo("pipe.chs");
    const QString table = fifo("table.h");
    openAnyway(pipe);
    agreeToLoseChanges();
    ASSERT_TRUE(dropFile(pipe));
    ASSERT_TRUE(dropFile(table));
    // One error for each attempt, in order: the open, the dropped .chs and the dropped .h.
    EXPECT_EQ(dialogs.errors,
        QStringList({ refusal("read", pipe, "write"), refusal("read", pipe, "write"),
            refusal("read", table, "write") }));
    EXPECT_EQ(charset.entries(), before);
    EXPECT_EQ(text("lab_saved"), "not saved");
}

TEST_F(FifoTest, ImportHeaderThatIsAFifoIsNotAdded)
{
    const QString table = writeFile("font.h", "const uint16_t font[] = { 0x0477 };\n");
    const QString header = fifo("segments.h");
    // No list has -1 rows, so the check for 0 also fails if the import dialog never comes up.
    int listed = -1;
    dialogs.fileAnswers.push_back(table);
    // Set up before the trigger, since a modal dialog holds the code below until it closes.
    whenModal(QStringLiteral("dlg_import"), [&] {
        QDialog* dialog = find<QDialog>("dlg_import");
        dialogs.fileAnswers.push_back(header);
        QTest::mouseClick(ChildNamed<QPushButton>(*dialog, "btn_importIncludeAdd"), Qt::LeftButton);
        listed = ChildNamed<QListWidget>(*dialog, "lbx_importIncludes")->count();
        QTest::mouseClick(ChildNamed<QPushButton>(*dialog, "CancelBtn"), Qt::LeftButton);
    });
    action("act_FileImport")->trigger();
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(dialogs.errors, QStringList { refusal("read", header, "write") });
}

TEST_F(FifoTest, ExportHeaderThatIsAFifoIsRefusedBeforeTheSourceIsWritten)
{
    addCharacter("0x41", 0x0477);
    // The pipe takes the name the export derives for its header: font.c gives font.h in the same
    // folder.
    const QString header = fifo("font.h");
    const QString source = folder.filePath("font.c");
    whenModal(QStringLiteral("dlg_selectFormat"), [&] {
        // The inner handler must be waiting before the OK click below, which brings up the export
        // dialog.
        whenModal(QStringLiteral("dlg_cSourceFileExport"), [&] {
            Tdlg_cSourceFileExport* dialog = window->exportDialog();
            ChildNamed<QCheckBox>(*dialog, "chbx_header")->setChecked(true);
            dialogs.fileAnswers.push_back(source);
            QTest::mouseClick(ChildNamed<QPushButton>(*dialog, "bbtn_startExport"), Qt::LeftButton);
            QTest::mouseClick(ChildNamed<QPushButton>(*dialog, "OKBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(
            ChildNamed<QPushButton>(*window->selectFormatDialog(), "OKBtn"), Qt::LeftButton);
    });
    click("bbtn_export");
    EXPECT_EQ(dialogs.errors, QStringList { refusal("write", header, "read") });
    // The header is written beside the source, so a missing font.c shows that the refusal came
    // before either was written.
    EXPECT_FALSE(QFile::exists(source));
}

} // namespace
