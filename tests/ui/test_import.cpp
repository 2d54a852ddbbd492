// File > Import C table: the questions before it, the import dialog, the charset
// it leaves, its errors, and the board presets at the export dialog's Load.

#include "../cli/CliFiles.h"
#include "../cli/RunCli.h"

#include "AboutDlgUnit.h"
#include "CSourceExportDlg.h"
#include "SelectFormatDlg.h"
#include "WidgetInput.h"
#include "formats/AssignmentFile.h"
#include "test_main_window.h"

#include "ImportDlg.h"
#include "LocalPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<vexil::TCharEntry>;

// A word table as a firmware header has it: comments, a preprocessor line, a
// declaration with its attribute, three ways to write a number, a trailing comma.
const QByteArray WordTable = "/* Segment font of the front panel */\n"
                             "#include <stdint.h>\n"
                             "static const uint16_t font[] PROGMEM = {\n"
                             "    0x0477, // 'A'\n"
                             "    0b0000000000000110u,\n"
                             "    017777UL,\n"
                             "};\n";
// The table holds no codes, so these count up by one from the first code 0x41 that the tests type.
// The words cover the three notations: 0x0477 as written, binary 110 is 6, and octal 017777 is
// 0x1FFF.
const Entries WordTableEntries = { { 0x41, 0x0477 }, { 0x42, 0x0006 }, { 0x43, 0x1FFF } };

// The bytes of a charset file of these entries.
std::string ChsBytes(const Entries& entries)
{
    std::vector<std::pair<int, int>> pairs;
    for (const vexil::TCharEntry& entry : entries)
        pairs.emplace_back(entry.Code, entry.Data);
    return CharsetFileBytes(pairs);
}

// The captions of the layouts, as the export dialog names them.
const QString ByteLayout = QStringLiteral("Byte array without code");
// An entry takes three bytes: the code, then the two halves of the word. Read with the high byte
// first, 0x41, 0x04, 0x77 is code 0x41 with the word 0x0477.
const QString ByteCodeLayout = QStringLiteral("Byte array with code");
const QString WordLayout = QStringLiteral("Word array without code");
// Joins two arrays with a common base name by position: with seg_code { 'A', 'B' } and seg_data {
// 0x0477, 0x128F }, 'A' gets 0x0477.
const QString CodeDataLayout = QStringLiteral("2 arrays: code = byte[]; data = word[]");

class ImportTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Creates the window, which the dialogs below take in their constructors, so it has to run
        // first.
        MainWindowTest::SetUp();
        exportDialog = new Tdlg_cSourceFileExport(charset, dialogs, window.get());
        // The window gets the same export dialog that the fixture points to, so an assignment a
        // test loads through exportDialog is the one the import offers.
        window->setDialogs(new Tdlg_selectFormat(window.get()), exportDialog,
            new Tdlg_About(dialogs, window.get()));
    }

    QDialog* importDialog() const { return find<QDialog>("dlg_import"); }
    template <class T> T* inImport(const char* name) const
    {
        return ChildNamed<T>(*importDialog(), name);
    }
    static void choose(QComboBox* box, const QString& text) { ChooseWithKeys(box, text); }
    static QStringList items(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    // Runs Import on the file: settings are made in the import dialog, then OK.
    // Changes not saved, an earlier import's among them, are discarded.
    void import(const QString& path, const std::function<void()>& settings = {})
    {
        if (window->CharsetChanged())
            dialogs.questionAnswers.push_back(true);
        dialogs.fileAnswers.push_back(path);
        keptOpen = false;
        whenModal(QStringLiteral("dlg_import"), [this, settings] {
            if (settings)
                settings();
            QTest::mouseClick(inImport<QPushButton>("OKBtn"), Qt::LeftButton);
            // An error keeps the dialog open with everything chosen; the
            // user then gives up.
            keptOpen = importDialog()->isVisible();
            if (keptOpen)
                QTest::mouseClick(inImport<QPushButton>("CancelBtn"), Qt::LeftButton);
        });
        action("act_FileImport")->trigger();
    }
    // The last import's dialog stayed open after OK.
    bool keptOpen = false;
    void importWords(const QString& path, const QString& firstCode)
    {
        import(path, [this, firstCode] {
            choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
        TypeInto(inImport<QLineEdit>("led_importFirstCode"), firstCode);
    });
} QString errors() const
{
    // Joined so that a failed check prints the whole list of messages.
    return dialogs.errors.join('\n');
}

// Created anew in SetUp for each test; the fixture does not delete it itself.
Tdlg_cSourceFileExport* exportDialog = nullptr;
}; // namespace

// Starts from a saved charset of one character, so that the count going from 1 to 3 shows a
// replacement and not an addition, which would give 4.
TEST_F(ImportTest, WordTableBecomesTheCharsetNotSavedAndSaveAsksForAName)
{
    open(writeFile("before.chs", QByteArray::fromStdString(ChsBytes({ { 0x30, 0x003F } }))));
    ASSERT_EQ(text("lab_characterCount"), "1");
    const QString table = writeFile("font.h", WordTable);
    importWords(table, "0x41");

    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(charset.entries(), WordTableEntries);
    EXPECT_EQ(model()->rowCount(), 3);
    EXPECT_EQ(text("lab_characterCount"), "3");
    EXPECT_EQ(text("lab_saved"), "not saved");
    EXPECT_TRUE(window->CharsetChanged());
    // A fresh history, whose start is no saved state: an undone Add stays not saved.
    EXPECT_FALSE(action("act_EditUndo")->isEnabled());
    addCharacter("0x44", 0x0001);
    action("act_EditUndo")->trigger();
    EXPECT_EQ(charset.entries(), WordTableEntries);
    EXPECT_EQ(text("lab_saved"), "not saved");
    EXPECT_TRUE(dialogs.notices.isEmpty());

    // The table is not the charset's file: Save asks for a name.
    const int requests = dialogs.fileRequests.size();
    // The import has already recorded a request for the table, so the check below counts from the
    // number taken before Save.
    const QString saved = folder.filePath("font.chs");
    dialogs.fileAnswers.push_back(saved);
    action("act_FileSave")->trigger();
    // An assertion, because the next lines read the last request, which would otherwise be the
    // import's own.
    ASSERT_EQ(dialogs.fileRequests.size(), requests + 1);
    EXPECT_EQ(dialogs.fileRequests.last().mode, FileRequest::Save);
    EXPECT_EQ(dialogs.fileRequests.last().title, "Save charset as");
    EXPECT_EQ(ReadBytes(saved), ChsBytes(WordTableEntries));
    EXPECT_EQ(text("lab_saved"), "");
    // Saving must go to the new name and leave the imported header byte for byte as it was.
    EXPECT_EQ(ReadBytes(table), WordTable.toStdString());
}

TEST_F(ImportTest, FileDialogOffersCSourcesAndStartsFromTheLastImport)
{
    const QString table = writeFile("font.h", WordTable);
    importWords(table, "0x41");
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const FileRequest first = dialogs.fileRequests.first();
    EXPECT_EQ(first.mode, FileRequest::Open);
    EXPECT_EQ(first.title, "Import C table");
    EXPECT_EQ(first.filter,
        "C sources and text [*.h; *.c; *.hpp; *.cpp; *.ino; *.txt] "
        "(*.h *.c *.hpp *.cpp *.ino *.txt);;All files [*.*] (*)");
    EXPECT_TRUE(first.initialPath.isEmpty());

    // The second import starts from the first's file and its settings.
    import(table);
    ASSERT_EQ(dialogs.fileRequests.size(), 2);
    EXPECT_EQ(dialogs.fileRequests.last().initialPath, table);
    EXPECT_EQ(charset.entries(), WordTableEntries);
}

TEST_F(ImportTest, CancelAtEachStepLeavesTheCharset)
{
    const QString table = writeFile("font.h", WordTable);
    addCharacter("0x30", 0x003F);
    ASSERT_EQ(text("lab_saved"), "not saved");
    const Entries before = charset.entries();
    const QString question = "Your charset has been changed and not yet saved.\n\n"
                             "Do you really want to import a table and lose changes?";

    const struct {
        const char* step;
        bool discard;
        bool chooseFile;
        int dialogKey; // 0: the dialog does not come up
    } steps[] = {
        { "question", false, false, 0 },
        { "file dialog", true, false, 0 },
        { "import dialog, Cancel", true, true, Qt::Key_unknown },
        { "import dialog, Escape", true, true, Qt::Key_Escape },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        dialogs.questions.clear();
        dialogs.fileRequests.clear();
        dialogs.questionAnswers.push_back(step.discard);
        if (step.chooseFile)
            dialogs.fileAnswers.push_back(table);
        if (step.dialogKey == Qt::Key_Escape)
            whenModal(QStringLiteral("dlg_import"),
                [this] { QTest::keyClick(importDialog(), Qt::Key_Escape); });
        else if (step.dialogKey)
            whenModal(QStringLiteral("dlg_import"),
                [this] { QTest::mouseClick(inImport<QPushButton>("CancelBtn"), Qt::LeftButton); });
        action("act_FileImport")->trigger();

        EXPECT_EQ(dialogs.questions, QStringList { question });
        // Enter keeps the changes, as for New and Open.
        EXPECT_EQ(dialogs.questionDefaults.last(), DefaultAnswer::Cancel);
        EXPECT_EQ(dialogs.fileRequests.size(), step.discard ? 1 : 0);
        const auto* shown = window->findChild<QDialog*>(QStringLiteral("dlg_import"));
        EXPECT_TRUE(!shown || !shown->isVisible());
        EXPECT_EQ(charset.entries(), before);
        EXPECT_EQ(text("lab_saved"), "not saved");
        EXPECT_TRUE(action("act_EditUndo")->isEnabled());
        EXPECT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    }
}

TEST_F(ImportTest, SavedCharsetIsReplacedWithoutAQuestion)
{
    addCharacter("0x30", 0x003F);
    // Saving clears the changed state. import() then queues no answer, and a question that came up
    // anyway would show in the recorded list.
    saveAs(folder.filePath("saved.chs"));
    ASSERT_EQ(text("lab_saved"), "");
    importWords(writeFile("font.h", WordTable), "0x41");
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(charset.entries(), WordTableEntries);
}

TEST_F(ImportTest, ErrorShowsTheCommandLinesLocatedMessageAndKeepsTheCharset)
{
    open(writeFile("before.chs", QByteArray::fromStdString(ChsBytes({ { 0x30, 0x003F } }))));
    const QString bad = writeFile("bad.c",
        "const uint8_t font[] = {\n"
        "    0x41, 0x04, 0x77,\n"
        "    0x42, oops, 0x00,\n"
        "};\n");
    import(bad);

    const CliResult cli = RunCli({ "import", bad, "-o", folder.filePath("bad.chs") });
    ASSERT_EQ(cli.status, 1) << cli.err;
    const std::string prefix = "vexilpad-cli: ";
    ASSERT_EQ(cli.err.rfind(prefix, 0), 0u) << cli.err;
    ASSERT_EQ(cli.err.back(), '\n');
    // Windows ends the line with CR LF.
    const std::size_t end = cli.err.size() - (cli.err.ends_with("\r\n") ? 2 : 1);
    const QString expected
        = QString::fromStdString(cli.err.substr(prefix.size(), end - prefix.size()));
    EXPECT_TRUE(expected.startsWith(QDir::toNativeSeparators(bad) + ":3:11: "))
        << expected.toStdString();
    // The same place and words, but for the dialog's control in place of the
    // command line's options; the dialog stays open.
    const QString inDialog = QString(expected).replace(
        "give the header that defines it with --include, or its folder with -I",
        "add the header that defines it to Header files");
    EXPECT_NE(inDialog, expected);
    EXPECT_EQ(dialogs.errors, QStringList { inDialog }) << errors().toStdString();
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(charset.entries(), (Entries { { 0x30, 0x003F } }));
    EXPECT_EQ(text("lab_saved"), "");

    // A first code that is no code is refused in the command line's words.
    for (const char* firstCode : { "A", "-1", "0x100" }) {
        dialogs.errors.clear();
        importWords(writeFile("font.h", WordTable), firstCode);
        EXPECT_EQ(dialogs.errors,
            QStringList { QStringLiteral("The first code '%1' is not a code from 0 to 0xFF.")
                              .arg(firstCode) });
        EXPECT_EQ(charset.entries(), (Entries { { 0x30, 0x003F } }));
    }
}

// An error inside a header file names the header, as the command line does.
TEST_F(ImportTest, ErrorInAHeaderNamesTheHeaderAsTheCommandLineDoes)
{
    const QString table = writeFile("font.h", WordTable);
    const QString header = writeFile("segments.h", "#define SEG_A 0x0001\n/* never closed\n");
    const auto addHeader = [&] {
        choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
        dialogs.fileAnswers.push_back(header);
        QTest::mouseClick(inImport<QPushButton>("btn_importIncludeAdd"), Qt::LeftButton);
    };
    import(table, addHeader);

    const CliResult cli = RunCli({ "import", table, "--layout", "word", "--include", header, "-o",
        folder.filePath("font.chs") });
    ASSERT_EQ(cli.status, 1) << cli.err;
    const std::string prefix = "vexilpad-cli: ";
    ASSERT_EQ(cli.err.rfind(prefix, 0), 0u) << cli.err;
    const std::size_t end = cli.err.size() - (cli.err.ends_with("\r\n") ? 2 : 1);
    const QString expected
        = QString::fromStdString(cli.err.substr(prefix.size(), end - prefix.size()));
    EXPECT_EQ(expected, QDir::toNativeSeparators(header) + ":2:1: Unterminated comment.");
    EXPECT_EQ(dialogs.errors, QStringList { expected });
    EXPECT_TRUE(charset.entries().empty());
}

// The arrays of the file in its order; the code-and-data layout lists the base
// of each pair once; a file without braces is a plain list.
TEST_F(ImportTest, ArrayListOffersTheArraysOfTheFile)
{
    // Each case names the layout to choose, the array names the list must then show, the one to
    // pick, and the charset that must result. All three give the same entries, so the way the
    // table is written must make no difference.
    const struct {
        const char* name;
        const char* text;
        QString layout;
        QStringList arrays;
        QString chosen;
        Entries entries;
    } cases[] = {
        { "two.c",
            "const uint16_t digits[] = { 0x003F, 0x0006 };\n"
            "/* letters */\n"
            "const uint16_t letters[2] = { 0x0477, 0x128F, };\n",
            WordLayout, { "digits", "letters" }, "letters",
            { { 0x41, 0x0477 }, { 0x42, 0x128F } } },
        { "numbers.txt", "0x0477, 0x128F\n", WordLayout, { "plain list of numbers" },
            "plain list of numbers", { { 0x41, 0x0477 }, { 0x42, 0x128F } } },
        { "pairs.c",
            "const uint8_t seg_code[] = { 'A', 'B' };\n"
            "const uint16_t seg_data[] = { 0x0477, 0x128F };\n",
            CodeDataLayout, { "seg" }, "seg", { { 0x41, 0x0477 }, { 0x42, 0x128F } } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = writeFile(test.name, test.text);
        // Filled while the dialog is open and compared after the import has returned.
        QStringList listed;
        import(path, [&] {
            auto* layout = inImport<QComboBox>("cbx_importLayout");
        // The list of arrays depends on the layout, so it is read after this choice: in the
        // code-and-data layout, seg_code and seg_data appear as the single entry seg.
        choose(layout, test.layout);
        auto* arrays = inImport<QComboBox>("cbx_importArray");
        listed = items(arrays);
        choose(arrays, test.chosen);
        auto* firstCode = inImport<QLineEdit>("led_importFirstCode");
        // Of the two layouts used in these cases, the word layout is the one without codes.
        EXPECT_EQ(firstCode->isEnabled(), test.layout == WordLayout);
        // Decimal 65 is 0x41, so this also shows that the field takes decimal numbers. In pairs.c
        // the codes come from 'A' and 'B' instead.
        if (firstCode->isEnabled())
            TypeInto(firstCode, "65");
    });
    EXPECT_EQ(listed, test.arrays);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(charset.entries(), test.entries);
}
}

TEST_F(ImportTest, FirstCodeIsOnlyForTheLayoutsWithoutCodes)
{
    // A table that fits the initial layout, on which the dialog then opens.
    import(writeFile("font.h", "const uint8_t font[] = { 0x41, 0x04, 0x77 };\n"), [this] {
        auto* layout = inImport<QComboBox>("cbx_importLayout");
    EXPECT_EQ(
        items(layout), (QStringList { ByteLayout, ByteCodeLayout, WordLayout, CodeDataLayout }));
    // The export's own defaults.
    EXPECT_EQ(layout->currentText(), ByteCodeLayout);
    EXPECT_TRUE(inImport<QCheckBox>("chbx_importHighByteFirst")->isChecked());
    for (const QString& caption : items(layout)) {
        choose(layout, caption);
        EXPECT_EQ(inImport<QLineEdit>("led_importFirstCode")->isEnabled(),
            caption == ByteLayout || caption == WordLayout)
            << caption.toStdString();
    }
    choose(layout, ByteCodeLayout);
});
EXPECT_EQ(charset.entries(), (Entries { { 0x41, 0x0477 } }));
}

// The assignment set in the export dialog, offered by its name, or a board
// preset gives what vexilpad-cli import gives with that file; so do the notes
// of bits that no segment takes.
TEST_F(ImportTest, ImportWithTheOfferedAssignmentsEqualsTheCommandLine)
{
    // Each segment on the bit of the opposite end: a on 13 down to r on 0.
    std::string sea = "Vexil_SegmentAssignment_V1.0\r\n";
    for (int segment = 0; segment < vexil::SegmentCount; ++segment)
        sea += std::string(1, vexil::SegmentLetters[static_cast<std::size_t>(segment)]) + '='
            + std::to_string(13 - segment) + "\r\n";
    const QString reversed = writeFile("reversed.sea", QByteArray::fromStdString(sea));
    // Before a file is loaded or saved there, the export dialog's choice has no name.
    QStringList unnamed;
    dialogs.fileAnswers.push_back(writeFile("font.h", WordTable));
    whenModal(QStringLiteral("dlg_import"), [&] {
        unnamed = items(inImport<QComboBox>("cbx_importAssignment"));
        QTest::mouseClick(inImport<QPushButton>("CancelBtn"), Qt::LeftButton);
    });
    action("act_FileImport")->trigger();
    ASSERT_FALSE(unnamed.isEmpty());
    EXPECT_EQ(unnamed.first(), "Export dialog's assignment");

    dialogs.fileAnswers.push_back(reversed);
    exportDialog->show();
    QTest::mouseClick(
        ChildNamed<QPushButton>(*exportDialog, "bbtn_assignmentLoad"), Qt::LeftButton);
    exportDialog->hide();
    ASSERT_EQ(ChildNamed<QLabel>(*exportDialog, "lab_assignmentName")->text(), "reversed.sea");

    const QString table = writeFile("font.c",
        "const unsigned char font[] = {\n"
        "    'A', 0x77, 0x04,\n"
        "    0x42, 0b00000001, 0x40, /* bit 14: a decimal point */\n"
        "    066, 0xFF, 0xFF\n"
        "};\n");
    const struct {
        QString choice;
        QString sea;
    } cases[] = {
        { "Export dialog's assignment (reversed.sea)", reversed },
        { "HT16K33 14-segment backpack", VEXIL_EXAMPLES_DIR "/boards/ht16k33-backpack.sea" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.choice.toStdString());
        dialogs.notices.clear();
        QStringList offered;
        import(table, [&] {
            choose(inImport<QComboBox>("cbx_importLayout"), ByteCodeLayout);
        auto* highByteFirst = inImport<QCheckBox>("chbx_importHighByteFirst");
        if (highByteFirst->isChecked())
            QTest::mouseClick(highByteFirst, Qt::LeftButton, Qt::NoModifier,
                QPoint(8, highByteFirst->height() / 2));
        auto* assignments = inImport<QComboBox>("cbx_importAssignment");
        offered = items(assignments);
        choose(assignments, test.choice);
    });
    EXPECT_EQ(offered.first(), "Export dialog's assignment (reversed.sea)");
    EXPECT_TRUE(offered.contains("HT16K33 14-segment backpack"));
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    ASSERT_EQ(charset.size(), 3u);
    const QString editorFile = folder.filePath("editor.chs");
    saveAs(editorFile);

    const QString cliFile = folder.filePath("cli.chs");
    const CliResult cli = RunCli({ "import", table, "-o", cliFile, "--layout", "byte-code",
        "--low-byte-first", "--assignment", test.sea });
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(ReadBytes(editorFile), ReadBytes(cliFile));
    // The notes, once, in one box, each as the command line says it.
    ASSERT_EQ(dialogs.notices.size(), 1);
    const QStringList noteLines = dialogs.notices.first().split('\n').mid(2);
    ASSERT_FALSE(noteLines.isEmpty());
    for (const QString& note : noteLines) {
        ASSERT_TRUE(note.endsWith('.')) << note.toStdString();
        EXPECT_NE(cli.err.find(note.chopped(1).toStdString()), std::string::npos)
            << note.toStdString();
    }
}
}

// A preset in two clicks: Load's arrow, then the board; a click on the rest of
// Load still asks for a file.
TEST_F(ImportTest, BoardPresetFromLoadsMenuInTwoClicksSetsTheFields)
{
    ShowActive(*exportDialog);
    auto* load = ChildNamed<QPushButton>(*exportDialog, "bbtn_assignmentLoad");
    QStringList offered;
    QTimer::singleShot(10, exportDialog, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* preset = nullptr;
        for (QAction* item : menu->actions()) {
            offered << item->text();
            if (item->text() == "HT16K33 14-segment backpack")
                preset = item;
        }
        if (!preset) {
            menu->close();
            return;
        }
        QTest::mouseClick(
            menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(preset).center());
    });
    QTest::mouseClick(load, Qt::LeftButton, Qt::NoModifier, QPoint(load->width() - 6, 12));

    ASSERT_GE(offered.size(), 3);
    EXPECT_EQ(offered.first(), "From file...");
    EXPECT_TRUE(offered.contains("HT16K33 14-segment backpack"));
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    // The fields show the file as the core reads it.
    vexil::Assignment preset = vexil::DefaultAssignment;
    vexil::ReadAssignmentFile(VEXIL_EXAMPLES_DIR "/boards/ht16k33-backpack.sea", preset);
    ASSERT_NE(preset, vexil::DefaultAssignment);
    for (std::size_t segment = 0; segment < preset.size(); ++segment) {
        const std::string name
            = std::string("sed_seg") + char(std::toupper(vexil::SegmentLetters[segment])) + "Bit";
        EXPECT_EQ(ChildNamed<QSpinBox>(*exportDialog, name.c_str())->value(), preset[segment])
            << name;
    }
    EXPECT_EQ(
        ChildNamed<QLabel>(*exportDialog, "lab_assignmentName")->text(), "ht16k33-backpack.sea");

    QTest::mouseClick(load, Qt::LeftButton);
    EXPECT_EQ(dialogs.fileRequests.size(), 1);
}

// Each layout offers only the arrays that can be its table, the first of them
// chosen; a name the new layout offers stays chosen; with none, OK is off.
TEST_F(ImportTest, ArrayListOffersOnlyTheArraysThatFitTheLayout)
{
    const QString path = writeFile("mixed.h",
        "const uint16_t words[] = { 0x0477, 0x128F };\n"
        "const uint8_t pairs[][2] = { { 0x04, 0x77 }, { 0x12, 0x8F } };\n"
        "const uint8_t coded[] = { 'A', 0x04, 0x77, 'B', 0x12, 0x8F, 'C', 0, 1 };\n"
        "const uint8_t seg_code[] = { 'A', 'B' };\n"
        "const uint16_t seg_data[] = { 0x0477, 0x128F };\n"
        "const uint8_t lone_code[] = { 'C' };\n");
    const struct {
        QString layout;
        QStringList arrays;
    } cases[] = {
        { ByteCodeLayout, { "coded" } },
        { WordLayout, { "words", "seg_data" } },
        { ByteLayout, { "pairs", "seg_code" } },
        { CodeDataLayout, { "seg" } },
    };
    import(path, [&] {
        auto* layout = inImport<QComboBox>("cbx_importLayout");
    auto* arrays = inImport<QComboBox>("cbx_importArray");
    // The default layout chooses its first fit, not the file's first array.
    EXPECT_EQ(arrays->currentText(), "coded");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.layout.toStdString());
        choose(layout, test.layout);
        EXPECT_EQ(items(arrays), test.arrays);
        EXPECT_EQ(arrays->currentText(), test.arrays.first());
        EXPECT_TRUE(inImport<QPushButton>("OKBtn")->isEnabled());
    }
    choose(layout, WordLayout);
    choose(arrays, "seg_data");
    choose(layout, ByteLayout);
    choose(layout, WordLayout);
    EXPECT_EQ(arrays->currentText(), "words");
    choose(arrays, "seg_data");
    TypeInto(inImport<QLineEdit>("led_importFirstCode"), "0x41");
});
ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
EXPECT_EQ(charset.entries(), (Entries { { 0x41, 0x0477 }, { 0x42, 0x128F } }));

// A file of words alone fits no byte layout: Enter and OK do nothing.
const QString words = writeFile("words.h", "const uint16_t font[] = { 0x0477 };\n");
bool stayed = false;
    import(words, [&] {
        auto* layout = inImport<QComboBox>("cbx_importLayout");
    choose(layout, ByteCodeLayout);
    auto* arrays = inImport<QComboBox>("cbx_importArray");
    EXPECT_EQ(items(arrays), QStringList { "no array fits this layout" });
    EXPECT_FALSE(inImport<QPushButton>("OKBtn")->isEnabled());
    QTest::keyClick(importDialog(), Qt::Key_Return);
    stayed = importDialog()->isVisible();
    choose(layout, WordLayout);
    EXPECT_EQ(items(arrays), QStringList { "font" });
    EXPECT_TRUE(inImport<QPushButton>("OKBtn")->isEnabled());
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(charset.entries(), (Entries { { 0x41, 0x0477 } }));
    }

    // A file of many arrays is listed while the dialog shows: the window's events
    // run between the slices, the first array can be chosen at once, and the list
    // ends with every array.
    TEST_F(ImportTest, ArrayListOfALargeFileGrowsWhileTheWindowRuns)
    {
        constexpr int Arrays = 50000;
        QByteArray text;
        for (int i = 0; i < Arrays; ++i)
            text += "const uint16_t t" + QByteArray::number(i) + "[] = { 0x0477, 0x0006 };\n";
        const QString path = writeFile("many.h", text);
        bool listingWhenShown = false;
        QString firstShown;
        bool okWhenShown = true;
        int ticks = 0;
        int listed = 0;
        QString chosen;
    import(path, [&] {
        auto* dialog = qobject_cast<Tdlg_import*>(importDialog());
    ASSERT_NE(dialog, nullptr);
    auto* arrays = inImport<QComboBox>("cbx_importArray");
    listingWhenShown = dialog->isListing();
    firstShown = arrays->currentText();
    okWhenShown = inImport<QPushButton>("OKBtn")->isEnabled();
    choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
    TypeInto(inImport<QLineEdit>("led_importFirstCode"), "0x41");
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, dialog, [&ticks] { ++ticks; });
    ticker.start(1);
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isListing(); }, 120000));
    listed = arrays->count();
    chosen = arrays->currentText();
    });
    EXPECT_TRUE(listingWhenShown);
    // The default layout takes bytes: none of these fits it, not yet known for sure.
    EXPECT_EQ(firstShown, "reading the file...");
    EXPECT_FALSE(okWhenShown);
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(listed, Arrays);
    EXPECT_EQ(chosen, "t0");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(charset.entries(), (Entries { { 0x41, 0x0477 }, { 0x42, 0x0006 } }));
    }

    // Header files are added through the file dialog, each once, and removed; the
    // import takes their paths in the list's order.
    TEST_F(ImportTest, HeaderFilesAreAddedAndRemovedAndGoToTheSettings)
    {
        const QString table = writeFile("font.h", WordTable);
        const QString segments = writeFile("segments.h", "#define SEG_A 0x0001\n");
        const QString more = writeFile("more.hpp", "enum { SEG_B = 2 };\n");
        std::vector<std::filesystem::path> includes;
        QStringList listed;
        bool removeEnabledAtFirst = true;
    import(table, [&] {
        auto* dialog = qobject_cast<Tdlg_import*>(importDialog());
    ASSERT_NE(dialog, nullptr);
    auto* list = inImport<QListWidget>("lbx_importIncludes");
    auto* add = inImport<QPushButton>("btn_importIncludeAdd");
    auto* remove = inImport<QPushButton>("btn_importIncludeRemove");
    removeEnabledAtFirst = remove->isEnabled();
    for (const QString& file : { segments, more, segments, table })
        dialogs.fileAnswers.push_back(file);
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(add, Qt::LeftButton);
    // A cancelled file dialog adds nothing.
    QTest::mouseClick(add, Qt::LeftButton);
    for (int i = 0; i < list->count(); ++i)
        listed << list->item(i)->text();
    // The table itself was added last and is selected: Remove takes it away.
    EXPECT_EQ(list->currentRow(), 2);
    ASSERT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    includes = dialog->Settings().includes;
    choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
    });
    EXPECT_FALSE(removeEnabledAtFirst);
    EXPECT_EQ(listed,
        (QStringList { QDir::toNativeSeparators(segments), QDir::toNativeSeparators(more),
            QDir::toNativeSeparators(table) }));
    EXPECT_EQ(
        includes, (std::vector<std::filesystem::path> { LocalPath(segments), LocalPath(more) }));
    ASSERT_GE(dialogs.fileRequests.size(), 6);
    const FileRequest& request = dialogs.fileRequests[1];
    EXPECT_EQ(request.title, "Add header file");
    EXPECT_EQ(request.filter, dialogs.fileRequests[0].filter);
    // The next Add starts from the header added last.
    EXPECT_EQ(dialogs.fileRequests[2].initialPath, segments);

    // The list lasts to the next import.
    QStringList kept;
    import(table, [&] {
        auto* list = inImport<QListWidget>("lbx_importIncludes");
    for (int i = 0; i < list->count(); ++i)
        kept << list->item(i)->text();
    choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
    });
    EXPECT_EQ(
        kept, (QStringList { QDir::toNativeSeparators(segments), QDir::toNativeSeparators(more) }));
    }

    // A table of named segments without its header: the error names the dialog's
    // Header files, the dialog stays open with everything chosen, and the header
    // added there makes the import.
    TEST_F(ImportTest, MissingNameNamesHeaderFilesAndTheDialogStaysOpen)
    {
        const QString table
            = writeFile("named.h", "const uint16_t font[] = { SEG_A, SEG_A | SEG_B };\n");
        const QString header
            = writeFile("segments.h", "#define SEG_A 0x0001\n#define SEG_B 0x0002\n");
        QStringList errorsAtOk;
        bool openAfterError = false;
        QString layoutAfter, arrayAfter, firstCodeAfter;
        dialogs.fileAnswers.push_back(table);
        whenModal(QStringLiteral("dlg_import"), [&] {
            choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
            TypeInto(inImport<QLineEdit>("led_importFirstCode"), "0x41");
            QTest::mouseClick(inImport<QPushButton>("OKBtn"), Qt::LeftButton);
            errorsAtOk = dialogs.errors;
            openAfterError = importDialog()->isVisible();
            layoutAfter = inImport<QComboBox>("cbx_importLayout")->currentText();
            arrayAfter = inImport<QComboBox>("cbx_importArray")->currentText();
            firstCodeAfter = inImport<QLineEdit>("led_importFirstCode")->text();
            dialogs.fileAnswers.push_back(header);
            QTest::mouseClick(inImport<QPushButton>("btn_importIncludeAdd"), Qt::LeftButton);
            QTest::mouseClick(inImport<QPushButton>("OKBtn"), Qt::LeftButton);
        });
        action("act_FileImport")->trigger();

        EXPECT_EQ(errorsAtOk,
            QStringList { QDir::toNativeSeparators(table)
                + ":1:27: 'SEG_A' is not defined: add the header that defines it to Header "
                  "files." });
        EXPECT_TRUE(openAfterError);
        EXPECT_EQ(layoutAfter, WordLayout);
        EXPECT_EQ(arrayAfter, "font");
        EXPECT_EQ(firstCodeAfter, "0x41");
        EXPECT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(charset.entries(), (Entries { { 0x41, 0x0001 }, { 0x42, 0x0003 } }));
        EXPECT_FALSE(importDialog()->isVisible());
    }

    // A file that is no C one can read shows the reader's located error, in the
    // command line's words, for every layout, and OK stays off.
    TEST_F(ImportTest, FileThatCannotBeReadAsCShowsWhyInTheArrayList)
    {
        const QString broken = writeFile("broken.h", "int x;\nint y; /* no end\n");
        QStringList shown;
        bool okEnabled = true;
        dialogs.fileAnswers.push_back(broken);
        whenModal(QStringLiteral("dlg_import"), [&] {
            auto* layouts = inImport<QComboBox>("cbx_importLayout");
            for (int layout = 0; layout < layouts->count(); ++layout) {
                layouts->setCurrentIndex(layout);
                shown << inImport<QComboBox>("cbx_importArray")->currentText();
                okEnabled = okEnabled && inImport<QPushButton>("OKBtn")->isEnabled();
            }
            QTest::mouseClick(inImport<QPushButton>("CancelBtn"), Qt::LeftButton);
        });
        action("act_FileImport")->trigger();

        const CliResult cli = RunCli({ "import", broken, "-o", folder.filePath("broken.chs") });
        ASSERT_EQ(cli.status, 1);
        EXPECT_NE(cli.err.find("broken.h:2:8: Unterminated comment."), std::string::npos)
            << cli.err;
        ASSERT_FALSE(shown.isEmpty());
        for (const QString& text : shown)
            EXPECT_EQ(text, "broken.h:2:8: Unterminated comment.");
        EXPECT_FALSE(okEnabled);
    }

    // The layout of the last import stays while an array fits it; else the
    // dialog starts on the first layout that one fits.
    TEST_F(ImportTest, DialogStartsOnALayoutThatAnArrayFits)
    {
        importWords(writeFile("font.h", WordTable), "0x41");
        ASSERT_EQ(charset.entries(), WordTableEntries);
        const struct {
            const char* name;
            QByteArray table;
            QString layout;
        } files[] = {
            { "words.h", "const uint16_t other[] = { 1, 2 };\n", WordLayout },
            { "coded.h", "const uint8_t coded[] = { 0x41, 0x04, 0x77 };\n", ByteCodeLayout },
            { "plain.txt", "0x0477\n0x0006\n", ByteCodeLayout },
        };
        for (const auto& f : files) {
            SCOPED_TRACE(f.name);
            QString startLayout;
        import(writeFile(f.name, f.table), [&] {
            startLayout = inImport<QComboBox>("cbx_importLayout")->currentText();
        });
        EXPECT_EQ(startLayout, f.layout);
    }
    }

    // A dropped C table or text opens the import dialog with that file.
    TEST_F(ImportTest, DroppedTableOpensTheImportDialogWithIt)
    {
        const auto accepted = [&](const QString& path) {
            QMimeData data;
            data.setUrls({ QUrl::fromLocalFile(path) });
            QDragEnterEvent enter(
                { 100, 100 }, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &enter);
            return enter.isAccepted();
        };
        for (const char* name :
            { "a.h", "a.c", "a.hpp", "a.cpp", "a.ino", "a.txt", "A.H", "a.chs" })
            EXPECT_TRUE(accepted(folder.filePath(name))) << name;
        for (const char* name : { "a.bin", "a.sea", "a" })
            EXPECT_FALSE(accepted(folder.filePath(name))) << name;

        addCharacter("0x30", 0x003F);
        const QString table = writeFile("font.ino", WordTable);
        QString array;
        whenModal(QStringLiteral("dlg_import"), [&] {
            choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
            array = inImport<QComboBox>("cbx_importArray")->currentText();
            TypeInto(inImport<QLineEdit>("led_importFirstCode"), "0x41");
            QTest::mouseClick(inImport<QPushButton>("OKBtn"), Qt::LeftButton);
        });
        // Replacing unsaved work asks once the dialog's choice is made.
        dialogs.questionAnswers.push_back(true);
        ASSERT_TRUE(dropFile(table));
        EXPECT_EQ(array, "font");
        EXPECT_EQ(dialogs.questions.size(), 1);
        ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
        EXPECT_EQ(charset.entries(), WordTableEntries);
        // The next Import starts from the dropped file.
        dialogs.fileRequests.clear();
        dialogs.questionAnswers.push_back(true);
        action("act_FileImport")->trigger();
        ASSERT_EQ(dialogs.fileRequests.size(), 1);
        EXPECT_EQ(dialogs.fileRequests.first().initialPath, table);
    }

    // After an import through a board's preset, Export offers what the import
    // used, so that the table exported as offered is the driver's own; and it
    // refuses to write over the imported file.
    TEST_F(ImportTest, ExportAfterAnImportStartsFromWhatTheImportUsed)
    {
        const QString table = writeFile("alphafont.h",
            QByteArray::fromStdString(ReadBytes(VEXIL_TEST_DATA_DIR "/boards/ht16k33-backpack.h")));
    import(table, [&] {
        choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
    TypeInto(inImport<QLineEdit>("led_importFirstCode"), "0x2E");
    choose(inImport<QComboBox>("cbx_importAssignment"), "HT16K33 14-segment backpack");
    });
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    ASSERT_EQ(charset.size(), 18u);

    const QString exported = folder.filePath("exported.c");
    QString assignmentName, arrayName;
    bool wordLayout = false;
    const auto exportTo = [&](const QString& target, bool withHeader) {
        whenModal(QStringLiteral("dlg_selectFormat"), [&, target, withHeader] {
            whenModal(QStringLiteral("dlg_cSourceFileExport"), [&, target, withHeader] {
                assignmentName = ChildNamed<QLabel>(*exportDialog, "lab_assignmentName")->text();
                arrayName = ChildNamed<QLineEdit>(*exportDialog, "labed_arrayName")->text();
                wordLayout
                    = ChildNamed<QRadioButton>(*exportDialog, "rbtn_wordArrayWOCode")->isChecked();
                auto* header = ChildNamed<QCheckBox>(*exportDialog, "chbx_header");
                header->setChecked(withHeader);
                dialogs.fileAnswers.push_back(target);
                QTest::mouseClick(
                    ChildNamed<QPushButton>(*exportDialog, "bbtn_startExport"), Qt::LeftButton);
                QTest::mouseClick(ChildNamed<QPushButton>(*exportDialog, "OKBtn"), Qt::LeftButton);
            });
            QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton*>("OKBtn"),
                Qt::LeftButton);
        });
        click("bbtn_export");
    };
    exportTo(exported, false);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(assignmentName, "ht16k33-backpack.sea");
    EXPECT_EQ(arrayName, "alphafonttable");
    EXPECT_TRUE(wordLayout);
    const std::string source = ReadBytes(exported);
    EXPECT_NE(source.find("0x0C3F"), std::string::npos) << source;
    EXPECT_EQ(source.find("0x223F"), std::string::npos) << source;
    // The preset exports the point, so '.' is the driver's point alone.
    EXPECT_NE(source.find("0x4000"), std::string::npos) << source;

    // alphafont.c with its header would replace the table.
    const std::string before = ReadBytes(table);
    exportTo(folder.filePath("alphafont.c"), true);
    EXPECT_EQ(dialogs.errors,
        QStringList { QStringLiteral("Cannot write file \"%1\": it is the imported file \"%1\".")
                          .arg(QDir::toNativeSeparators(table)) });
    EXPECT_EQ(ReadBytes(table), before);
    }

    // The array list reads the file after its Header files, as the import does:
    // an array behind a header's macro is offered once the header is added, and
    // no more once it is removed.
    TEST_F(ImportTest, ArrayListReadsTheHeaderFiles)
    {
        const QString table = writeFile("guarded.h",
            "const char* names[] = { \"A\", \"B\" };\n"
            "#ifdef FONT_WANTED\nconst uint16_t font[] = { 0x0477, 0x0006 };\n#endif\n");
        const QString header = writeFile("config.h", "#define FONT_WANTED 1\n");
        QStringList before, withHeader, removed;
    import(table, [&] {
        choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
    before = items(inImport<QComboBox>("cbx_importArray"));
    dialogs.fileAnswers.push_back(header);
    QTest::mouseClick(inImport<QPushButton>("btn_importIncludeAdd"), Qt::LeftButton);
    withHeader = items(inImport<QComboBox>("cbx_importArray"));
    QTest::mouseClick(inImport<QPushButton>("btn_importIncludeRemove"), Qt::LeftButton);
    removed = items(inImport<QComboBox>("cbx_importArray"));
    dialogs.fileAnswers.push_back(header);
    QTest::mouseClick(inImport<QPushButton>("btn_importIncludeAdd"), Qt::LeftButton);
    });
    EXPECT_EQ(before, QStringList { "no array fits this layout" });
    EXPECT_EQ(withHeader, QStringList { "font" });
    EXPECT_EQ(removed, before);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << errors().toStdString();
    EXPECT_EQ(charset.entries(), (Entries { { 0x00, 0x0477 }, { 0x01, 0x0006 } }));
    }

    // A header that cannot be read is said in a box while the dialog stays with
    // everything chosen; removed, the file is listed again without it.
    TEST_F(ImportTest, HeaderThatCannotBeReadKeepsTheDialogOpen)
    {
        const QString table = writeFile("font.h", WordTable);
        const QString gone = folder.filePath("gone.h");
        QStringList errorsAtAdd, arraysAfterRemove;
        bool openAfterError = false;
    import(table, [&] {
        choose(inImport<QComboBox>("cbx_importLayout"), WordLayout);
    dialogs.fileAnswers.push_back(gone);
    QTest::mouseClick(inImport<QPushButton>("btn_importIncludeAdd"), Qt::LeftButton);
    errorsAtAdd = dialogs.errors;
    openAfterError = importDialog()->isVisible();
    QTest::mouseClick(inImport<QPushButton>("btn_importIncludeRemove"), Qt::LeftButton);
    arraysAfterRemove = items(inImport<QComboBox>("cbx_importArray"));
    TypeInto(inImport<QLineEdit>("led_importFirstCode"), "0x41");
    });
    ASSERT_EQ(errorsAtAdd.size(), 1);
    EXPECT_TRUE(errorsAtAdd.front().contains("gone.h")) << errorsAtAdd.front().toStdString();
    EXPECT_TRUE(openAfterError);
    EXPECT_EQ(arraysAfterRemove, QStringList { "font" });
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(charset.entries(), WordTableEntries);
    }

    } // namespace
