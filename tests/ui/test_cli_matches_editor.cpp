// vexilpad-cli agrees with the editor: export gives the bytes that the export
// dialog writes with the same settings, and list the texts of the charset grid.
// The windows are driven as a user drives them, the command line is run as a
// build runs it.

#include "../cli/CliFiles.h"
#include "../cli/RunCli.h"

#include "CSourceExportDlg.h"
#include "ScopedEnvironment.h"
#include "ScriptedDialogs.h"
#include "WidgetInput.h"
#include "formats/CharsetFile.h"
#include "test_main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

// The macro must expand to a string literal, as it is joined with the file name at compile time.
const QString AsciiExample = QStringLiteral(VEXIL_EXAMPLES_DIR "/ascii.chs");

// Comment characters and their absence, bits 14 and 15, segments that share a
// bit under the assignment below, a repeated code.
const std::string SpecialEntries
    = CharsetFileBytes({ { 0x41, 0x0477 }, { 0x27, 0x0100 }, { 0x5C, 0x2080 }, { 0x0A, 0x3FFF },
        { 0xA7, 0xC009 }, { 0x20, 0x0C00 }, { 0xB0, 0x0000 }, { 0xB4, 0x8000 }, { 0x41, 0x0001 } });

// 2024-02-01 09:05:00 UTC, for the dialog and the command line alike.
const QByteArray Epoch = "1706778300";

// Radio buttons and check boxes take clicks on their box, near the left end.
void ClickBox(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

// Holds the settings that both sides get: typed into the dialog for the editor, passed as
// arguments to the command line.
class CliMatchesEditorTest : public CliTest {
protected:
    // Exports the charset file with every layout and byte order through the
    // dialog and through vexilpad-cli, and compares each pair of files.
    void ExpectSameExports(const QString& chs)
    {
        // Only the dialog uses this charset. The command line gets the path and reads the file
        // itself, so the comparison covers reading as well.
        vexil::Charset charset;
        ASSERT_NO_THROW(vexil::ReadCharsetFile(chs.toStdString(), charset));
        ScriptedDialogs dialogs;
        Tdlg_cSourceFileExport dialog(charset, dialogs);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

        // The answer is queued before the click, because the file name is asked for while the
        // click is being handled.
        dialogs.fileAnswers.push_back(m_sea);
        QTest::mouseClick(dialog.findChild<QPushButton*>("bbtn_assignmentLoad"), Qt::LeftButton);
        // Shows that the assignment was really loaded; without it the two sides would export with
        // different segments.
        ASSERT_EQ(dialog.findChild<QLabel*>("lab_assignmentName")->text(), "special.sea");
        TypeInto(dialog.findChild<QLineEdit*>("labed_arrayName"), m_name);
        TypeInto(dialog.findChild<QPlainTextEdit*>("memo_preceding"), m_preceding);
        TypeInto(dialog.findChild<QPlainTextEdit*>("memo_succeeding"), m_succeeding);

        // Pairs each radio button of the dialog with the value of --layout that must give the same
        // bytes.
        const struct {
            const char* button;
            const char* layout;
        } layouts[] = {
            { "rbtn_byteArrayCode", "byte" },
            { "rbtn_byteArrayWOCode", "byte-code" },
            { "rbtn_wordArrayWOCode", "word" },
            { "rbtn_structArray", "code-data" },
        };
        auto* highByteFirst = dialog.findChild<QCheckBox*>("chbx_highByteFirst");
        auto* headerFile = dialog.findChild<QCheckBox*>("chbx_header");
        // The loop clicks this box on and off again, which works only if it starts unchecked.
        ASSERT_FALSE(headerFile->isChecked());
        // The two header exports use the same file name, since it appears in the #include line and
        // the bytes must match. Separate folders keep them from overwriting each other.
        ASSERT_TRUE(QDir().mkpath(Path("editor")) && QDir().mkpath(Path("cli")));
        for (const auto& layout : layouts) {
            for (const bool highFirst : { true, false }) {
                // The flag is written as a number, so the names are "byte-1", "byte-0" and so on,
                // different for each pass.
                const QString name = QStringLiteral("%1-%2").arg(layout.layout).arg(highFirst);
                SCOPED_TRACE(name.toStdString());
                ClickBox(dialog.findChild<QRadioButton*>(layout.button));
                // A click toggles the box, so it is clicked only when its state differs from the
                // wanted one.
                if (highByteFirst->isChecked() != highFirst)
                    ClickBox(highByteFirst);

                const QString editorFile = Path(name + "-editor.c");
                dialogs.fileAnswers.push_back(editorFile);
                QTest::mouseClick(
                    dialog.findChild<QPushButton*>("bbtn_startExport"), Qt::LeftButton);
                ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

                const QString cliFile = Path(name + "-cli.c");
                QStringList arguments { "export", chs, "--layout", layout.layout, "--name", m_name,
                    "--preceding", m_preceding, "--succeeding", m_succeeding, "--assignment",
                    m_sea };
                // High byte first is what the command line does without an option, so only the
                // other order needs one.
                if (!highFirst)
                    arguments << "--low-byte-first";
                // The command line gets the moment as an argument of this call, while the dialog
                // takes it from the process environment set by m_epoch.
                const CliResult result = RunCli(arguments + QStringList { "-o", cliFile },
                    { { "SOURCE_DATE_EPOCH", QString::fromLatin1(Epoch) } });
                ASSERT_EQ(result.status, 0) << result.err;

                const std::string editorBytes = ReadBytes(editorFile);
                // Two empty results would compare equal and prove nothing.
                ASSERT_FALSE(editorBytes.empty());
                // Both write the pinned moment in the same fixed form, date line included.
                EXPECT_EQ(ReadBytes(cliFile), editorBytes);

                // With "Header file", NAME.h beside the C file, as --header writes it.
                ClickBox(headerFile);
                // Only the C file's name is queued; the dialog has to derive the header's name
                // from it, here NAME.h in the same folder.
                const QString editorSource = Path("editor/" + name + ".c");
                dialogs.fileAnswers.push_back(editorSource);
                QTest::mouseClick(
                    dialog.findChild<QPushButton*>("bbtn_startExport"), Qt::LeftButton);
                // Switched off again at once, because the next pass begins with an export without
                // a header.
                ClickBox(headerFile);
                ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
                const QString cliSource = Path("cli/" + name + ".c");
                const CliResult withHeader = RunCli(arguments
                        + QStringList { "-o", cliSource, "--header", Path("cli/" + name + ".h") },
                    { { "SOURCE_DATE_EPOCH", QString::fromLatin1(Epoch) } });
                ASSERT_EQ(withHeader.status, 0) << withHeader.err;
                const std::string editorHeader = ReadBytes(Path("editor/" + name + ".h"));
                // Checks for real content first, so that the comparison below cannot pass on two
                // empty headers.
                EXPECT_NE(editorHeader.find("#define SEG14_FONT_COUNT "), std::string::npos);
                EXPECT_EQ(ReadBytes(Path("cli/" + name + ".h")), editorHeader);
                // The source must name the header without its folder, for example #include
                // "byte-1.h", or the files from the two folders would differ.
                EXPECT_NE(ReadBytes(editorSource).find("#include \"" + name.toStdString() + ".h\""),
                    std::string::npos);
                EXPECT_EQ(ReadBytes(cliSource), ReadBytes(editorSource));
            }
        }
    }

    void SetUp() override
    {
        CliTest::SetUp();
        m_sea = File("special.sea", vexil::test::SharedBitAssignmentText);
    }

    // Lives as long as the fixture, so the dialog sees the same pinned moment in every export of a
    // test.
    ScopedEnvironment m_epoch { "SOURCE_DATE_EPOCH", Epoch };
    QString m_sea;
    const QString m_name = QStringLiteral("seg14_font");
    // The degree sign lies outside ASCII, so both sides must also agree on how it is encoded. This
    // text ends in a line break and the succeeding one does not, which covers both endings.
    const QString m_preceding = QString::fromUtf8("#include <stdint.h>\n// 5 \u00B0C\n");
    const QString m_succeeding = QStringLiteral("/* end */");
};

TEST_F(CliMatchesEditorTest, SpecialEntriesGiveTheEditorsBytesInEveryLayoutAndByteOrder)
{
    ExpectSameExports(File("special.chs", SpecialEntries));
}

TEST_F(CliMatchesEditorTest, AsciiExampleGivesTheEditorsBytesInEveryLayoutAndByteOrder)
{
    ExpectSameExports(AsciiExample);
}

class CliMatchesMainWindowTest : public MainWindowTest { };

TEST_F(CliMatchesMainWindowTest, ListPrintsEveryRowAsTheGridShowsIt)
{
    const QString special = writeFile("special.chs", QByteArray::fromStdString(SpecialEntries));
    // Both files are opened in the same window, so the second also shows that no rows of the first
    // remain.
    for (const QString& chs : { special, AsciiExample }) {
        SCOPED_TRACE(chs.toStdString());
        open(chs);
        ASSERT_TRUE(dialogs.errors.isEmpty());
        // Builds the expected output as a whole, three cells separated by tabs per row, so a
        // missing, extra or misplaced row fails as well as a wrong text.
        std::string grid;
        for (int row = 0; row < model()->rowCount(); ++row)
            grid += QStringLiteral("%1\t%2\t%3\n")
                        .arg(cellText(row, 0), cellText(row, 1), cellText(row, 2))
                        .toStdString();
        const CliResult listed = RunCli({ "list", chs });
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.out, grid);
    }
}

TEST_F(CliMatchesMainWindowTest, AsciiExampleOpensInTheEditorAndExportsWithoutAnError)
{
    open(AsciiExample);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // The 95 printable ASCII characters run from 0x20 to 0x7E. Row 33, counted from 0, is
    // therefore 0x20 + 33 = 0x41.
    EXPECT_EQ(text("lab_characterCount"), "95");
    EXPECT_EQ(text("lab_saved"), "");
    EXPECT_EQ(cellText(33, 1), "0x41 (A)");

    // "Start Export" with the dialog's initial settings, on the charset the
    // window has opened.
    ScopedEnvironment epoch { "SOURCE_DATE_EPOCH", Epoch };
    // No setting is touched here and the command line below gets no options for them, so this
    // compares the defaults of both. The dialog works on the window's charset, not on a second
    // reading of the file.
    Tdlg_cSourceFileExport exportDialog(charset, dialogs, window.get());
    exportDialog.show();
    const QString exported = folder.filePath("ascii.c");
    dialogs.fileAnswers.push_back(exported);
    QTest::mouseClick(exportDialog.findChild<QPushButton*>("bbtn_startExport"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    // With "-" as the output file the source arrives on standard output, where it must still match
    // the exported file byte for byte.
    const CliResult cli = RunCli({ "export", AsciiExample, "-o", "-" },
        { { "SOURCE_DATE_EPOCH", QString::fromLatin1(Epoch) } });
    EXPECT_EQ(cli.status, 0);
    EXPECT_EQ(cli.out, ReadBytes(exported));
    // One line per entry plus 17 around them, 112 in all, so a change to the fixed part of the
    // export shows here too.
    EXPECT_EQ(CrLfLines(cli.out).size(), 17u + 95u);
}

} // namespace
