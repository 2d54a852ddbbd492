/*
 * Builds the dialog that writes a charset as a C table, alone or with a header beside it, and runs
 * the export from its controls. Two tables of rows describe the controls; the constructor builds
 * them in stages, and later code finds them by object name. The checked layout button stands for a
 * format by its place in an array, and that order is shared by the defaults, the export and the
 * values taken over from an import. A click on the export button checks the name and attribute
 * first, then asks for a file, gathers the settings and writes. The assignment of bits is kept by
 * a separate part, which also names the file that must not be overwritten.
 */
#include "CSourceExportDlg.h"

#include "AssignmentPart.h"
#include "ControlTable.h"
#include "DateLine.h"
#include "EditorFileOps.h"
#include "Errors.h"
#include "ExportText.h"
#include "ExportWindow.h"
#include "Icons.h"
#include "LocalPath.h"
#include "UserDialogs.h"
#include "Utilities.h"
#include "file/FileAccess.h"
#include "formats/UnexportedMarks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <filesystem>

namespace {

const QString ExportFilter = QStringLiteral("c source file [*.c] (*.c);;All files [*.*] (*)");

// The captions of the layout buttons are those of the layouts; the first two
// object names say the opposite.
using C = ControlPlace;
// Each row gives the kind, the object name, the parent's object name, the place and size inside
// that parent, the caption and the hint. A group's row stands before the rows of the controls in
// it. The object names are the keys by which the code below fetches the controls, so a name
// changed here must change there too. The layout buttons have empty captions because
// createFormatControls fills them in.
const ControlPlace ExportControls[] = {
    { C::GroupBox, "grbx_format", "dlg_cSourceFileExport", { 8, 8, 241, 137 }, "Format", "" },
    { C::RadioButton, "rbtn_byteArrayCode", "grbx_format", { 8, 24, 217, 17 }, "", "" },
    { C::RadioButton, "rbtn_byteArrayWOCode", "grbx_format", { 8, 40, 217, 17 }, "", "" },
    { C::RadioButton, "rbtn_wordArrayWOCode", "grbx_format", { 8, 56, 217, 17 }, "", "" },
    { C::RadioButton, "rbtn_structArray", "grbx_format", { 8, 72, 217, 17 }, "", "" },
    { C::TextLabel, "Label19", "grbx_format", { 24, 88, 0, 0 }, "", "" },
    { C::CheckBox, "chbx_highByteFirst", "grbx_format", { 8, 112, 225, 17 }, "High byte first",
        "High byte is written first. If not checked low byte is written first." },
    { C::TextLabel, "Label21", "dlg_cSourceFileExport", { 8, 151, 0, 0 }, "preceding code", "" },
    { C::CodeMemo, "memo_preceding", "dlg_cSourceFileExport", { 8, 165, 241, 55 }, "",
        "Code that is placed in front of the table definition (e.g. __flash to place into "
        "flash segment)" },
    { C::Field, "labed_arrayName", "dlg_cSourceFileExport", { 8, 237, 241, 21 }, "Array name",
        "Name of the table. Only used allowed characters." },
    { C::TextLabel, "Label20", "dlg_cSourceFileExport", { 8, 262, 0, 0 }, "succeeding code", "" },
    { C::CodeMemo, "memo_succeeding", "dlg_cSourceFileExport", { 8, 276, 241, 55 }, "",
        "Code that is placed after the table definition (e.g. __text to change back into text "
        "segment)" },
    { C::GroupBox, "grbx_assignment", "dlg_cSourceFileExport", { 256, 8, 249, 329 }, "Assignment",
        "Assignment of segments to bit in output data." },
    // The fifth layout and the firmware options, in a strip below the dialog's
    // first layout, which keeps every place; off and empty by default, so that
    // the export writes what it always wrote.
    { C::GroupBox, "grbx_firmware", "dlg_cSourceFileExport", { 8, 376, 497, 62 }, "Firmware", "" },
    // The assignment's bits of the decimal point and the comma, below the firmware
    // strip under the group of the segments, so that every place above stays.
    { C::GroupBox, "grbx_marks", "dlg_cSourceFileExport", { 256, 444, 249, 48 }, "Point and comma",
        "Output bits of the decimal point and the comma; - for none." },
    { C::RadioButton, "rbtn_indexedWordArray", "grbx_firmware", { 8, 16, 217, 17 }, "",
        "One word for each code from the lowest to the highest of the charset, 0 for a code "
        "without an entry." },
    { C::CheckBox, "chbx_lfLineEnds", "grbx_firmware", { 248, 16, 109, 17 }, "LF line ends",
        "End the lines with LF alone instead of CR LF." },
    { C::CheckBox, "chbx_stdint", "grbx_firmware", { 8, 36, 81, 17 }, "stdint.h",
        "Write the table as uint8_t and uint16_t and include <stdint.h>." },
    { C::TextLabel, "Label_attribute", "grbx_firmware", { 100, 38, 0, 0 }, "Attribute", "" },
    { C::Field, "labed_attribute", "grbx_firmware", { 152, 34, 233, 21 }, "",
        "Text after the array's brackets in the C file and the header, e.g. PROGMEM or "
        "__attribute__((section(\".fonts\")))." },
};
// After the assignment's controls, which come in between in the keyboard order.
const ControlPlace ExportButtons[] = {
    { C::Button, "bbtn_startExport", "dlg_cSourceFileExport", { 8, 344, 97, 25 }, "Start Export",
        "Start exporting charset to file." },
    // Off by default: the export then writes what it always wrote.
    { C::CheckBox, "chbx_header", "dlg_cSourceFileExport", { 113, 348, 161, 17 }, "Header file",
        "Also write a header of the same name ending in .h beside the C file: it declares the "
        "table and its number of entries, and the C file includes it." },
    { C::Button, "OKBtn", "dlg_cSourceFileExport", { 431, 344, 75, 25 }, "Close",
        "Close this dialog." },
};

} // namespace

// Works in a fixed order: the controls of the first table must exist before createFormatControls
// and the assignment part can look them up, and the tab chain at the end needs all of them. The
// charset and the dialogs are those the later export click uses.
Tdlg_cSourceFileExport::Tdlg_cSourceFileExport(
    const vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_charset(charset)
    , m_dialogs(dialogs)
{
    setObjectName("dlg_cSourceFileExport");
    setWindowTitle("C Source-File export");
    // Leaves a margin of 8 at the right and the bottom: the assignment group ends at 256 + 249 =
    // 505, and the marks group at 444 + 48 = 492. A control added below or to the right needs a
    // larger size here.
    setFixedSize(513, 500);
    UseDialogLook(*this);

    BuildControls(this, ExportControls);
    createFormatControls();
    m_assignment = new AssignmentPart(Control<QGroupBox>(this, "grbx_assignment"),
        Control<QGroupBox>(this, "grbx_marks"), dialogs);
    BuildControls(this, ExportButtons);

    bbtn_startExport = Control<QPushButton>(this, "bbtn_startExport");
    bbtn_startExport->setIcon(PrerenderedIcon(QStringLiteral("glyphs/start-export")));
    bbtn_startExport->setIconSize(QSize(16, 16));
    chbx_header = Control<QCheckBox>(this, "chbx_header");
    chbx_stdint = Control<QCheckBox>(this, "chbx_stdint");
    labed_attribute = Control<QLineEdit>(this, "labed_attribute");
    Control<QLabel>(this, "Label_attribute")->setBuddy(labed_attribute);
    chbx_lfLineEnds = Control<QCheckBox>(this, "chbx_lfLineEnds");
    OKBtn = Control<QPushButton>(this, "OKBtn");
    // Return in one of the line fields therefore closes the dialog and does not start an export.
    OKBtn->setDefault(true);

    connect(bbtn_startExport, &QPushButton::clicked, this,
        &Tdlg_cSourceFileExport::bbtn_startExportClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Tab reaches the format group at its checked button, whichever it is.
    QWidget* previous = rbtn_structArray;
    // Each step places one control behind the one before it, so previous must always be the
    // control placed last; skipping its update would break the chain.
    for (QWidget* next : std::initializer_list<QWidget*> {
             chbx_highByteFirst, memo_preceding, labed_arrayName, memo_succeeding }) {
        setTabOrder(previous, next);
        previous = next;
    }
    // The assignment part links its own fields in and hands back its last one, from which the
    // chain goes on.
    previous = m_assignment->ChainTabOrder(previous);
    // Close comes before the firmware options here, although those lie below it, so the order of
    // the older controls stays unbroken.
    for (QWidget* next : std::initializer_list<QWidget*> { bbtn_startExport, chbx_header, OKBtn,
             chbx_lfLineEnds, chbx_stdint, labed_attribute }) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// Fetches the layout controls that the first table built, gives them their captions and sets the
// start values. The constructor calls it once, before anything reads the format.
void Tdlg_cSourceFileExport::createFormatControls()
{
    // Radio buttons exclude each other by themselves only within one parent. The fifth layout sits
    // in the firmware group, so without this common button group it could be checked together with
    // one of the other four.
    m_formatButtons = new QButtonGroup(this);
    m_formatButtons->setExclusive(true);
    const auto formatButton = [this](const char* name, vexil::TExportFormat format) {
        // The caption is a string view, which need not end in a zero character, so its length is
        // passed along below.
        const std::string_view caption = vexil::ExportLayoutOf(format).caption;
        auto* button = Control<QRadioButton>(this, name);
        button->setText(QLatin1String(caption.data(), static_cast<qsizetype>(caption.size())));
        m_formatButtons->addButton(button);
        return button;
    };
    rbtn_byteArrayCode = formatButton("rbtn_byteArrayCode", vexil::efByteArray);
    rbtn_byteArrayWOCode = formatButton("rbtn_byteArrayWOCode", vexil::efByteArrayWithCode);
    rbtn_wordArrayWOCode = formatButton("rbtn_wordArrayWOCode", vexil::efWordArray);
    rbtn_structArray = formatButton("rbtn_structArray", vexil::efCodeAndDataArrays);
    rbtn_indexedWordArray = formatButton("rbtn_indexedWordArray", vexil::efIndexedWordArray);
    // The controls start from the export's own defaults.
    const vexil::CSourceSettings defaults;
    // The place in this array is the format's number, so the order must follow the values of
    // TExportFormat. GetExportFormat and StartFromImport list the buttons in the same order; a new
    // layout has to be added to all three.
    const std::array<QRadioButton*, 5> byFormat = { rbtn_byteArrayCode, rbtn_byteArrayWOCode,
        rbtn_wordArrayWOCode, rbtn_structArray, rbtn_indexedWordArray };
    byFormat[defaults.format]->setChecked(true);

    // The note is put together from the layout's own suffixes, so it cannot differ from them. It
    // needs a layout with at least two tables.
    const auto& tables = vexil::Layouts[vexil::efCodeAndDataArrays].tables;
    const std::string note = "(appends " + std::string(tables[0].suffix) + " and "
        + std::string(tables[1].suffix) + " to array names)";
    auto* Label19 = Control<QLabel>(this, "Label19");
    Label19->setText(QString::fromStdString(note));
    Label19->adjustSize();

    // The longest captions reach the group's inner edge, where the check box ends.
    constexpr int InnerRight = 233;
    // The check box ends at 8 + 225 = 233. This button starts at 8 and so grows from 217 to 225,
    // while the note below it starts at 24 and gets 233 - 24 = 209.
    rbtn_structArray->resize(InnerRight - rbtn_structArray->x(), rbtn_structArray->height());
    FitTextToWidth(*rbtn_structArray, rbtn_structArray->width());
    FitTextToWidth(*Label19, InnerRight - Label19->x());
    Label19->adjustSize();

    chbx_highByteFirst = Control<QCheckBox>(this, "chbx_highByteFirst");
    chbx_highByteFirst->setChecked(defaults.highByteFirst);
    memo_preceding = Control<QPlainTextEdit>(this, "memo_preceding");
    memo_succeeding = Control<QPlainTextEdit>(this, "memo_succeeding");
    Control<QLabel>(this, "Label21")->setBuddy(memo_preceding);
    Control<QLabel>(this, "Label20")->setBuddy(memo_succeeding);
    labed_arrayName = Control<QLineEdit>(this, "labed_arrayName");
    labed_arrayName->setText(QString::fromStdString(defaults.arrayName));

    // Code keeps its own lines, and Tab moves on as in the other fields.
    for (QPlainTextEdit* memo : { memo_preceding, memo_succeeding }) {
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setTabChangesFocus(true);
    }
}

// Passes the same steps to the assignment part, so that both write through them. Only the pointer
// is kept: the object must live as long as exports or saves can happen. With nullptr the export
// makes its own system steps for each click.
void Tdlg_cSourceFileExport::setFileOps(vexil::FileOps* ops)
{
    m_fileOps = ops;
    m_assignment->setFileOps(ops);
}

// Returns the checked button's place in the list, which is the value of its TExportFormat: the
// fourth button, rbtn_structArray, gives 3. The result is -1 when none is checked, so a caller
// must test it before casting.
int Tdlg_cSourceFileExport::GetExportFormat() const
{
    const std::array<const QRadioButton*, 5> buttons = { rbtn_byteArrayCode, rbtn_byteArrayWOCode,
        rbtn_wordArrayWOCode, rbtn_structArray, rbtn_indexedWordArray };
    for (std::size_t format = 0; format < buttons.size(); ++format) {
        if (buttons[format]->isChecked())
            return static_cast<int>(format);
    }
    return -1;
}

// Collects what the controls show at this moment. It is not const because ReadAssignment stores
// the fields' values in the assignment part. Text typed by the user goes from UTF-8 to code page
// 1252. The header's name is not set here; the export click adds it once the header's path is
// known.
vexil::CSourceSettings Tdlg_cSourceFileExport::CurrentSettings()
{
    vexil::CSourceSettings settings;
    // The group keeps one button checked; the fallback is the initial layout.
    const int format = GetExportFormat();
    // Casting -1 would give a format that does not exist, so the default stays in that case.
    if (format >= 0)
        settings.format = static_cast<vexil::TExportFormat>(format);
    settings.highByteFirst = chbx_highByteFirst->isChecked();
    settings.arrayName = ArrayName();
    settings.precedingCode = vexil::Cp1252FromUtf8(memo_preceding->toPlainText().toStdString());
    settings.succeedingCode = vexil::Cp1252FromUtf8(memo_succeeding->toPlainText().toStdString());
    settings.assignment = m_assignment->ReadAssignment();
    settings.dateLine = CurrentExportDateLine();
    settings.stdintTypes = chbx_stdint->isChecked();
    settings.attribute = vexil::Cp1252FromUtf8(labed_attribute->text().toStdString());
    settings.lfLineEnds = chbx_lfLineEnds->isChecked();
    return settings;
}

// Runs at each showing, so a dialog opened again is centred anew and starts on the layout checked
// by then. Focus set before the window is active is kept by Qt and given once it becomes active.
void Tdlg_cSourceFileExport::showEvent(QShowEvent* event)
{
    CenterOnScreen(*this);
    // Focus starts on the checked layout, so that a Space keeps it.
    if (QAbstractButton* checked = m_formatButtons->checkedButton())
        checked->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void Tdlg_cSourceFileExport::showError(const std::exception& error)
{
    ShowErrorMessage(m_dialogs, this, ErrorMessageText(error.what()));
}

// Both the check before the export and the settings take the name from here, so the name that is
// checked is the name that is written.
std::string Tdlg_cSourceFileExport::ArrayName() const
{
    return vexil::Cp1252FromUtf8(labed_arrayName->text().toStdString());
}

// Every early return leaves the dialog open with its values, so the user can correct them and
// click again. Nothing is written before the name, the attribute, the charset and the chosen paths
// have passed.
void Tdlg_cSourceFileExport::bbtn_startExportClick()
{
    // A name that is no C identifier would give a table that does not compile;
    // said before the file is asked for, since nothing will be written.
    const bool withHeader = chbx_header->isChecked();
    const std::string attribute = labed_attribute->text().toStdString();
    // Both checks are made before the loop starts, but only the first problem is shown; with a bad
    // name and a bad attribute the user hears of the name first.
    for (const auto& problem :
        { vexil::ArrayNameProblem(ArrayName(), withHeader), vexil::AttributeProblem(attribute) }) {
        if (problem) {
            ShowErrorMessage(m_dialogs, this, ErrorMessageText(vexil::SentenceStart(*problem)));
            return;
        }
    }
    // An empty charset is turned away here only when a header is wanted; without one the export
    // goes on.
    if (withHeader && m_charset.entries().empty()) {
        ShowErrorMessage(m_dialogs, this,
            ErrorMessageText(vexil::SentenceStart(std::string(vexil::EmptyCharsetHeaderMessage))));
        return;
    }
    const QString fileName = AskRememberedFile(
        m_dialogs, this, FileRequest::Save, "Export to file", ExportFilter, "c", m_exportFileName);
    // An empty name means that no file was chosen, so the click ends without a message.
    if (fileName.isEmpty())
        return;

    try {
        vexil::CSourceSettings settings = CurrentSettings();
        EditorFileOps systemOps;
        // The reference may point at the local systemOps, which is why that object is declared
        // outside the branches and lives until the writing is done.
        vexil::FileOps& ops = m_fileOps ? *m_fileOps : systemOps;
        const std::filesystem::path source = LocalPath(fileName);
        // A refusal comes as an exception and ends in the handlers below, before any file is
        // touched.
        RefuseInputs(source);
        if (!withHeader) {
            vexil::WriteCSourceFile(source, m_charset, settings, ops);
        } else {
            // The header is settled before either file is written. An empty result means the user
            // has already had a message or answered No, so nothing more is said.
            const auto header = HeaderBeside(source);
            if (!header)
                return;
            // Must be set before the write, since the C file includes the header by this name.
            // Without a header the field keeps its default.
            settings.headerName = vexil::HeaderIncludeName(*header);
            vexil::WriteCSourceFiles(source, *header, m_charset, settings, ops);
        }
        // Once the file is written: the firmware would miss what the table left out.
        if (const auto dropped = vexil::UnexportedMarksMessage(m_charset, settings.assignment);
            !dropped.empty())
            m_dialogs.showNotice(this, ErrorMessageText(vexil::UserMessage(dropped)));
    } catch (const vexil::ConversionError& error) {
        // These messages get the start of a sentence; other exceptions go to showError with their
        // text as it is.
        ShowErrorMessage(m_dialogs, this, ErrorMessageText(vexil::SentenceStart(error.what())));
    } catch (const std::exception& error) {
        showError(error);
    }
}

// Sets the controls to what an import read with, so that an export can follow in the same layout.
// Only values the import knows are changed; the code before and after the table, the attribute and
// the other options stay.
void Tdlg_cSourceFileExport::StartFromImport(
    const vexil::CTableSettings& settings, const QString& assignmentFile)
{
    const std::array<QRadioButton*, 5> buttons = { rbtn_byteArrayCode, rbtn_byteArrayWOCode,
        rbtn_wordArrayWOCode, rbtn_structArray, rbtn_indexedWordArray };
    // The cast to an unsigned type lets one comparison catch both ends: 5 fails it, and so would
    // -1, which becomes a huge number. The button checked before then stays checked.
    if (static_cast<std::size_t>(settings.format) < buttons.size())
        buttons[settings.format]->setChecked(true);
    chbx_highByteFirst->setChecked(settings.highByteFirst);
    // A plain list has no name, and a member's (Font::data, m.table) is none
    // the export may write.
    if (!settings.arrays.empty() && !vexil::ArrayNameProblem(settings.arrays.front().name))
        labed_arrayName->setText(QString::fromStdString(settings.arrays.front().name));
    m_assignment->ShowAssignment(settings.assignment, assignmentFile);
}

// Throws if the output would replace a file the work came from: one of the listed inputs or the
// assignment file. It is called once for the C file and once more for the header, because each
// path can hit a different input.
void Tdlg_cSourceFileExport::RefuseInputs(const std::filesystem::path& output) const
{
    for (const ExportInput& input : m_inputs)
        vexil::RefuseOutputOverInput(output, input.role, input.path);
    // Empty once a bit field was changed by hand, and then there is no assignment file to protect.
    const QString assignment = m_assignment->AssignmentFile();
    if (!assignment.isEmpty())
        vexil::RefuseOutputOverInput(output, "assignment file", LocalPath(assignment));
}

// Finds the header's path and makes sure it may be written. For "font.c" it gives "font.h" in the
// same folder. An empty result stops the whole export, the C file included; a refused input or a
// FIFO leaves by exception instead.
std::optional<std::filesystem::path> Tdlg_cSourceFileExport::HeaderBeside(
    const std::filesystem::path& source)
{
    std::filesystem::path header = source;
    // Only the last extension is replaced: "font.v2.c" becomes "font.v2.h", and a name without
    // one, such as "font", becomes "font.h".
    header.replace_extension(".h");
    // A C file chosen as "font.h" would get the header "font.h", and the second write would
    // destroy the first.
    if (vexil::SameFileOrName(header, source)) {
        ShowErrorMessage(m_dialogs, this,
            QStringLiteral("The C file \"%1\" cannot have a header of its own name: choose a "
                           "name that does not end in .h")
                .arg(QFileInfo(PathText(source)).fileName()));
        return std::nullopt;
    }
    RefuseInputs(header);
    // Opening a FIFO to read its first bytes would wait for a writer.
    vexil::RefuseFifo(header, vexil::FileUse::Write);
    // The save dialog asked about the C file only.
    QFile existing(PathText(header));
    // With no file at that path there is nothing to lose, so no question is asked.
    if (!existing.exists())
        return header;
    // A file that cannot be opened counts as not written by an export, so the user is asked rather
    // than the file replaced unseen. The first 128 bytes are enough to look for the banner at its
    // start.
    const bool exported = existing.open(QIODevice::ReadOnly)
        && vexil::BeginsWithExportBanner(existing.read(128).toStdString());
    const QString question
        = QStringLiteral("\"%1\" exists and was not written by an export. Replace it with the "
                         "header?")
              .arg(QFileInfo(PathText(header)).fileName());
    // The file is the user's own: only a deliberate Yes replaces it.
    if (!exported && !m_dialogs.askYesNo(this, question))
        return std::nullopt;
    return header;
}
