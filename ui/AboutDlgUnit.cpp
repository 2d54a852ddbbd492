#include "AboutDlgUnit.h"

Tdlg_About::Tdlg_About(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    setObjectName("dlg_About");
}
