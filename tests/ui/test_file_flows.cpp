// No work is lost to New, Open or a drop: each asks before it replaces unsaved
// changes, with Cancel as the default, and a file that cannot be read leaves
// the charset, its file, "not saved" and the history exactly as they were.

#include "FileFlows.h"
#include "test_main_window.h"

#include <QComboBox>
#include <QDir>

#include <functional>
#include <vector>

namespace {

const QByteArray Signature = "VexilCharsetFile_V1.0\r\n[START]\r\n";
const QByteArray Three = Signature + "0x41, 0x0001\r\n0x42, 0x0002\r\n0x43, 0x0004\r\n[END]\r\n";
const QByteArray Two = Signature + "0x30, 0x003F\r\n0x31, 0x0006\r\n[END]\r\n";

// Everything of the charset that a failed read must leave alone.
struct Kept {
    std::vector<vexil::TCharEntry> entries;
    QString count, saved, undo;
    bool changed;
    friend bool operator==(const Kept&, const Kept&) = default;
};

void PrintTo(const Kept& kept, std::ostream* out)
{
    *out << kept.entries.size() << " entries, count " << kept.count.toStdString() << ", '"
         << kept.saved.toStdString() << "', " << kept.undo.toStdString();
}

// Three entries opened from three.chs, and one added since: not saved, with a
// step to undo.
class UnsavedWork : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        chs = writeFile("three.chs", Three);
        open(chs);
        addCharacter("0x44", 0x0008);
        ASSERT_EQ(text("lab_saved"), "not saved");
        before = kept();
    }
    Kept kept() const
    {
        return { charset.entries(), text("lab_characterCount"), text("lab_saved"),
            action("act_EditUndo")->text(), window->CharsetChanged() };
    }
    // Save writes the charset's own file without asking for a name.
    void expectSaveWritesTheOpenedFile()
    {
        const int requests = dialogs.fileRequests.size();
        action("act_FileSave")->trigger();
        EXPECT_EQ(dialogs.fileRequests.size(), requests);
        QFile file(chs);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(),
            Signature
                + "0x41, 0x0001\r\n0x42, 0x0002\r\n0x43, 0x0004\r\n0x44, 0x0008\r\n[END]\r\n");
    }
    QString chs;
    Kept before;
};

TEST_F(UnsavedWork, AFileThatCannotBeReadLeavesEverythingAsItWas)
{
    const struct {
        const char* name;
        QByteArray bytes; // empty: no such file
        const char* error;
    } files[] = {
        { "wrong.chs", "VexilCharsetFile_V2.0\r\n[START]\r\n[END]\r\n", "Wrong file format." },
        { "cut.chs", Signature + "0x30, 0x0001\r\n0x31, 0x0002\r\n", "Unexpected end of file." },
        { "bad.chs", Signature + "0x30, 0x0001\r\nzz, 1\r\n[END]\r\n",
            "'zz' is not a valid integer value." },
        { "missing.chs", {}, nullptr },
    };
    for (const bool dropped : { false, true }) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(f.name) + (dropped ? " dropped" : " opened"));
            const QString path
                = f.bytes.isEmpty() ? folder.filePath(f.name) : writeFile(f.name, f.bytes);
            if (dropped && f.bytes.isEmpty())
                continue; // only a file that is there can be dragged
            dialogs.errors.clear();
            dialogs.questionAnswers.push_back(true);
            if (dropped)
                ASSERT_TRUE(dropFile(path));
            else
                open(path);
            ASSERT_EQ(dialogs.errors.size(), 1);
            if (f.error)
                EXPECT_EQ(dialogs.errors.front(), f.error);
            else
                EXPECT_TRUE(dialogs.errors.front().contains("missing.chs"));
            EXPECT_EQ(kept(), before);
            EXPECT_EQ(model()->rowCount(), 4);
        }
    }
    // The history is the one before: Undo takes back the Add.
    action("act_EditUndo")->trigger();
    EXPECT_EQ(charset.size(), 3u);
    action("act_EditRedo")->trigger();
    expectSaveWritesTheOpenedFile();
}

TEST_F(UnsavedWork, NewOpenAndDropAskFirstAndCancelChangesNothing)
{
    const QString two = writeFile("two.chs", Two);
    const struct {
        const char* name;
        const char* action;
        std::function<void()> run;
        std::size_t entriesAfterYes;
    } commands[] = {
        { "New", "start a new charset", [&] { action("act_FileNew")->trigger(); }, 0 },
        { "Open", "open another charset",
            [&] {
                dialogs.fileAnswers.push_back(two);
                action("act_FileOpen")->trigger();
            },
            2 },
        { "drop", "open another charset", [&] { ASSERT_TRUE(dropFile(two)); }, 2 },
    };
    for (const auto& c : commands) {
        for (const bool yes : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (yes ? ", Yes" : ", Cancel"));
            if (!window->CharsetChanged()) {
                openAnyway(chs);
                addCharacter("0x44", 0x0008);
            }
            ASSERT_EQ(kept(), before);
            dialogs.questions.clear();
            dialogs.questionDefaults.clear();
            dialogs.fileRequests.clear();
            dialogs.fileAnswers.clear();
            dialogs.questionAnswers.push_back(yes);
            c.run();
            EXPECT_EQ(dialogs.questions, QStringList { LoseChangesQuestion(c.action) });
            EXPECT_EQ(dialogs.questionDefaults, QList { DefaultAnswer::Cancel });
            EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
            if (!yes) {
                // Asked before the file dialog, which Cancel never shows.
                EXPECT_TRUE(dialogs.fileRequests.isEmpty());
                EXPECT_EQ(kept(), before);
                continue;
            }
            EXPECT_EQ(charset.size(), c.entriesAfterYes);
            EXPECT_FALSE(window->CharsetChanged());
            EXPECT_FALSE(action("act_EditUndo")->isEnabled());
        }
    }
    // Cancel kept the file too: after the last Cancel, Save still writes it.
    openAnyway(chs);
    addCharacter("0x44", 0x0008);
    dialogs.questionAnswers.push_back(false);
    action("act_FileNew")->trigger();
    expectSaveWritesTheOpenedFile();
    // Nothing unsaved: nothing asked.
    dialogs.questions.clear();
    action("act_FileNew")->trigger();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(charset.empty());
}

// A table that cannot be imported leaves the charset too; the import dialog
// stays open for another try, and its Cancel then ends it.
TEST_F(UnsavedWork, AFailedImportLeavesEverythingAsItWas)
{
    const QString table = writeFile("bad.c", "const uint16_t font[] = { 0x0477, oops };\n");
    bool keptOpen = false;
    dialogs.questionAnswers.push_back(true);
    dialogs.fileAnswers.push_back(table);
    whenModal(QStringLiteral("dlg_import"), [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* layout = dialog->findChild<QComboBox*>("cbx_importLayout");
        layout->setCurrentIndex(layout->findText("Word array without code"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        keptOpen = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    });
    action("act_FileImport")->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.front().startsWith(
        QDir::toNativeSeparators(table) + ":1:35: 'oops' is not defined"))
        << dialogs.errors.front().toStdString();
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(kept(), before);
    expectSaveWritesTheOpenedFile();
}

// The question closing asks keeps its text and its default.
TEST_F(UnsavedWork, ClosingStillAsksWithYesAsTheDefault)
{
    dialogs.questionAnswers.push_back(false);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.questions,
        QStringList { "Your charset has been changed and not yet saved.\n\n"
                      "Do you really want to exit and lose changes?" });
    EXPECT_EQ(dialogs.questionDefaults, QList { DefaultAnswer::Yes });
}

} // namespace
