// Cancel in the import's progress dialog: a header that never ends (a FIFO fed
// without end) is read until the user cancels, and the charset, its file, "not
// saved" and the history stay exactly as they were, without a box.

#include "WidgetInput.h"
#include "test_main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QProgressDialog>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

class ImportCancelTest : public MainWindowTest {
protected:
    void TearDown() override { stopWriter(); }
    QDialog* importDialog() const { return find<QDialog>("dlg_import"); }
    template <class T> T* inImport(const char* name) const
    {
        return ChildNamed<T>(*importDialog(), name);
    }
    // Feeds the FIFO with empty lines for as long as a reader holds it open,
    // about a megabyte a second: the read's cap on header bytes would end a
    // faster one before the progress dialog shows.
    void feed(const QString& fifo)
    {
        stopWriter();
        writer.start(QStringLiteral("sh"),
            { QStringLiteral("-c"),
                QStringLiteral("while :; do head -c 65536 /dev/zero | tr '\\0' '\\n'; sleep 0.05; "
                               "done > \"$0\""),
                fifo });
        ASSERT_TRUE(writer.waitForStarted());
    }
    void stopWriter()
    {
        writer.kill();
        writer.waitForFinished();
    }
    QProcess writer;
};

TEST_F(ImportCancelTest, CancelDuringAnEndlessHeaderLeavesEverythingAsItWas)
{
    const QString chs
        = writeFile("before.chs", "VexilCharsetFile_V1.0\r\n[START]\r\n0x30, 0x003F\r\n[END]\r\n");
    open(chs);
    addCharacter("0x31", 0x0006);
    const std::vector<vexil::TCharEntry> before = charset.entries();
    const QString table = writeFile("font.h", "const uint16_t font[] = { 0x0477 };\n");
    const QString header = folder.filePath("endless.h");
    ASSERT_EQ(mkfifo(header.toLocal8Bit().constData(), 0600), 0);

    int questions = 0;
    for (const bool adding : { true, false }) {
        SCOPED_TRACE(adding ? "adding" : "replacing");
        feed(header);
        // Replacing changes that are not saved asks once, before the file
        // dialog or after OK: Yes.
        dialogs.questionAnswers.push_back(true);
        dialogs.fileAnswers.push_back(table);
        whenModal(QStringLiteral("dlg_import"), [&] {
            auto* add = inImport<QCheckBox>("chbx_addToCharset");
            if (add->isChecked() != adding)
                QTest::mouseClick(
                    add, Qt::LeftButton, Qt::NoModifier, QPoint(8, add->height() / 2));
            QComboBox* layout = inImport<QComboBox>("cbx_importLayout");
            layout->setCurrentIndex(layout->findText("Word array without code"));
            // Added once; the list lasts to the next import.
            dialogs.fileAnswers.push_back(header);
            QTest::mouseClick(inImport<QPushButton>("btn_importIncludeAdd"), Qt::LeftButton);
            QTest::mouseClick(inImport<QPushButton>("OKBtn"), Qt::LeftButton);
        });
        QString shownText;
        bool windowModal = false;
        whenModal(
            QStringLiteral("dlg_importProgress"),
            [&] {
                auto* progress = window->findChild<QProgressDialog*>("dlg_importProgress");
                ASSERT_NE(progress, nullptr);
                windowModal = progress->windowModality() == Qt::WindowModal;
                // The bytes of the endless header read so far.
                shownText = progress->labelText();
                auto* cancel = progress->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), "Cancel");
                QTest::mouseClick(cancel, Qt::LeftButton);
            },
            1000);
        action("act_FileImport")->trigger();

        EXPECT_EQ(dialogs.questions.size(), ++questions);
        EXPECT_TRUE(windowModal);
        EXPECT_TRUE(shownText.contains("font.h")) << shownText.toStdString();
        EXPECT_TRUE(shownText.contains("read")) << shownText.toStdString();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        EXPECT_TRUE(dialogs.notices.isEmpty()) << dialogs.notices.join('\n').toStdString();
        EXPECT_EQ(charset.entries(), before);
        EXPECT_EQ(text("lab_characterCount"), "2");
        EXPECT_EQ(text("lab_saved"), "not saved");
        EXPECT_EQ(action("act_EditUndo")->text(), "&Undo Add");
        EXPECT_FALSE(action("act_EditRedo")->isEnabled());
        EXPECT_EQ(window->findChild<QProgressDialog*>("dlg_importProgress"), nullptr);
    }

    // The file is still the charset's: Save writes it without asking.
    const int requests = dialogs.fileRequests.size();
    action("act_FileSave")->trigger();
    EXPECT_EQ(dialogs.fileRequests.size(), requests);
    EXPECT_EQ(text("lab_saved"), "");
}

} // namespace
