/*
 * Lays out the export format dialog from a table and then fetches the controls by name to set them
 * up and connect them. OK and Cancel end it through accept and reject, and the caller reads the
 * choice afterwards as a number.
 */
#include "SelectFormatDlg.h"

#include "ControlTable.h"
#include "ExportWindow.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

namespace {

using C = ControlPlace;
const ControlPlace SelectFormatControls[] = {
    // A sunken frame around the choices.
    { C::Frame, "Bevel1", "dlg_selectFormat", { 8, 8, 297, 161 }, "", "" },
    { C::RadioButton, "rbtn_selection_1", "dlg_selectFormat", { 16, 24, 281, 17 },
        "C Source-File (Byte array)", "" },
    { C::Button, "OKBtn", "dlg_selectFormat", { 79, 180, 75, 25 }, "OK", "" },
    { C::Button, "CancelBtn", "dlg_selectFormat", { 159, 180, 75, 25 }, "Cancel", "" },
};

} // namespace

Tdlg_selectFormat::Tdlg_selectFormat(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("dlg_selectFormat");
    setWindowTitle("Select format");
    // The table's places are made for this size: the frame ends at 8 + 297 = 305, leaving 8 on the
    // right as on the left, and the buttons span 79 to 234, leaving 79 on each side.
    setFixedSize(313, 214);
    UseDialogLook(*this);

    // Must come before the lookups, whose names have to match the table's.
    BuildControls(this, SelectFormatControls);
    Bevel1 = Control<QFrame>(this, "Bevel1");
    Bevel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    rbtn_selection_1 = Control<QRadioButton>(this, "rbtn_selection_1");
    rbtn_selection_1->setChecked(true);
    OKBtn = Control<QPushButton>(this, "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Control<QPushButton>(this, "CancelBtn");

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int Tdlg_selectFormat::GetSelectedFormat() const
{
    return rbtn_selection_1->isChecked() ? 0 : -1;
}

void Tdlg_selectFormat::showEvent(QShowEvent* event)
{
    CenterOnScreen(*this);
    // Each showing starts on the choice, so that Enter goes on with OK.
    rbtn_selection_1->setChecked(true);
    rbtn_selection_1->setFocus();
    QDialog::showEvent(event);
}
