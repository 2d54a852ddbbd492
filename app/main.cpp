// The editor: one charset, the main window and its three dialogs.

#include "main.h"
#include "AboutDlgUnit.h"
#include "CSourceExportDlg.h"
#include "CharsetUnit.h"
#include "SelectFormatDlg.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    // The charset exists, empty and unchanged, before any window.
    vexil::Charset charset;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexilmark"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app-icon.svg")));

    QtUserDialogs dialogs;
    TForm1 Form1(charset, dialogs);
    auto* dlg_selectFormat = new Tdlg_selectFormat(&Form1);
    auto* dlg_cSourceFileExport = new Tdlg_cSourceFileExport(charset, dialogs, &Form1);
    auto* dlg_About = new Tdlg_About(dialogs, &Form1);
    Form1.setDialogs(dlg_selectFormat, dlg_cSourceFileExport, dlg_About);

    Form1.show();
    return application.exec();
}
