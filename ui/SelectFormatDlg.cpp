#include "SelectFormatDlg.h"

#include "ExportWindow.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

Tdlg_selectFormat::Tdlg_selectFormat(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("dlg_selectFormat");
    setWindowTitle("Select format");
    setFixedSize(313, 214);
    UseDialogLook(*this);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 161);

    rbtn_selection_1 = new QRadioButton("C Source-File (Byte array)", this);
    rbtn_selection_1->setObjectName("rbtn_selection_1");
    rbtn_selection_1->setGeometry(16, 24, 281, 17);
    rbtn_selection_1->setChecked(true);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(79, 180, 75, 25);
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(159, 180, 75, 25);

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
