#include "SelectFormatDlg.h"

#include <QRadioButton>

Tdlg_selectFormat::Tdlg_selectFormat(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("dlg_selectFormat");
    rbtn_selection_1 = new QRadioButton("C Source-File (Byte array)", this);
    rbtn_selection_1->setObjectName("rbtn_selection_1");
    rbtn_selection_1->setChecked(true);
}

int Tdlg_selectFormat::GetSelectedFormat() const
{
    return rbtn_selection_1->isChecked() ? 0 : -1;
}
