// The two export dialogs driven as a user drives them: clicks and keys on the
// real widgets, files in a temporary folder, file dialogs answered by script.

#include "../cli/CliFiles.h"
#include "CSourceExportDlg.h"
#include "DateLine.h"
#include "LocalPath.h"
#include "ScopedEnvironment.h"
#include "ScriptedDialogs.h"
#include "SegmentPainter.h"
#include "SelectFormatDlg.h"
#include "WidgetInput.h"
#include "formats/AssignmentFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// 2010-03-15 16:41:07 UTC, the moment of the golden files.
constexpr qint64 PinnedEpoch = 1268671267;

// Joined to "/golden/" at compile time, so the build has to define VEXIL_TEST_DATA_DIR as a string
// literal.
std::string Golden(const char* name)
{
    return ReadBytes(QStringLiteral(VEXIL_TEST_DATA_DIR "/golden/") + name);
}

// The index is the segment number used by Spin() and by the loops below, so the order must stay a
// to h, j, k, m, n, p, r. The letters i, l, o and q are skipped, which makes m number 10 and r
// number 13.
const char* const SpinNames[vexil::SegmentCount] = { "sed_segABit", "sed_segBBit", "sed_segCBit",
    "sed_segDBit", "sed_segEBit", "sed_segFBit", "sed_segGBit", "sed_segHBit", "sed_segJBit",
    "sed_segKBit", "sed_segMBit", "sed_segNBit", "sed_segPBit", "sed_segRBit" };

// Gives each test a freshly built, visible export dialog over a two-entry charset, with the clock
// pinned through the environment. Helpers queue the answer to a file dialog first and then click
// the button that asks for it. The dialog works with m_dialogs during those clicks, so a test
// reads the requests and errors from there afterwards.
class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise use
        // m_dialog while it is still null.
        ASSERT_TRUE(m_dir.isValid());
        // The worked example: 'A' and code 1 with the segments g and m.
        m_charset.append({ 0x41, 0x0477 });
        // Bit n is segment n in the order of SpinNames: 0x0440 has bits 6 and 10 set, g and m. In
        // the same way 0x0477 above has bits 0, 1, 2, 4, 5, 6 and 10, which are a, b, c, e, f, g
        // and m.
        m_charset.append({ 0x01, 0x0440 });
        m_dialog = std::make_unique<Tdlg_cSourceFileExport>(m_charset, m_dialogs);
        ShowActive(*m_dialog);
    }

    template <typename T> T* Child(const char* name) { return ChildNamed<T>(*m_dialog, name); }
    QSpinBox* Spin(int segment) { return Child<QSpinBox>(SpinNames[segment]); }
    QString AssignmentLabel() { return Child<QLabel>("lab_assignmentName")->text(); }
    // Radio buttons and check boxes react to clicks on their box or caption
    // only, so those are clicked near their left end.
    void Click(const char* name)
    {
        auto* button = Child<QAbstractButton>(name);
        // Looking the button up as QAbstractButton lets one helper serve push buttons, radio
        // buttons and check boxes; the cast tells them apart, because a push button takes a click
        // anywhere and can be hit in its centre.
        const bool pushButton = qobject_cast<QPushButton*>(button) != nullptr;
        const QPoint point = pushButton ? button->rect().center() : QPoint(8, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, point);
    }

    // Values in segment order, so that a whole assignment can be compared with one vector.
    std::vector<int> SpinValues()
    {
        std::vector<int> values;
        for (int segment = 0; segment < vexil::SegmentCount; ++segment)
            values.push_back(Spin(segment)->value());
        return values;
    }

    // Clicks "Start Export" and answers the save dialog with the file.
    std::string ExportTo(const QString& fileName)
    {
        // The answer must be queued before the click, because the click runs the export to its
        // end, file dialog included. The file is read back afterwards; an export that wrote
        // nothing gives an empty string.
        const QString path = m_dir.filePath(fileName);
        m_dialogs.fileAnswers.push_back(path);
        Click("bbtn_startExport");
        return ReadBytes(path);
    }
    void SaveAssignment(const QString& fileName)
    {
        // Queued before the click for the same reason as in ExportTo. On success the label then
        // shows the bare file name, without the folder.
        m_dialogs.fileAnswers.push_back(m_dir.filePath(fileName));
        Click("bbtn_assignmentSave");
    }
    void LoadAssignment(const QString& fileName)
    {
        m_dialogs.fileAnswers.push_back(m_dir.filePath(fileName));
        Click("bbtn_assignmentLoad");
    }

    // Members are destroyed in reverse order, so the dialog, declared last, goes first, while the
    // scripted dialogs, the charset and the folder it was used with still exist. The environment
    // is set before any of them is built.
    ScopedEnvironment m_epoch { "SOURCE_DATE_EPOCH", QByteArray::number(PinnedEpoch) };
    QTemporaryDir m_dir;
    vexil::Charset m_charset;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Tdlg_cSourceFileExport> m_dialog;
};

// One dialog object is shown four times, as the program reuses it. The steps alternate in outcome:
// Accepted, then Rejected twice, then Accepted again, so a result left over from an earlier
// showing would be noticed when the outcome changes. For Escape, which follows another Rejected,
// the check that the dialog has closed carries the proof.
TEST(SelectFormatDialog, OkLeadsOnWithTheCSourceTargetAndCancelOrEscapeDoNot)
{
    Tdlg_selectFormat dialog;
    EXPECT_EQ(dialog.windowTitle(), "Select format");
    EXPECT_EQ(dialog.size(), QSize(313, 214));
    auto* choice = dialog.findChild<QRadioButton*>("rbtn_selection_1");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->text(), "C Source-File (Byte array)");

    ShowActive(dialog);
    EXPECT_TRUE(choice->isChecked());
    QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedFormat(), 0);

    ShowActive(dialog);
    QTest::mouseClick(dialog.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    ShowActive(dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Enter takes the default button, OK.
    ShowActive(dialog);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedFormat(), 0);
}

// The controls added below the dialog's first layout (the firmware strip, the
// point and the comma) leave every control of that layout at its place.
TEST_F(ExportDialogTest, TheFirstLayoutKeepsEveryPlace)
{
    const struct {
        const char* name;
        QRect place;
    } places[] = {
        { "grbx_format", { 8, 8, 241, 137 } },
        { "memo_preceding", { 8, 165, 241, 55 } },
        { "labed_arrayName", { 8, 237, 241, 21 } },
        { "memo_succeeding", { 8, 276, 241, 55 } },
        { "grbx_assignment", { 256, 8, 249, 329 } },
        { "bbtn_startExport", { 8, 344, 97, 25 } },
        { "OKBtn", { 431, 344, 75, 25 } },
    };
    for (const auto& control : places) {
        SCOPED_TRACE(control.name);
        EXPECT_EQ(Child<QWidget>(control.name)->geometry(), control.place);
    }
    // The additions lie below it, inside the dialog.
    for (const char* name : { "grbx_firmware", "grbx_marks" }) {
        SCOPED_TRACE(name);
        const QRect added = Child<QWidget>(name)->geometry();
        EXPECT_GE(added.top(), 374);
        EXPECT_TRUE(m_dialog->rect().contains(added));
    }
    EXPECT_EQ(Child<QSpinBox>("sed_segDPBit")->parentWidget()->objectName(), "grbx_marks");
}

// The dialog stays open between the exports, so the second must pick up the changed layout and
// byte order rather than what was set when it opened.
TEST_F(ExportDialogTest, TwoExportsInOneOpeningEachFollowTheSettingsOfTheirMoment)
{
    const std::string first = ExportTo("first.c");
    ASSERT_EQ(m_dialogs.fileRequests.size(), 1);
    const FileRequest request = m_dialogs.fileRequests.front();
    EXPECT_EQ(request.mode, FileRequest::Save);
    EXPECT_EQ(request.title, "Export to file");
    EXPECT_EQ(request.filter, "c source file [*.c] (*.c);;All files [*.*] (*)");
    EXPECT_EQ(request.defaultSuffix, "c");
    EXPECT_TRUE(request.confirmOverwrite);
    // No file has been accepted yet, so there is no earlier path to offer; the second export below
    // is offered first.c.
    EXPECT_TRUE(request.initialPath.isEmpty());
    EXPECT_EQ(LinesWithoutDate(first), LinesWithoutDate(Golden("example_byte_array_with_code.c")));

    Click("rbtn_structArray");
    // The box starts checked, so one click clears it and the export becomes low byte first.
    Click("chbx_highByteFirst");
    const std::string second = ExportTo("second.c");
    EXPECT_EQ(m_dialogs.fileRequests.back().initialPath, m_dir.filePath("first.c"));
    EXPECT_EQ(
        LinesWithoutDate(second), LinesWithoutDate(Golden("example_code_and_data_low_first.c")));

    // Closing is left to the user: a finished export neither hides the dialog nor reports anything
    // through the error box.
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

// In the fixed form that the command line writes, whatever the system's formats.
TEST_F(ExportDialogTest, DateLineComesFromSourceDateEpochInTheFixedForm)
{
    // The date is the fourth line of the header, index 3. The pinned 1268671267 is 14683 whole
    // days of 86400 seconds plus 60067 seconds, and 60067 is 16 h, 41 min and 7 s.
    const auto lines = CrLfLines(ExportTo("dated.c"));
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[3], "// 15 Mar 2010 16:41:07 UTC");
}

// "Header file", off at first, writes font.h beside font.c, which then
// includes it; it replaces a header of an earlier export without asking, and
// anything else there only when the user says so.
TEST_F(ExportDialogTest, HeaderFileWritesTheHeaderBesideTheCFile)
{
    auto* header = Child<QCheckBox>("chbx_header");
    EXPECT_EQ(header->text(), "Header file");
    EXPECT_FALSE(header->isChecked());
    EXPECT_EQ(ExportTo("plain.c").find("#include"), std::string::npos);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("plain.h")));

    Click("chbx_header");
    ASSERT_TRUE(header->isChecked());
    const auto lines = CrLfLines(ExportTo("font.c"));
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[5], "#include \"font.h\"");
    const std::string written = ReadBytes(m_dir.filePath("font.h"));
    EXPECT_NE(written.find("\r\n#define CHARSET_COUNT 2\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\nextern const unsigned char charset[CHARSET_COUNT * 3];\r\n"),
        std::string::npos);
    EXPECT_TRUE(m_dialogs.questions.isEmpty());

    // Again over the header of the first export: no question.
    Click("chbx_highByteFirst");
    ExportTo("font.c");
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    EXPECT_NE(ReadBytes(m_dir.filePath("font.h")), written);

    // A header of the user's own: Cancel keeps it and writes no C file either.
    const std::string own = "#define MY_FONT 1\n";
    WriteBytes(m_dir.filePath("mine.h"), own);
    m_dialogs.questionAnswers = { false };
    ExportTo("mine.c");
    EXPECT_EQ(m_dialogs.questions,
        QStringList { "\"mine.h\" exists and was not written by an export. Replace it with the "
                      "header?" });
    // The header is the user's own: the question defaults to No.
    EXPECT_EQ(m_dialogs.noDefaultQuestions, m_dialogs.questions);
    EXPECT_EQ(ReadBytes(m_dir.filePath("mine.h")), own);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("mine.c")));
    m_dialogs.questionAnswers = { true };
    EXPECT_NE(ExportTo("mine.c").find("#include \"mine.h\""), std::string::npos);
    EXPECT_TRUE(vexil::BeginsWithExportBanner(ReadBytes(m_dir.filePath("mine.h"))));

    // A C file named .h would be its own header.
    ExportTo("odd.h");
    EXPECT_EQ(m_dialogs.errors,
        QStringList { "The C file \"odd.h\" cannot have a header of its own name: choose a name "
                      "that does not end in .h." });
    EXPECT_FALSE(QFile::exists(m_dir.filePath("odd.h")));
    // Windows takes odd.H for odd.h: refused there as the same name is.
    m_dialogs.errors.clear();
    ExportTo("odd.H");
    QStringList odd = QDir(m_dir.path()).entryList({ "odd.*" });
    odd.sort();
#ifdef _WIN32
    EXPECT_EQ(m_dialogs.errors,
        QStringList { "The C file \"odd.H\" cannot have a header of its own name: choose a name "
                      "that does not end in .h." });
    EXPECT_EQ(odd, QStringList());
#else
    EXPECT_EQ(m_dialogs.errors, QStringList());
    EXPECT_EQ(odd, QStringList({ "odd.H", "odd.h" }));
#endif
    // A name the source's #include could not carry as it is.
    m_dialogs.errors.clear();
    ExportTo(QString::fromUtf8("f\u00F6nt.c"));
    EXPECT_EQ(m_dialogs.errors.join('|').toStdString(),
        "The header's file name 'f\u00F6nt.h' cannot stand in an #include line (printable ASCII "
        "without \" and \\ only)");
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QString::fromUtf8("f\u00F6nt.c"))));

    // The box keeps its state from one opening to the next.
    Click("OKBtn");
    ShowActive(*m_dialog);
    EXPECT_TRUE(Child<QCheckBox>("chbx_header")->isChecked());
    EXPECT_TRUE(m_dialog->isVisible());
}

// C allows no array without entries: the box says so before a file is asked
// for, and without the header the empty charset exports as before.
TEST_F(ExportDialogTest, HeaderFileOfAnEmptyCharsetIsRefusedBeforeAFileIsAskedFor)
{
    m_charset.clear();
    Click("chbx_header");
    Click("bbtn_startExport");
    EXPECT_EQ(m_dialogs.errors,
        QStringList { "The charset has no entries, and C allows no array without entries: a "
                      "header needs at least one." });
    EXPECT_TRUE(m_dialogs.fileRequests.isEmpty());

    Click("chbx_header");
    const auto lines = CrLfLines(ExportTo("empty.c"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "{"), lines.end());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList { "empty.c" });
}

TEST_F(ExportDialogTest, ArrayNameAndCodeTextsAreWrittenInWindows1252WithCrLf)
{
    // This layout writes the two data bytes of an entry, high byte first, and no character code:
    // 0x0477 becomes 0x04, 0x77. The last entry has a blank where the others have a comma.
    Click("rbtn_byteArrayCode");
    TypeInto(Child<QLineEdit>("labed_arrayName"), QStringLiteral("font_1"));
    // Three characters, three outcomes in Windows-1252: the a-umlaut is byte E4, the euro sign is
    // byte 80, and the Greek omega has no byte there and becomes a question mark.
    TypeInto(Child<QPlainTextEdit>("memo_preceding"),
        QString::fromUtf8("#pragma once\n// \u00e4\u20ac\u03a9\n__flash"));
    // Typed key by key so that the closing Return goes through the editor and leaves a line break
    // at the end of the text.
    auto* succeeding = Child<QPlainTextEdit>("memo_succeeding");
    succeeding->setFocus();
    QTest::keyClicks(succeeding, "__text");
    QTest::keyClick(succeeding, Qt::Key_Return);

    const auto lines = CrLfLines(ExportTo("named.c"));
    // Header, three empty lines, the two format lines, then the preceding code.
    const std::vector<std::string> expected = {
        "// Format:",
        "//   data high-byte, data low-byte",
        "#pragma once",
        "// \xE4\x80?",
        "__flash",
        "const unsigned char font_1[] =",
        "{",
        "    0x04, 0x77,",
        "    0x04, 0x40 ",
        "};",
        "__text",
        "",
        "",
        "",
        "",
    };
    // Indices 0 to 6 are the header and the empty lines after it. With fewer than seven lines,
    // begin() + 7 would point past the end, so the test stops here instead.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()), expected);
}

// A name that is no C identifier would give C that does not compile: the box
// says why, as the command line does, and no file is asked for or written.
TEST_F(ExportDialogTest, ArrayNameThatIsNoCIdentifierIsRefusedAndNothingIsWritten)
{
    // One case for each way to fail: a leading digit, no name, a C keyword, a blank inside, and
    // letters beyond ASCII. The last also shows that the message keeps those letters intact.
    const struct {
        const char* typed; // UTF-8
        const char* shown;
    } cases[] = {
        { "2x", "The array name '2x' is not a C identifier." },
        { "", "The array name '' is not a C identifier." },
        { "int", "The array name 'int' is not a C identifier." },
        { "font 14", "The array name 'font 14' is not a C identifier." },
        { "gr\u00F6\u00DFe", "The array name 'gr\u00F6\u00DFe' is not a C identifier." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Errors are cleared for each case so that the exact list can be compared. The file
        // requests are not, so the check below covers the earlier cases as well.
        m_dialogs.errors.clear();
        TypeInto(Child<QLineEdit>("labed_arrayName"), QString::fromUtf8(c.typed));
        Click("bbtn_startExport");
        EXPECT_EQ(m_dialogs.errors, QStringList { QString::fromUtf8(c.shown) });
        EXPECT_TRUE(m_dialogs.fileRequests.isEmpty()) << "asked for a file it will not write";
        EXPECT_TRUE(m_dialog->isVisible());
    }
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
    // A leading underscore is allowed, and the same dialog still exports after five refusals.
    TypeInto(Child<QLineEdit>("labed_arrayName"), QStringLiteral("_font14"));
    EXPECT_NE(ExportTo("taken.c").find("_font14[] ="), std::string::npos);
}

// The row of firmware options and the fifth layout write what the command
// line's --stdint, --attribute, --newline lf and --layout indexed write.
TEST_F(ExportDialogTest, FirmwareRowAndIndexedLayoutWriteWhatTheirSettingsSay)
{
    EXPECT_FALSE(Child<QCheckBox>("chbx_stdint")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>("labed_attribute")->text().isEmpty());
    EXPECT_FALSE(Child<QCheckBox>("chbx_lfLineEnds")->isChecked());
    Click("rbtn_indexedWordArray");
    EXPECT_EQ(m_dialog->GetExportFormat(), vexil::efIndexedWordArray);
    Click("chbx_stdint");
    Click("chbx_lfLineEnds");
    TypeInto(Child<QLineEdit>("labed_attribute"), QStringLiteral("PROGMEM"));
    Click("chbx_header");
    const std::string source = ExportTo("font.c");

    vexil::CSourceSettings settings;
    settings.format = vexil::efIndexedWordArray;
    settings.stdintTypes = true;
    settings.attribute = "PROGMEM";
    settings.lfLineEnds = true;
    settings.headerName = "font.h";
    settings.dateLine = m_dialog->CurrentSettings().dateLine;
    EXPECT_EQ(source, vexil::WriteCSource(m_charset, settings));
    EXPECT_EQ(ReadBytes(m_dir.filePath("font.h")), vexil::WriteCHeader(m_charset, settings));
    EXPECT_NE(source.find("\nconst uint16_t charset[] PROGMEM =\n"), std::string::npos) << source;
    EXPECT_TRUE(m_dialogs.errors.isEmpty());

    // With a header, C++ reads the name too; without one, C's rule alone.
    TypeInto(Child<QLineEdit>("labed_arrayName"), QStringLiteral("class"));
    Click("bbtn_startExport");
    EXPECT_EQ(m_dialogs.errors,
        QStringList { "The array name 'class' is a C++ keyword, and the header is read by C++ "
                      "too." });
    Click("chbx_header");
    EXPECT_NE(ExportTo("cpp.c").find("\nconst uint16_t class[] PROGMEM =\n"), std::string::npos);
}

// An export of the same bytes leaves the files and their times: a build that
// includes them rebuilds nothing.
TEST_F(ExportDialogTest, SameBytesLeaveTheFilesAndTheirTimes)
{
    Click("chbx_header");
    const std::string first = ExportTo("font.c");
    const auto dayAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const char* name : { "font.c", "font.h" })
        std::filesystem::last_write_time(LocalPath(m_dir.filePath(name)), dayAgo);
    // As the file system keeps it (Windows in coarser steps).
    const auto longAgo = std::filesystem::last_write_time(LocalPath(m_dir.filePath("font.c")));
    EXPECT_EQ(ExportTo("font.c"), first);
    for (const char* name : { "font.c", "font.h" })
        EXPECT_EQ(std::filesystem::last_write_time(LocalPath(m_dir.filePath(name))), longAgo)
            << name;
    Click("chbx_highByteFirst");
    EXPECT_NE(ExportTo("font.c"), first);
    for (const char* name : { "font.c", "font.h" })
        EXPECT_NE(std::filesystem::last_write_time(LocalPath(m_dir.filePath(name))), longAgo)
            << name;
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "font.c", "font.h" }));
}

// Segments that share a bit are combined with OR, not added: 'A' has seven segments lit and code 1
// has two, yet both come out as 1 << 5, 0x0020.
TEST_F(ExportDialogTest, AllSegmentsOnOneBitMapEveryEntryToThatBit)
{
    for (int segment = 0; segment < vexil::SegmentCount; ++segment)
        TypeInto(Spin(segment), "5");
    Click("rbtn_wordArrayWOCode");
    const auto lines = CrLfLines(ExportTo("one-bit.c"));
    // Guards the indexing below. The word layout has a single format line, at index 8, so the
    // declaration is at 10, the brace at 11 and the entries at 12 and 13.
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines[8], "//   16 bit values with high-byte first");
    EXPECT_EQ(lines[10], "const unsigned int charset[] =");
    EXPECT_EQ(lines[12], "    0x0020,");
    EXPECT_EQ(lines[13], "    0x0020 ");
}

// Hiding and showing the same object must keep the settings, the assignment's name and the path
// last exported to. Each setting is changed first, so that falling back to a default would show.
TEST_F(ExportDialogTest, EverySettingSurvivesCloseAndReopen)
{
    Click("rbtn_wordArrayWOCode");
    Click("chbx_highByteFirst");
    TypeInto(Child<QLineEdit>("labed_arrayName"), "glyphs");
    Child<QPlainTextEdit>("memo_preceding")->setFocus();
    QTest::keyClicks(Child<QPlainTextEdit>("memo_preceding"), "__flash");
    Child<QPlainTextEdit>("memo_succeeding")->setFocus();
    QTest::keyClicks(Child<QPlainTextEdit>("memo_succeeding"), "__text");
    TypeInto(Spin(0), "12");
    // Saved after the spin edit is changed, because a later edit would reset the label to "-" and
    // there would be no name left to keep.
    SaveAssignment("kept.sea");
    ExportTo("before.c");

    Click("OKBtn");
    ASSERT_FALSE(m_dialog->isVisible());
    ShowActive(*m_dialog);

    EXPECT_TRUE(Child<QRadioButton>("rbtn_wordArrayWOCode")->isChecked());
    EXPECT_EQ(m_dialog->GetExportFormat(), vexil::efWordArray);
    EXPECT_FALSE(Child<QCheckBox>("chbx_highByteFirst")->isChecked());
    EXPECT_EQ(Child<QLineEdit>("labed_arrayName")->text(), "glyphs");
    EXPECT_EQ(Child<QPlainTextEdit>("memo_preceding")->toPlainText(), "__flash");
    EXPECT_EQ(Child<QPlainTextEdit>("memo_succeeding")->toPlainText(), "__text");
    EXPECT_EQ(Spin(0)->value(), 12);
    EXPECT_EQ(AssignmentLabel(), "kept.sea");

    const auto lines = CrLfLines(ExportTo("after.c"));
    EXPECT_EQ(m_dialogs.fileRequests.back().initialPath, m_dir.filePath("before.c"));
    ASSERT_GT(lines.size(), 15u);
    // Low byte first swaps the two bytes of a word, so the 0x1476 worked out below for 'A' appears
    // in the file as 0x7614.
    EXPECT_EQ(lines[8], "//   16 bit values with low-byte first");
    EXPECT_EQ(lines[9], "__flash");
    EXPECT_EQ(lines[10], "const unsigned int glyphs[] =");
    // 'A' keeps b, c, e, f, g and m and moves a from bit 0 to bit 12: 0x1476.
    EXPECT_EQ(lines[12], "    0x7614,");
    // Follows the two entries at 12 and 13 and the closing brace at 14.
    EXPECT_EQ(lines[15], "__text");
}

TEST_F(ExportDialogTest, TabRunsThroughTheSpinEditsInSegmentOrderThenSaveAndLoad)
{
    Click("rbtn_structArray");
    QStringList order { QApplication::focusWidget()->objectName() };
    for (int step = 0; step < 29; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QStringList expected { "rbtn_structArray", "chbx_highByteFirst", "memo_preceding",
        "labed_arrayName", "memo_succeeding" };
    for (const char* spin : SpinNames)
        expected << spin;
    expected << "bbtn_assignmentSave"
             << "bbtn_assignmentLoad"
             << "sed_segDPBit"
             << "sed_segCommaBit"
             << "bbtn_startExport"
             << "chbx_header"
             << "OKBtn"
             << "chbx_lfLineEnds"
             << "chbx_stdint"
             << "labed_attribute"
             << "rbtn_structArray";
    EXPECT_EQ(order.join(' ').toStdString(), expected.join(' ').toStdString());
}

TEST_F(ExportDialogTest, CancelledOrFailedExportWritesNothingAndKeepsTheDialogOpen)
{
    Click("bbtn_startExport"); // the script has no answer: cancelled
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_dialogs.errors.isEmpty());

    // The folder does not exist, so the file cannot be created. Unlike a cancel, which stays
    // silent, this gives exactly one message, and it names the file.
    const std::string bytes = ExportTo("missing-folder/x.c");
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(m_dialogs.errors.size(), 1);
    EXPECT_TRUE(m_dialogs.errors.front().contains("x.c")) << m_dialogs.errors.front().toStdString();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->GetExportFormat(), vexil::efByteArrayWithCode);
}

TEST_F(ExportDialogTest, SavedAssignmentLoadsBackWithItsNameInTheLabel)
{
    EXPECT_EQ(AssignmentLabel(), "-");
    // Segment n gets bit 15 - n. No value equals its own segment number, so an assignment left at
    // bit n for segment n cannot pass for the saved one.
    const std::vector<int> chosen = { 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2 };
    for (int segment = 0; segment < vexil::SegmentCount; ++segment)
        TypeInto(Spin(segment), QString::number(chosen[static_cast<std::size_t>(segment)]));
    SaveAssignment("reverse.sea");

    ASSERT_EQ(m_dialogs.fileRequests.size(), 1);
    EXPECT_EQ(m_dialogs.fileRequests[0].mode, FileRequest::Save);
    EXPECT_EQ(m_dialogs.fileRequests[0].title, "Save segment assignment");
    EXPECT_EQ(m_dialogs.fileRequests[0].defaultSuffix, "sea");
    EXPECT_TRUE(m_dialogs.fileRequests[0].confirmOverwrite);
    EXPECT_EQ(AssignmentLabel(), "reverse.sea");
    // The format on disk: a header line, then one letter=bit line for each segment in the order of
    // SpinNames, with CR LF after every line, the last included.
    EXPECT_EQ(ReadBytes(m_dir.filePath("reverse.sea")),
        "Vexil_SegmentAssignment_V1.0\r\na=15\r\nb=14\r\nc=13\r\nd=12\r\ne=11\r\nf=10\r\ng=9\r\n"
        "h=8\r\nj=7\r\nk=6\r\nm=5\r\nn=4\r\np=3\r\nr=2\r\n");

    // One step changes d from 12 to 13. The spin edits no longer match the file, so the label must
    // drop its name.
    QTest::keyClick(Spin(3), Qt::Key_Up);
    EXPECT_EQ(AssignmentLabel(), "-");
    // Zeroes everything first, so that the values found after the load can have come only from the
    // file.
    for (int segment = 0; segment < vexil::SegmentCount; ++segment)
        TypeInto(Spin(segment), "0");

    LoadAssignment("reverse.sea");
    EXPECT_EQ(m_dialogs.fileRequests.back().mode, FileRequest::Open);
    EXPECT_EQ(m_dialogs.fileRequests.back().title, "Load segment assignment");
    EXPECT_EQ(SpinValues(), chosen);
    EXPECT_EQ(AssignmentLabel(), "reverse.sea");
    EXPECT_TRUE(m_dialogs.errors.isEmpty());

    // Each file dialog opens with the name last accepted in it.
    SaveAssignment("again.sea");
    EXPECT_EQ(m_dialogs.fileRequests.back().initialPath, m_dir.filePath("reverse.sea"));
    LoadAssignment("again.sea");
    // Still reverse.sea, although again.sea was saved in between: the load dialog and the save
    // dialog remember their paths separately.
    EXPECT_EQ(m_dialogs.fileRequests.back().initialPath, m_dir.filePath("reverse.sea"));
}

TEST_F(ExportDialogTest, ClearedSpinEditCountsAsBitZero)
{
    TypeInto(Spin(2), "");
    EXPECT_EQ(Spin(2)->cleanText(), "");
    SaveAssignment("cleared.sea");
    EXPECT_EQ(CrLfLines(ReadBytes(m_dir.filePath("cleared.sea")))[3], "c=0");
    EXPECT_EQ(Spin(2)->value(), 0);
}

// One file content for the load test and the state expected after it. The error is compared with
// all messages joined together and stays empty for a file that loads.
struct LoadCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, int>> changed; // segment, value; the rest keep 0 to 13
    bool loads;
    QString error;
};

// The file's grammar is the core's and tested there; here what a load, whole or
// failed part-way, leaves in the spin edits, the label and the error box.
TEST_F(ExportDialogTest, LoadsOfTrickyFilesLeaveSpinEditsAndLabelAsRequired)
{
    const std::string header = "Vexil_SegmentAssignment_V1.0\r\n";
    // Lines take effect one at a time and those before the bad one stay: in the third case a=9 and
    // b=8 are kept, c=seven stops the load, and d=9 is not reached. The first case shows that
    // order and blanks or tabs do not matter, the fourth that names are read as Windows-1252, and
    // the last that the header is required.
    const std::vector<LoadCase> cases = {
        { "reverse order, blanks around '='",
            header
                + " r = 0 \r\np =1\r\n n= 2\r\nm\t=\t3\r\nk = 4\r\nj = 5\r\nh = 6\r\ng = 7\r\n"
                  "f = 8\r\ne = 9\r\nd = 10\r\nc = 11\r\nb = 12\r\na = 13\r\n",
            { { 0, 13 }, { 1, 12 }, { 2, 11 }, { 3, 10 }, { 4, 9 }, { 5, 8 }, { 6, 7 }, { 7, 6 },
                { 8, 5 }, { 9, 4 }, { 10, 3 }, { 11, 2 }, { 12, 1 }, { 13, 0 } },
            true, {} },
        { "unknown name after a good line", header + "a=9\r\nz=3\r\nb=9\r\n", { { 0, 9 } }, false,
            "Unknown segment 'z'" },
        { "bad value after good lines", header + "a=9\r\nb=8\r\nc=seven\r\nd=9\r\n",
            { { 0, 9 }, { 1, 8 } }, false, "'seven' is not a valid integer value." },
        { "unknown name in Windows-1252", header + "\xE4=1\r\n", {}, false,
            QString::fromUtf8("Unknown segment '\u00e4'") },
        { "empty file", "", {}, false, "Wrong file format." },
    };

    for (const LoadCase& loadCase : cases) {
        SCOPED_TRACE(loadCase.name);
        // Puts back segment n on bit n, since the case before has left its own values in the spin
        // edits.
        for (int segment = 0; segment < vexil::SegmentCount; ++segment)
            Spin(segment)->setValue(segment);
        // A label that shows a name first, so that a failed load has to reset it.
        SaveAssignment("before.sea");
        ASSERT_EQ(AssignmentLabel(), "before.sea");
        m_dialogs.errors.clear();

        WriteBytes(m_dir.filePath("case.sea"), loadCase.bytes);
        LoadAssignment("case.sea");

        std::vector<int> expected;
        for (int segment = 0; segment < vexil::SegmentCount; ++segment)
            expected.push_back(segment);
        for (const auto& [segment, value] : loadCase.changed)
            expected[static_cast<std::size_t>(segment)] = value;
        EXPECT_EQ(SpinValues(), expected);
        // After any of these failures the label is "-", even where no value was changed: part of
        // the file may have been applied, so neither the old name nor the new one would be true.
        EXPECT_EQ(AssignmentLabel(), loadCase.loads ? "case.sea" : "-");
        if (loadCase.loads)
            EXPECT_TRUE(m_dialogs.errors.isEmpty());
        else
            EXPECT_EQ(m_dialogs.errors.join('|').toStdString(), loadCase.error.toStdString());
    }
}

// Differs from a file with bad content: nothing could be read, so the spin edits still match the
// file named in the label and the name stays.
TEST_F(ExportDialogTest, LoadOfAMissingFileReportsItAndKeepsTheLabel)
{
    TypeInto(Spin(4), "9");
    SaveAssignment("kept.sea");
    LoadAssignment("absent.sea");
    ASSERT_EQ(m_dialogs.errors.size(), 1);
    EXPECT_TRUE(m_dialogs.errors.front().contains("absent.sea"));
    EXPECT_EQ(AssignmentLabel(), "kept.sea");
    EXPECT_EQ(Spin(4)->value(), 9);
}

} // namespace

namespace {

// Every form of the integer syntax is taken as typed and read when the field is
// left; a text that can begin no number loses its keys.
TEST_F(ExportDialogTest, TypedBitPastEitherBoundBecomesTheNearerBoundWhenLeft)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = { { "20", "15" }, { "16", "15" }, { "99", "15" }, { "-3", "0" }, { "7", "7" },
        { "0x0F", "15" }, { "$F", "15" }, { "X0a", "10" }, { "0X1f", "15" }, { "$0", "0" },
        { "0x", "0" }, { "+4", "4" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QSpinBox* spin = Spin(1);
        QTest::mouseClick(spin, Qt::LeftButton);
        TypeInto(spin, QString::fromLatin1(c.typed));
        EXPECT_EQ(spin->cleanText(), QString::fromLatin1(c.typed)) << "no keystroke is lost";
        QTest::keyClick(spin, Qt::Key_Tab);
        EXPECT_EQ(spin->cleanText(), QString::fromLatin1(c.shown));
        SaveAssignment("bits.sea");
        EXPECT_EQ(CrLfLines(ReadBytes(m_dir.filePath("bits.sea")))[2], "b=" + std::string(c.shown));
    }
    QSpinBox* spin = Spin(1);
    TypeInto(spin, "1q.z");
    EXPECT_EQ(spin->cleanText(), "1");
}

// Space selects the radio button that has the focus. If reopening put the focus on another layout,
// a stray Space would switch the format unnoticed. Two layouts other than the initial one are
// tried, so a focus fixed on the initial one fails.
TEST_F(ExportDialogTest, FocusStartsOnTheCheckedLayoutSoSpaceKeepsIt)
{
    for (const char* layout : { "rbtn_byteArrayWOCode", "rbtn_wordArrayWOCode" }) {
        SCOPED_TRACE(layout);
        Click(layout);
        m_dialog->hide();
        ShowActive(*m_dialog);
        // Read before the key press, to have the value that Space must not change.
        const int format = m_dialog->GetExportFormat();
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(layout));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(m_dialog->GetExportFormat(), format);
    }
}

} // namespace

namespace {

// How the dialog looks at the scale it runs at; ctest also runs these at 1.5 and
// 2, where a line of one device-independent pixel falls between device pixels.
using ExportDialogLooks = ExportDialogTest;

// Whether a device row between two device-independent rows holds a line darker
// than the boxes and the dialog's background, at device column x.
bool DarkRowBetween(const QImage& shown, qreal ratio, int x, qreal from, qreal to)
{
    for (int y = static_cast<int>(std::floor(from * ratio)); y < std::ceil(to * ratio); ++y) {
        if (y >= 0 && y < shown.height() && qGray(shown.pixel(x, y)) < 230)
            return true;
    }
    return false;
}

TEST_F(ExportDialogLooks, CodeBoxesKeepAllFourFrameLines)
{
    const QImage shown = m_dialog->grab().toImage();
    const qreal ratio = m_dialog->devicePixelRatioF();
    for (const char* name : { "memo_preceding", "memo_succeeding" }) {
        SCOPED_TRACE(name);
        const QRect box = Child<QWidget>(name)->geometry();
        const int middle = static_cast<int>(box.center().x() * ratio);
        EXPECT_TRUE(DarkRowBetween(shown, ratio, middle, box.top(), box.top() + 1)) << "top";
        EXPECT_TRUE(DarkRowBetween(shown, ratio, middle, box.bottom(), box.bottom() + 1))
            << "bottom";
    }
}

TEST_F(ExportDialogLooks, AssignmentPictureIsForTheScreenAndLeavesTheFrameLine)
{
    const qreal ratio = m_dialog->devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    auto* picture = Child<QLabel>("Image1");
    QApplication::processEvents();
    EXPECT_EQ(picture->pixmap().devicePixelRatio(), ratio);
    EXPECT_EQ(picture->pixmap().size(), ReferencePixelSize(ratio));

    const QImage shown = m_dialog->grab().toImage();
    auto* group = Child<QWidget>("grbx_assignment");
    const QPoint at = picture->geometry().translated(group->pos()).topLeft();
    const int column = static_cast<int>((at.x() + picture->width() / 2) * ratio);
    EXPECT_TRUE(DarkRowBetween(
        shown, ratio, column, group->y() + group->fontMetrics().height() + 1, at.y()))
        << "the group's top frame line is covered";
}

} // namespace
