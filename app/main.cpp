// The editor: one charset and the main window, which builds its three dialogs
// when first shown.

#include "main.h"
#include "CharsetUnit.h"
#include "ExportWindow.h"
#include "Icons.h"
#include "ParentConsole.h"
#include "QuitWhenPainted.h"
#include "UserDialogs.h"

#ifdef _WIN32
#include "LocalPath.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

// The editor's command line: --help, --version and one optional argument, a
// charset file to open, as a file manager passes it. Returns the exit status
// when the program ends here; needs a QCoreApplication.
std::optional<int> AnswerCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Edits the character sets of 14-segment displays."));
    // Not addHelpOption(): its --help-all would be one more option to answer.
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Shows this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE.chs"), QStringLiteral("A charset file to open."), "[FILE.chs]");
    const bool parsed = parser.parse(QCoreApplication::arguments());
    const bool answers = !parsed || parser.isSet(help) || parser.isSet(version)
        || parser.positionalArguments().size() > 1;
    if (answers)
        UseParentConsole();
    if (parsed && parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parsed && parser.isSet(version)) {
        std::fputs("vexilpad " VEXIL_VERSION "\n", stdout);
        return 0;
    }
    if (!parsed || parser.positionalArguments().size() > 1) {
        const QString error
            = parsed ? QStringLiteral("more than one file given") : parser.errorText();
        std::fputs(
            qPrintable(QStringLiteral("vexilpad: ") + error + u'\n' + parser.helpText()), stderr);
        return 2;
    }
    return std::nullopt;
}

// --help and --version are answered without a display, as on a build server.
bool AsksForInformationOnly(int argc, char** argv)
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        for (const char* option : { "-h", "--help", "-v", "--version" }) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (AsksForInformationOnly(argc, argv)) {
        QCoreApplication application(argc, argv);
        QCommandLineParser parser;
        return AnswerCommandLine(parser).value_or(0);
    }

    // The charset exists, empty and unchanged, before any window.
    vexil::Charset charset;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexilmark"));
    UseApplicationStyle();
    QApplication::setWindowIcon(WindowIcon());
    // Lets Wayland and the desktop match the window to its launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral("vexilpad"));

    // QApplication has taken its own options out of argv.
    QCommandLineParser parser;
    if (const auto status = AnswerCommandLine(parser))
        return *status;

    QtUserDialogs dialogs;
    // The window builds its dialogs when first shown.
    TForm1 Form1(charset, dialogs);

    Form1.show();
    if (parser.positionalArguments().size() == 1) {
        // After start-up, so that an error box shows over the open window. No
        // option is left in argv, so the name is its last argument, taken as
        // the bytes it came in: not every file name is valid text.
#ifdef _WIN32
        // Windows names are UTF-16 text, which argv would squeeze into the code page.
        const std::filesystem::path file = LocalPath(parser.positionalArguments().front());
#else
        const std::filesystem::path file(argv[argc - 1]);
#endif
        QTimer::singleShot(0, &Form1, [&Form1, file] { Form1.OpenFile(file); });
    }
    // scripts/bench times start-up: until the event loop is idle with a named
    // file open, or until the window has painted, too.
    QuitWhenPainted::FromEnvironment(Form1);
    return application.exec();
}
