// File > Import C table beyond one table in place of the charset: adding the
// entries to the charset as one step, several arrays each with its first code,
// and the defines that choose the file's branches; each as the command line
// gives it.

#include "../cli/CliFiles.h"
#include "../cli/RunCli.h"

#include "Errors.h"

#include "ImportDefines.h"
#include "WidgetInput.h"
#include "test_main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<vexil::TCharEntry>;

const QString WordLayout = QStringLiteral("Word array without code");

// Two tables of words as a firmware header keeps a font in parts.
const QByteArray TwoTables = "#include <stdint.h>\n"
                             "const uint16_t digits[] = { 0x003F, 0x0006 };\n"
                             "const uint16_t letters[] = { 0x0477, 0x128F, 0x0039 };\n";
const Entries Letters = { { 0x41, 0x0477 }, { 0x42, 0x128F }, { 0x43, 0x0039 } };

std::string ChsBytes(const Entries& entries)
{
    std::vector<std::pair<int, int>> pairs;
    for (const vexil::TCharEntry& entry : entries)
        pairs.emplace_back(entry.Code, entry.Data);
    return CharsetFileBytes(pairs);
}

class ImportAddTest : public MainWindowTest {
protected:
    QDialog* importDialog() const { return find<QDialog>("dlg_import"); }
    template <class T> T* inImport(const char* name) const
    {
        return ChildNamed<T>(*importDialog(), name);
    }
    static void choose(QComboBox* box, const QString& text) { ChooseWithKeys(box, text); }
    static void clickBox(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }
    void setAdding(bool adding)
    {
        auto* box = inImport<QCheckBox>("chbx_addToCharset");
        if (box->isChecked() != adding)
            clickBox(box);
        ASSERT_EQ(box->isChecked(), adding);
    }
    // Runs Import on the file, without a question of its own: the test
    // scripts any. The settings are made in the dialog, then OK.
    void importFile(const QString& path, const std::function<void()>& settings)
    {
        dialogs.fileAnswers.push_back(path);
        whenModal(QStringLiteral("dlg_import"), [this, settings] {
            settings();
            QTest::mouseClick(inImport<QPushButton>("OKBtn"), Qt::LeftButton);
            // An error keeps the dialog open; the user then gives up.
            if (importDialog()->isVisible())
                QTest::mouseClick(inImport<QPushButton>("CancelBtn"), Qt::LeftButton);
        });
        action("act_FileImport")->trigger();
    }
    // The words of the table by name, from the code given.
    void chooseWords(const QString& array, const QString& firstCode)
    {
        choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
        choose(inImport<QComboBox>("cbx_importArray"), array);
        TypeInto(inImport<QLineEdit>("led_importFirstCode"), firstCode);
    }
    QString errors() const { return dialogs.errors.join('\n'); }
    // vexilpad-cli import with these options, to a charset file; its bytes.
    std::string cliImport(const QString& table, const QStringList& options)
    {
        const QString out = folder.filePath("cli.chs");
        QFile::remove(out);
        const CliResult cli = RunCli(QStringList { "import", table, "-o", out } + options);
        EXPECT_EQ(cli.status, 0) << cli.err;
        return ReadBytes(out);
    }
    std::string editorBytes()
    {
        const QString saved = folder.filePath("editor.chs");
        QFile::remove(saved);
        saveAs(saved);
        return ReadBytes(saved);
    }
};

// Added entries follow the charset's as one step: Undo takes all of them back,
// Redo brings them again; the file stays the charset's.
TEST_F(ImportAddTest, AddToTheCharsetIsOneStepThatUndoAndRedoTake)
{
    const Entries before = { { 0x30, 0x003F } };
    const QString chs = writeFile("before.chs", QByteArray::fromStdString(ChsBytes(before)));
    open(chs);
    addCharacter("0x31", 0x0006);
    const Entries edited = charset.entries();
    ASSERT_EQ(text("lab_saved"), "not saved");
    const QString table = writeFile("font.h", TwoTables);

    // With the box off, as at first, the question comes before the file dialog,
    // as for replacing; adding keeps the changes all the same.
    bool offAtFirst = true;
    dialogs.questionAnswers.push_back(true);
    importFile(table, [&] {
        offAtFirst = !inImport<QCheckBox>("chbx_addToCharset")->isChecked();
        EXPECT_EQ(inImport<QCheckBox>("chbx_addToCharset")->text(), "Add to the charset");
        chooseWords("letters", "0x41");
        setAdding(true);
    });
    EXPECT_TRUE(offAtFirst);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(dialogs.questions.size(), 1);
    Entries added = edited;
    added.insert(added.end(), Letters.begin(), Letters.end());
    EXPECT_EQ(charset.entries(), added);
    EXPECT_EQ(text("lab_characterCount"), "5");
    EXPECT_EQ(text("lab_saved"), "not saved");
    EXPECT_EQ(action("act_EditUndo")->text(), "&Undo Import");

    action("act_EditUndo")->trigger();
    EXPECT_EQ(charset.entries(), edited);
    EXPECT_EQ(text("lab_characterCount"), "2");
    EXPECT_EQ(text("lab_saved"), "not saved");
    action("act_EditUndo")->trigger();
    EXPECT_EQ(charset.entries(), before);
    EXPECT_EQ(text("lab_saved"), "");
    action("act_EditRedo")->trigger();
    action("act_EditRedo")->trigger();
    EXPECT_EQ(charset.entries(), added);
    EXPECT_EQ(text("lab_saved"), "not saved");

    // Save writes the file that was opened, without asking for a name.
    const int requests = dialogs.fileRequests.size();
    action("act_FileSave")->trigger();
    EXPECT_EQ(dialogs.fileRequests.size(), requests);
    EXPECT_EQ(ReadBytes(chs), ChsBytes(added));
    EXPECT_EQ(text("lab_saved"), "");

    // The choice lasts to the next import, which then asks nothing before the
    // dialog; turned off there, replacing asks after OK.
    addCharacter("0x32", 0x0001);
    added.push_back({ 0x32, 0x0001 });
    dialogs.questionAnswers.push_back(false);
    bool onAgain = false;
    importFile(table, [&] {
        EXPECT_EQ(dialogs.questions.size(), 1);
        onAgain = inImport<QCheckBox>("chbx_addToCharset")->isChecked();
        chooseWords("letters", "0x41");
        setAdding(false);
    });
    EXPECT_TRUE(onAgain);
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(charset.entries(), added);
    EXPECT_EQ(text("lab_saved"), "not saved");
    dialogs.questionAnswers.push_back(true);
    importFile(table, [&] { chooseWords("letters", "0x41"); });
    EXPECT_EQ(dialogs.questions.size(), 3);
    EXPECT_EQ(charset.entries(), Letters);
    EXPECT_FALSE(action("act_EditUndo")->isEnabled());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
}

// Arrays are read in the order of the list, each from its own first code: the
// charset that the command line gives with one --name and --first-code each.
// An empty first code goes on from the code after the array before it.
TEST_F(ImportAddTest, SeveralArraysEachWithItsFirstCodeGiveTheCommandLinesCharset)
{
    const QString table = writeFile("font.h", TwoTables);
    QStringList rows;
    bool removeWithOneRow = true;
    importFile(table, [&] {
        auto* list = inImport<QListWidget>("lbx_importArrays");
        auto* remove = inImport<QPushButton>("btn_importArrayRemove");
        // Today's choice: one array, the first that fits.
        EXPECT_EQ(list->count(), 1);
        removeWithOneRow = remove->isEnabled();
        chooseWords("letters", "0x41");
        QTest::mouseClick(inImport<QPushButton>("btn_importArrayAdd"), Qt::LeftButton);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);
        chooseWords("digits", "0x30");
        // The fields follow the selected array.
        list->setCurrentRow(0);
        EXPECT_EQ(inImport<QComboBox>("cbx_importArray")->currentText(), "letters");
        EXPECT_EQ(inImport<QLineEdit>("led_importFirstCode")->text(), "0x41");
        list->setCurrentRow(1);
        EXPECT_EQ(inImport<QComboBox>("cbx_importArray")->currentText(), "digits");
        EXPECT_EQ(inImport<QLineEdit>("led_importFirstCode")->text(), "0x30");
        EXPECT_TRUE(remove->isEnabled());
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
    });
    EXPECT_FALSE(removeWithOneRow);
    EXPECT_EQ(rows, (QStringList { "letters, from 0x41", "digits, from 0x30" }));
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    ASSERT_EQ(charset.size(), 5u);
    EXPECT_EQ(editorBytes(),
        cliImport(table,
            { "--layout", "word", "--name", "letters", "--first-code", "0x41", "--name", "digits",
                "--first-code", "0x30" }));

    importFile(table, [&] {
        chooseWords("digits", "0x30");
        QTest::mouseClick(inImport<QPushButton>("btn_importArrayAdd"), Qt::LeftButton);
        chooseWords("letters", "");
    });
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(charset.entries(),
        (Entries { { 0x30, 0x003F }, { 0x31, 0x0006 }, { 0x32, 0x0477 }, { 0x33, 0x128F },
            { 0x34, 0x0039 } }));
    editorBytes();

    // Remove takes the selected array out of the list; the next import starts
    // again from one.
    importFile(table, [&] {
        auto* list = inImport<QListWidget>("lbx_importArrays");
        EXPECT_EQ(list->count(), 1);
        chooseWords("digits", "0x30");
        QTest::mouseClick(inImport<QPushButton>("btn_importArrayAdd"), Qt::LeftButton);
        chooseWords("letters", "0x41");
        list->setCurrentRow(0);
        QTest::mouseClick(inImport<QPushButton>("btn_importArrayRemove"), Qt::LeftButton);
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(inImport<QComboBox>("cbx_importArray")->currentText(), "letters");
        EXPECT_EQ(inImport<QLineEdit>("led_importFirstCode")->text(), "0x41");
    });
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(charset.entries(), Letters);

    // An array named twice is refused, as a second --name of it is.
    dialogs.questionAnswers.push_back(true);
    importFile(table, [&] {
        chooseWords("letters", "0x41");
        QTest::mouseClick(inImport<QPushButton>("btn_importArrayAdd"), Qt::LeftButton);
        chooseWords("letters", "");
    });
    EXPECT_EQ(dialogs.errors,
        QStringList { "The list of arrays to read names the array letters twice." });
    EXPECT_EQ(charset.entries(), Letters);
}

// The defines decide the branches of the file for the list and the import, as
// -D does on the command line; quotes keep a definition with blanks or
// parentheses in one piece.
TEST_F(ImportAddTest, DefinesChooseTheBranchAsTheCommandLineDoes)
{
    const QString table = writeFile("branches.h",
        "#ifdef __AVR__\n"
        "const uint16_t avr_font[] = { F(CONFIG_X), 0x0477 };\n"
        "#else\n"
        "const uint16_t pc_font[] = { 0x0006 };\n"
        "#endif\n");
    QStringList listedWithout;
    QStringList listedWith;
    importFile(table, [&] {
        choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
        auto* arrays = inImport<QComboBox>("cbx_importArray");
        for (int i = 0; i < arrays->count(); ++i)
            listedWithout << arrays->itemText(i);
        TypeInto(inImport<QLineEdit>("labed_defines"), "__AVR__ CONFIG_X=2 'F(x)=((x)+1)'");
        QTest::keyClick(inImport<QLineEdit>("labed_defines"), Qt::Key_Tab);
        auto* dialog = importDialog();
        EXPECT_TRUE(QTest::qWaitFor([&] { return arrays->currentText() == "avr_font"; }, 5000))
            << dialog->objectName().toStdString();
        for (int i = 0; i < arrays->count(); ++i)
            listedWith << arrays->itemText(i);
        TypeInto(inImport<QLineEdit>("led_importFirstCode"), "0x41");
    });
    EXPECT_EQ(listedWithout, QStringList { "pc_font" });
    EXPECT_EQ(listedWith, QStringList { "avr_font" });
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(charset.entries(), (Entries { { 0x41, 0x0003 }, { 0x42, 0x0477 } }));
    EXPECT_EQ(editorBytes(),
        cliImport(table,
            { "--layout", "word", "--first-code", "0x41", "-D", "__AVR__", "-D", "CONFIG_X=2", "-D",
                "F(x)=((x)+1)" }));

    // A quote that is not closed is an error of the defines, and nothing changes.
    const Entries kept = charset.entries();
    importFile(table, [&] { TypeInto(inImport<QLineEdit>("labed_defines"), "__AVR__ 'F(x)=1"); });
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(errors().contains("quote")) << errors().toStdString();
    EXPECT_EQ(charset.entries(), kept);
}

// The dialog grew for its new controls: each lies inside it, none covers
// another, and no caption is cut off.
TEST_F(ImportAddTest, ControlsLieApartInsideTheDialogWithTheirWholeCaptions)
{
    QStringList placed;
    dialogs.fileAnswers.push_back(writeFile("font.h", TwoTables));
    whenModal(QStringLiteral("dlg_import"), [&] {
        QDialog* dialog = importDialog();
        QList<QWidget*> controls;
        for (QObject* child : dialog->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                controls << widget;
        for (QWidget* control : controls) {
            const std::string name = control->objectName().toStdString();
            placed << control->objectName();
            EXPECT_TRUE(dialog->rect().contains(control->geometry())) << name;
            for (QWidget* other : controls) {
                if (other != control) {
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << name << " and " << other->objectName().toStdString();
                }
            }
            if (qobject_cast<QLabel*>(control)) {
                EXPECT_LE(control->sizeHint().width(), control->width()) << name;
            }
            // A button's hint has a least width of the style's; its caption is what counts.
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                const int caption
                    = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&'));
                EXPECT_LE(caption + (qobject_cast<QCheckBox*>(control) ? 24 : 8), button->width())
                    << name;
            }
        }
        QTest::mouseClick(inImport<QPushButton>("CancelBtn"), Qt::LeftButton);
    });
    action("act_FileImport")->trigger();
    for (const char* name : { "lbx_importArrays", "lab_importArrays", "btn_importArrayAdd",
             "btn_importArrayRemove", "labed_defines", "lab_defines", "chbx_addToCharset" })
        EXPECT_TRUE(placed.contains(QLatin1String(name))) << name;
}

// The Defines field splits as a shell does: blanks between definitions, quotes
// and backslashes keeping what they hold; -D and -U as on the command line.
TEST(ImportDefines, SplitAsAShellSplitsTheWordsOfMinusD)
{
    using Macros = std::vector<std::pair<std::string, bool>>;
    const struct {
        const char* text;
        Macros macros;
    } cases[] = {
        { "", {} },
        { "  \t ", {} },
        { "__AVR__ CONFIG_X=2 'F(x)=((x)+1)'",
            { { "__AVR__", false }, { "CONFIG_X=2", false }, { "F(x)=((x)+1)", false } } },
        { "'F(x) = x + 1'  G", { { "F(x) = x + 1", false }, { "G", false } } },
        { "F(x)='x + 1'", { { "F(x)=x + 1", false } } },
        { "\"S=\\\"a b\\\"\"", { { "S=\"a b\"", false } } },
        { "A=a\\ b", { { "A=a b", false } } },
        { "'Q=\\n'", { { "Q=\\n", false } } },
        { "-DX=1 -UY", { { "X=1", false }, { "Y", true } } },
        { "''", {} },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        Macros got;
        for (const vexil::cimport::MacroOption& macro : ParseDefines(QString::fromUtf8(test.text)))
            got.emplace_back(macro.text, macro.undefine);
        EXPECT_EQ(got, test.macros);
    }
    for (const char* open : { "'F(x)=1", "A=\"b", "'a' \"" }) {
        SCOPED_TRACE(open);
        EXPECT_THROW(ParseDefines(QString::fromUtf8(open)), vexil::ConversionError);
    }
}

} // namespace
