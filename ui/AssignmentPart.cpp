/*
 * Fills two group boxes with the fields that give each segment and mark its output bit, and saves
 * and loads these values as files. The fields hold the current state: ShownAssignment() reads
 * them, while the member Assignment is a copy that ReadAssignment() refreshes and that may lag
 * behind. The label and m_file name the file the fields agree with. A changed field resets both
 * through AssignmentChange(), so code that fills the fields from a file has to call ShowName()
 * after ShowValues().
 */
#include "AssignmentPart.h"

#include "BoardPresets.h"
#include "ControlTable.h"
#include "EditorFileOps.h"
#include "Errors.h"
#include "ExportText.h"
#include "Icons.h"
#include "LocalPath.h"
#include "UserDialogs.h"
#include "Utilities.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

const QString AssignmentFilter = QStringLiteral("Segment assignment (*.sea);;All files (*)");

// The value of a mark's field that stands for "not exported", shown as "-".
constexpr int NoBit = -1;

// The stored bit is an unsigned byte and cannot be -1, so NotExported is translated for the field
// here; ShownAssignment() does the reverse. A real bit such as 14 passes unchanged.
int MarkFieldValue(std::uint8_t bit)
{
    return bit == vexil::NotExported ? NoBit : bit;
}

// a to d fill the left column under the picture, e to r the right one; each
// letter stands left of its field.
using C = ControlPlace;
// The constructor finds the segment fields by name, "sed_seg", the capital letter and "Bit", so
// these names must follow vexil::SegmentLetters. The letters i, l, o and q are not used, which
// leaves 14 segments.
const ControlPlace AssignmentControls[] = {
    { C::Picture, "Image1", "grbx_assignment", { 8, 16, 97, 141 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 8, 160, 49, 13 }, "Segment", "" },
    { C::TextLabel, "", "grbx_assignment", { 72, 160, 0, 0 }, "Bit No.", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 16, 49, 13 }, "Segment", "" },
    { C::TextLabel, "", "grbx_assignment", { 192, 16, 0, 0 }, "Bit No.", "" },
    { C::CentredLabel, "", "grbx_assignment", { 8, 181, 49, 13 }, "a", "" },
    { C::BitField, "sed_segABit", "grbx_assignment", { 72, 176, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 8, 205, 49, 13 }, "b", "" },
    { C::BitField, "sed_segBBit", "grbx_assignment", { 72, 200, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 8, 229, 49, 13 }, "c", "" },
    { C::BitField, "sed_segCBit", "grbx_assignment", { 72, 224, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 8, 253, 49, 13 }, "d", "" },
    { C::BitField, "sed_segDBit", "grbx_assignment", { 72, 248, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 37, 49, 13 }, "e", "" },
    { C::BitField, "sed_segEBit", "grbx_assignment", { 192, 32, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 61, 49, 13 }, "f", "" },
    { C::BitField, "sed_segFBit", "grbx_assignment", { 192, 56, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 85, 49, 13 }, "g", "" },
    { C::BitField, "sed_segGBit", "grbx_assignment", { 192, 80, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 109, 49, 13 }, "h", "" },
    { C::BitField, "sed_segHBit", "grbx_assignment", { 192, 104, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 133, 49, 13 }, "j", "" },
    { C::BitField, "sed_segJBit", "grbx_assignment", { 192, 128, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 157, 49, 13 }, "k", "" },
    { C::BitField, "sed_segKBit", "grbx_assignment", { 192, 152, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 181, 49, 13 }, "m", "" },
    { C::BitField, "sed_segMBit", "grbx_assignment", { 192, 176, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 205, 49, 13 }, "n", "" },
    { C::BitField, "sed_segNBit", "grbx_assignment", { 192, 200, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 229, 49, 13 }, "p", "" },
    { C::BitField, "sed_segPBit", "grbx_assignment", { 192, 224, 44, 22 }, "", "" },
    { C::CentredLabel, "", "grbx_assignment", { 128, 253, 49, 13 }, "r", "" },
    { C::BitField, "sed_segRBit", "grbx_assignment", { 192, 248, 44, 22 }, "", "" },
    { C::Label, "lab_assignmentName", "grbx_assignment", { 8, 276, 233, 13 }, "-",
        "Name of the assignment file" },
    { C::Button, "bbtn_assignmentSave", "grbx_assignment", { 8, 296, 89, 25 }, "Save",
        "Save assignment to a file." },
    { C::MenuButton, "bbtn_assignmentLoad", "grbx_assignment", { 152, 296, 91, 25 }, "Load",
        "Load assignment from a file. The arrow offers the assignments of common boards." },
};
// The marks in a group of their own, in the style of the segments' rows: the
// point as the left column, the comma as the right one.
const ControlPlace MarkControls[] = {
    { C::CentredLabel, "", "grbx_marks", { 8, 23, 49, 13 }, "dp", "" },
    { C::BitField, "sed_segDPBit", "grbx_marks", { 72, 18, 44, 22 }, "",
        "Output bit of the decimal point, bit 14 of the word; - for none" },
    { C::CentredLabel, "", "grbx_marks", { 128, 23, 49, 13 }, "comma", "" },
    { C::BitField, "sed_segCommaBit", "grbx_marks", { 192, 18, 44, 22 }, "",
        "Output bit of the comma, bit 15 of the word; - for none" },
};

} // namespace

// The group becomes the QObject parent and so deletes this part with itself. The dialogs are held
// by reference and must live at least as long.
AssignmentPart::AssignmentPart(QGroupBox* group, QGroupBox* marks, UserDialogs& dialogs)
    : QObject(group)
    , m_dialogs(dialogs)
    , grbx_assignment(group)
{
    BuildControls(group, AssignmentControls);
    BuildControls(marks, MarkControls);
    // In the group's contents, below its top frame line wherever the style draws it.
    auto* Image1 = Control<QLabel>(group, "Image1");
    // Never higher than 16: a contents area starting at 20 puts the picture at 20, one starting at
    // 12 leaves it at 16.
    Image1->move(8, std::max(16, group->contentsRect().top()));

    for (std::size_t segment = 0; segment < m_segmentBits.size(); ++segment) {
        // The letter a gives "sed_segABit". The table must have a field for every letter, as the
        // pointer found is used straight away.
        const QString name
            = QStringLiteral("sed_seg%1Bit").arg(QChar(vexil::SegmentLetters[segment]).toUpper());
        QSpinBox* spin = group->findChild<QSpinBox*>(name);
        spin->setRange(0, 15);
        // By default each segment goes to the bit of its own index: the first to bit 0, the second
        // to bit 1.
        spin->setValue(static_cast<int>(segment));
        // A value out of range, or a cleared text, is put right when the field is left.
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        // Connected only after the start value is set. Otherwise setValue() would already call
        // AssignmentChange(), which writes to lab_assignmentName, and that is assigned further
        // down.
        connect(spin, &QSpinBox::valueChanged, this, &AssignmentPart::AssignmentChange);
        m_segmentBits[segment] = spin;
    }
    // A mark's field also holds "not exported", its minimum and start value, so
    // that by default the export writes what it always wrote.
    const char* const markFields[vexil::MarkCount] = { "sed_segDPBit", "sed_segCommaBit" };
    // The names above must stand in the index order of vexil::Assignment::mark(), because
    // m_markBits is read and written by that index.
    for (int mark = 0; mark < vexil::MarkCount; ++mark) {
        QSpinBox* spin = Control<QSpinBox>(marks, markFields[mark]);
        spin->setRange(NoBit, 15);
        // Qt shows this text in place of the number when the field is at its minimum, here NoBit.
        spin->setSpecialValueText("-");
        spin->setValue(NoBit);
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        connect(spin, &QSpinBox::valueChanged, this, &AssignmentPart::AssignmentChange);
        m_markBits[static_cast<std::size_t>(mark)] = spin;
    }

    lab_assignmentName = Control<QLabel>(group, "lab_assignmentName");
    lab_assignmentName->setAlignment(Qt::AlignCenter);
    lab_assignmentName->setBackgroundRole(QPalette::ToolTipBase);
    lab_assignmentName->setForegroundRole(QPalette::ToolTipText);
    // Without this the label would not paint the background role chosen above.
    lab_assignmentName->setAutoFillBackground(true);

    bbtn_assignmentSave = Control<QPushButton>(group, "bbtn_assignmentSave");
    bbtn_assignmentSave->setIcon(PrerenderedIcon(QStringLiteral("icons/save")));
    // Kept in its own type for the call of setArrowMenu() below.
    auto* loadButton = Control<MenuArrowButton>(group, "bbtn_assignmentLoad");
    bbtn_assignmentLoad = loadButton;
    bbtn_assignmentLoad->setIcon(PrerenderedIcon(QStringLiteral("icons/open")));
    mi_assignmentLoad = new QMenu(bbtn_assignmentLoad);
    mi_assignmentLoad->setObjectName("mi_assignmentLoad");
    loadButton->setArrowMenu(mi_assignmentLoad);
    // The presets folder is read each time, as a file dialog reads its folder.
    connect(mi_assignmentLoad, &QMenu::aboutToShow, this, &AssignmentPart::FillLoadMenu);

    for (QPushButton* button : { bbtn_assignmentSave, bbtn_assignmentLoad })
        button->setIconSize(QSize(16, 16));

    connect(bbtn_assignmentSave, &QPushButton::clicked, this,
        &AssignmentPart::bbtn_assignmentSaveClick);
    connect(bbtn_assignmentLoad, &QPushButton::clicked, this,
        &AssignmentPart::bbtn_assignmentLoadClick);
}

// Links the fields behind previous in the order segments, Save, Load, marks, and returns the last
// one so that the caller can carry on the chain from there.
QWidget* AssignmentPart::ChainTabOrder(QWidget* previous) const
{
    for (QSpinBox* spin : m_segmentBits) {
        QWidget::setTabOrder(previous, spin);
        previous = spin;
    }
    for (QWidget* next : { bbtn_assignmentSave, bbtn_assignmentLoad }) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    for (QSpinBox* spin : m_markBits) {
        QWidget::setTabOrder(previous, spin);
        previous = spin;
    }
    return previous;
}

// Looked up at each use, so it is right even if the group is put into its window after this part
// was built.
QWidget* AssignmentPart::dialog() const
{
    return grbx_assignment->window();
}

// Returns a reference to the member, whose values change with the next call; a caller that needs
// the present ones for longer must copy them.
const vexil::Assignment& AssignmentPart::ReadAssignment()
{
    Assignment = ShownAssignment();
    return Assignment;
}

// Reads the fields without touching the member Assignment, so loading can start from the shown
// values and still leave the last exported or saved ones alone.
vexil::Assignment AssignmentPart::ShownAssignment() const
{
    vexil::Assignment values {};
    for (std::size_t segment = 0; segment < m_segmentBits.size(); ++segment) {
        // The text, not value(): a cleared field still holds its last value.
        const auto bit = vexil::TryParseInteger(m_segmentBits[segment]->cleanText().toStdString());
        // A text that is no number counts as bit 0, and numbers are forced into 0 to 15, so 20
        // would become 15.
        values[segment] = static_cast<std::uint8_t>(std::clamp(bit.value_or(0), 0, 15));
    }
    // "-", a cleared field or one below 0: the mark is not exported.
    for (std::size_t mark = 0; mark < m_markBits.size(); ++mark) {
        const auto bit = vexil::TryParseInteger(m_markBits[mark]->cleanText().toStdString());
        values.mark(mark)
            = bit && *bit >= 0 ? static_cast<std::uint8_t>(std::min(*bit, 15)) : vexil::NotExported;
    }
    return values;
}

// Gives "-" while the fields agree with no named file.
QString AssignmentPart::AssignmentName() const
{
    return lab_assignmentName->text();
}

// Writes the shown values to a file the user picks. A failed write returns before ShowName(), so
// the label and m_file stay as they were.
void AssignmentPart::bbtn_assignmentSaveClick()
{
    const QString fileName = AskRememberedFile(m_dialogs, dialog(), FileRequest::Save,
        "Save segment assignment", AssignmentFilter, "sea", m_saveFileName);
    if (fileName.isEmpty())
        return;

    // Read only once a file is chosen, so cancelling leaves Assignment unchanged.
    ReadAssignment();
    try {
        // Used unless other file operations were set in m_fileOps.
        EditorFileOps systemOps;
        vexil::WriteAssignmentFile(
            LocalPath(fileName), Assignment, m_fileOps ? *m_fileOps : systemOps);
    } catch (const std::exception& error) {
        ShowErrorMessage(m_dialogs, dialog(), ErrorMessageText(error.what()));
        return;
    }
    ShowName(fileName);
}

void AssignmentPart::FillLoadMenu()
{
    // Clearing first deletes the items of the last opening; without it the entries would pile up
    // each time the menu shows.
    mi_assignmentLoad->clear();
    QAction* fromFile = mi_assignmentLoad->addAction(
        "From file...", this, &AssignmentPart::bbtn_assignmentLoadClick);
    fromFile->setObjectName("mi_assignmentLoadFile");
    const QList<BoardPreset> presets = BoardPresets();
    if (!presets.isEmpty())
        mi_assignmentLoad->addSeparator();
    for (const BoardPreset& preset : presets) {
        // The path is captured by value because the list of presets is gone by the time an item is
        // clicked.
        QAction* item = mi_assignmentLoad->addAction(
            preset.name, this, [this, path = preset.path] { LoadAssignment(path); });
        item->setObjectName("mi_assignmentPreset");
    }
}

// Serves both the button itself and the "From file..." item of its menu.
void AssignmentPart::bbtn_assignmentLoadClick()
{
    const QString fileName = AskRememberedFile(m_dialogs, dialog(), FileRequest::Open,
        "Load segment assignment", AssignmentFilter, "sea", m_loadFileName);
    if (!fileName.isEmpty())
        LoadAssignment(fileName);
}

// Loads a file chosen by the user or a preset. A file that cannot be read leaves fields and name
// alone. One that fails at a later line still changes the fields: if a=3 comes before the bad
// line, field a shows 3, the label shows "-" and the error follows.
void AssignmentPart::LoadAssignment(const QString& fileName)
{
    // The file's lines apply over the values the fields hold; Assignment itself
    // follows at the next export or save.
    vexil::Assignment values = ShownAssignment();
    // The outcome is kept until the fields are filled, so the error box appears over the values
    // that were applied.
    bool loaded = false;
    QString failure;
    try {
        vexil::ReadAssignmentFile(LocalPath(fileName), values);
        loaded = true;
    } catch (const vexil::IoError& error) {
        // A file that cannot be read changes nothing.
        ShowErrorMessage(m_dialogs, dialog(), ErrorMessageText(error.what()));
        return;
    } catch (const std::exception& error) {
        failure = ErrorMessageText(error.what());
    }
    // Called directly because ShowValues() triggers it only for fields whose value differs. After
    // a failed load that changes no field, the old name would otherwise stay.
    AssignmentChange();
    // Lines before a failing one stay applied.
    ShowValues(values);

    // Has to come after ShowValues(), since every field that changes there resets the name to "-".
    if (loaded)
        ShowName(fileName);
    else
        ShowErrorMessage(m_dialogs, dialog(), failure);
}

// Runs for any changed field, whether typed or set by code. Changing the value back does not bring
// the name back.
void AssignmentPart::AssignmentChange()
{
    lab_assignmentName->setText("-");
    m_file.clear();
}

// The label gets the bare file name, while m_file keeps the whole path.
void AssignmentPart::ShowName(const QString& fileName)
{
    lab_assignmentName->setText(QFileInfo(fileName).fileName());
    m_file = fileName;
}

// setValue() signals only real changes, so AssignmentChange() may run many times here or not at
// all; callers settle the name themselves afterwards.
void AssignmentPart::ShowValues(const vexil::Assignment& values)
{
    for (std::size_t segment = 0; segment < m_segmentBits.size(); ++segment)
        m_segmentBits[segment]->setValue(values[segment]);
    for (std::size_t mark = 0; mark < m_markBits.size(); ++mark)
        m_markBits[mark]->setValue(MarkFieldValue(values.mark(mark)));
}

// Shows values from elsewhere, with the file they belong to or an empty name for none. The member
// Assignment is not updated; that waits for ReadAssignment().
void AssignmentPart::ShowAssignment(const vexil::Assignment& values, const QString& fileName)
{
    ShowValues(values);
    // The reset is explicit, because equal values send no signal and would leave an earlier name
    // standing.
    if (fileName.isEmpty())
        AssignmentChange();
    else
        ShowName(fileName);
}
