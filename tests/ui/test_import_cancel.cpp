// Cancel in the import's progress dialog: a header that takes seconds to read
// is read until the user cancels, and the charset, its file, "not saved" and
// the history stay exactly as they were, without a box. A FIFO, which would
// never end, is refused as a header before anything waits on it.

#include "WidgetInput.h"
#include "test_main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QProgressDialog>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

class ImportCancelTest : public MainWindowTest {
protected:
    QDialog* importDialog() const { return find<QDialog>("dlg_import"); }
    template <class T> T* inImport(const char* name) const
    {
        return ChildNamed<T>(*importDialog(), name);
    }
    // Millions of directives, each read on its own: seconds of reading, and
    // within the cap on header bytes.
    QString slowHeader()
    {
        return writeFile("slow.h", QByteArray("#undef X\n").repeated(2'000'000));
    }
};

TEST_F(ImportCancelTest, CancelDuringALongHeaderLeavesEverythingAsItWas)
{
    const QString chs
        = writeFile("before.chs", "VexilCharsetFile_V1.0\r\n[START]\r\n0x30, 0x003F\r\n[END]\r\n");
    open(chs);
    addCharacter("0x31", 0x0006);
    const std::vector<vexil::TCharEntry> before = charset.entries();
    const QString table = writeFile("font.h", "const uint16_t font[] = { 0x0477 };\n");
    const QString header = slowHeader();

    int questions = 0;
    for (const bool adding : { true, false }) {
        SCOPED_TRACE(adding ? "adding" : "replacing");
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
            // The list reads the header too before the table's array comes.
            auto* ok = inImport<QPushButton>("OKBtn");
            QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), 60000);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QString shownText;
        bool windowModal = false;
        whenModal(
            QStringLiteral("dlg_importProgress"),
            [&] {
                auto* progress = window->findChild<QProgressDialog*>("dlg_importProgress");
                ASSERT_NE(progress, nullptr);
                windowModal = progress->windowModality() == Qt::WindowModal;
                // The bytes of the header read so far.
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
