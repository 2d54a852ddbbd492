#include "CSourceExportDlg.h"

Tdlg_cSourceFileExport::Tdlg_cSourceFileExport(
    const vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_charset(charset)
    , m_dialogs(dialogs)
{
    setObjectName("dlg_cSourceFileExport");
}
