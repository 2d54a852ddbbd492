/*
 * Lets the user say how a C table is to be read and turns the answers into a CTableSettings. The
 * constructor builds the controls; Prepare then supplies the array names and the assignments to
 * choose from, and has to run before the dialog is shown for those lists to match the file. The
 * array list depends on the layout as well, so it is refilled both by Prepare and by each change
 * of layout. Settings reads the controls back, mostly from the data stored with the list items
 * rather than from their captions.
 */
#include "ImportDlg.h"

#include "BoardPresets.h"
#include "ExportText.h"
#include "ExportWindow.h"
#include "LocalPath.h"
#include "Utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

const QString PlainList = QStringLiteral("plain list of numbers");

// The base of an array's name, when the suffix of one of the layout's tables
// ends it; the name itself otherwise.
std::string NameBase(const std::string& name, const vexil::ExportLayout& layout)
{
    for (std::size_t i = 0; i < layout.tableCount; ++i) {
        const std::string_view suffix = layout.tables[i].suffix;
        // The name has to be longer than the suffix, so a base is never empty: with a suffix
        // "_data", "font_data" gives "font", while an array named just "_data" keeps its name. The
        // first suffix that fits wins.
        if (!suffix.empty() && name.size() > suffix.size()
            && std::string_view(name).substr(name.size() - suffix.size()) == suffix)
            return name.substr(0, name.size() - suffix.size());
    }
    return name;
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int top, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Four pixels down centres the 13 pixel label on a field 21 pixels high: (21 - 13) / 2 = 4.
    label->setGeometry(8, top + 4, 89, 13);
    // The buddy takes the focus when the label's mnemonic is pressed.
    label->setBuddy(buddy);
    return label;
}

} // namespace

Tdlg_import::Tdlg_import(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("dlg_import");
    setWindowTitle("Import C table");
    setFixedSize(329, 183);
    UseDialogLook(*this);

    cbx_importLayout = new QComboBox(this);
    cbx_importLayout->setObjectName("cbx_importLayout");
    cbx_importLayout->setGeometry(104, 8, 217, 21);
    // The rows follow the order of Layouts, because Layout() casts the row number straight to a
    // TExportFormat.
    for (const vexil::ExportLayout& layout : vexil::Layouts)
        cbx_importLayout->addItem(
            QLatin1String(layout.caption.data(), static_cast<qsizetype>(layout.caption.size())));
    cbx_importLayout->setCurrentIndex(vexil::DefaultExportFormat);
    cbx_importLayout->setToolTip("How the table lists the characters, as the export writes it.");
    lab_importLayout = AddLabel(this, "lab_importLayout", "&Layout", 8, cbx_importLayout);

    chbx_importHighByteFirst = new QCheckBox("&High byte first", this);
    chbx_importHighByteFirst->setObjectName("chbx_importHighByteFirst");
    chbx_importHighByteFirst->setGeometry(104, 36, 217, 17);
    chbx_importHighByteFirst->setChecked(vexil::CSourceSettings().highByteFirst);
    chbx_importHighByteFirst->setToolTip(
        "The high byte of a segment word comes first. If not checked the low byte comes first.");

    cbx_importArray = new QComboBox(this);
    cbx_importArray->setObjectName("cbx_importArray");
    cbx_importArray->setGeometry(104, 60, 217, 21);
    cbx_importArray->setToolTip("The array of the file to read.");
    lab_importArray = AddLabel(this, "lab_importArray", "&Array", 60, cbx_importArray);

    led_importFirstCode = new QLineEdit("0", this);
    led_importFirstCode->setObjectName("led_importFirstCode");
    led_importFirstCode->setGeometry(104, 88, 217, 21);
    led_importFirstCode->setToolTip(
        "The code of the first entry; the entries after it take the codes that follow.");
    lab_importFirstCode
        = AddLabel(this, "lab_importFirstCode", "&First code", 88, led_importFirstCode);

    cbx_importAssignment = new QComboBox(this);
    cbx_importAssignment->setObjectName("cbx_importAssignment");
    cbx_importAssignment->setGeometry(104, 116, 217, 21);
    cbx_importAssignment->setToolTip("Which output bit each segment took.");
    lab_importAssignment
        = AddLabel(this, "lab_importAssignment", "A&ssignment", 116, cbx_importAssignment);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(166, 150, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(246, 150, 75, 25);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only now: filling the layout list above already changes its index, and the handler
    // uses the array list and the first code field, which did not exist then.
    connect(cbx_importLayout, &QComboBox::currentIndexChanged, this,
        &Tdlg_import::cbx_importLayoutChange);
    // Run once by hand to bring the first code field and the array list in line with the
    // preselected layout.
    cbx_importLayoutChange();
}

vexil::TExportFormat Tdlg_import::Layout() const
{
    // With no row selected the index is -1, which is taken as the first layout.
    return static_cast<vexil::TExportFormat>(std::max(cbx_importLayout->currentIndex(), 0));
}

void Tdlg_import::Prepare(
    const std::vector<std::string>& arrays, const QString& exportAssignmentName)
{
    m_arrays = arrays;
    FillArrays();

    // The choice stays on the same preset while it is there.
    const QString chosen = cbx_importAssignment->currentData().toString();
    cbx_importAssignment->clear();
    // The empty data marks this row as the export dialog's own assignment; the preset rows carry
    // the path of their file.
    cbx_importAssignment->addItem(
        QStringLiteral("Export dialog: %1").arg(exportAssignmentName), QString());
    for (const BoardPreset& preset : BoardPresets())
        cbx_importAssignment->addItem(preset.name, preset.path);
    // findData gives -1 for a preset that is gone, and the choice falls back to the first row.
    cbx_importAssignment->setCurrentIndex(std::max(cbx_importAssignment->findData(chosen), 0));
}

void Tdlg_import::cbx_importLayoutChange()
{
    const vexil::TExportFormat layout = Layout();
    // Settings takes the enabled state as the sign that the code applies, so this also decides
    // whether the field is read.
    led_importFirstCode->setEnabled(layout == vexil::efByteArray || layout == vexil::efWordArray);
    FillArrays();
}

// The code-and-data layout reads two arrays by the base of their names, so it
// offers the bases.
void Tdlg_import::FillArrays()
{
    // Read before clear() drops it, so that the same array stays chosen if its name is still
    // offered under the new layout.
    const QString chosen = cbx_importArray->currentText();
    cbx_importArray->clear();
    const vexil::ExportLayout& layout = vexil::Layouts[Layout()];
    std::vector<std::string> names;
    for (const std::string& array : m_arrays) {
        const std::string name = NameBase(array, layout);
        // Arrays that share a base give one row, at the place of the first of them.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    // The caption is decoded for display, while the data keeps the name's bytes unchanged for
    // Settings to return.
    for (const std::string& name : names)
        cbx_importArray->addItem(ErrorMessageText(name), QByteArray::fromStdString(name));
    // Without arrays one row stands for the bare list, and its empty data becomes an empty
    // arrayName.
    if (names.empty())
        cbx_importArray->addItem(PlainList, QByteArray());
    cbx_importArray->setCurrentIndex(std::max(cbx_importArray->findText(chosen), 0));
}

vexil::CTableSettings Tdlg_import::Settings(const vexil::Assignment& exportAssignment) const
{
    vexil::CTableSettings settings;
    settings.format = Layout();
    settings.highByteFirst = chbx_importHighByteFirst->isChecked();
    settings.arrayName = cbx_importArray->currentData().toByteArray().toStdString();
    // For the other layouts firstCode keeps the value CTableSettings starts with, whatever the
    // field still shows.
    if (led_importFirstCode->isEnabled())
        settings.firstCode = vexil::ParseFirstCode(led_importFirstCode->text().toStdString());
    const QString preset = cbx_importAssignment->currentData().toString();
    if (preset.isEmpty()) {
        settings.assignment = exportAssignment;
    } else {
        settings.assignment = vexil::DefaultAssignment;
        vexil::ReadAssignmentFile(LocalPath(preset), settings.assignment);
    }
    return settings;
}

void Tdlg_import::showEvent(QShowEvent* event)
{
    // Done at each showing, so a dialog that is used again returns to the centre with the focus on
    // the layout.
    CenterOnScreen(*this);
    cbx_importLayout->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}
