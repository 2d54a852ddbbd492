// The editor: one charset, the main window and its three dialogs.

#include "main.h"
#include "AboutDlgUnit.h"
#include "CSourceExportDlg.h"
#include "CharsetUnit.h"
#include "SelectFormatDlg.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    // The charset exists, empty and unchanged, before any window.
    vexil::Charset charset;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexilmark"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app-icon.svg")));
    // Lets Wayland and the desktop match the window to its launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral("vexilpad"));

    // One optional argument: a charset file to open, as a file manager passes it.
    // QApplication has taken its own options out of argv; the name is used as
    // the bytes it came in, since not every file name is valid text.
    if (argc > 2) {
        std::fputs("Usage: vexilpad [FILE.chs]\n", stderr);
        return 2;
    }

    QtUserDialogs dialogs;
    TForm1 Form1(charset, dialogs);
    auto* dlg_selectFormat = new Tdlg_selectFormat(&Form1);
    auto* dlg_cSourceFileExport = new Tdlg_cSourceFileExport(charset, dialogs, &Form1);
    auto* dlg_About = new Tdlg_About(dialogs, &Form1);
    Form1.setDialogs(dlg_selectFormat, dlg_cSourceFileExport, dlg_About);

    Form1.show();
    if (argc == 2) {
        // After start-up, so that an error box shows over the open window.
        const std::filesystem::path file(argv[1]);
        QTimer::singleShot(0, &Form1, [&Form1, file] { Form1.OpenFile(file); });
    }
    // scripts/bench times start-up: a zero timer fires once the event loop is idle,
    // after the window is shown and a named file is open.
    if (qEnvironmentVariableIsSet("VEXIL_QUIT_WHEN_IDLE"))
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
