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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

// The editor's command line: --help, --version and one optional argument, a
// charset file to open, as a file manager passes it.
void DescribeCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Edits the character sets of 14-segment displays."));
    // Not addHelpOption(): its --help-all would be one more option to answer.
    parser.addOption(QCommandLineOption(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Shows this help.")));
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE.chs"), QStringLiteral("A charset file to open."), "[FILE.chs]");
}

// True when the editor takes the arguments without a word: they parse, ask for
// no information and name one file at most.
bool OpensWindow(QCommandLineParser& parser, const QStringList& arguments)
{
    return parser.parse(arguments) && !parser.isSet(QStringLiteral("help"))
        && !parser.isSet(QStringLiteral("version")) && parser.positionalArguments().size() <= 1;
}

// Answers the command line when the program ends here, with its exit status;
// needs a QCoreApplication for the usage text.
std::optional<int> AnswerCommandLine(QCommandLineParser& parser, const QStringList& arguments)
{
    if (OpensWindow(parser, arguments))
        return std::nullopt;
    UseParentConsole();
    const bool parsed = parser.parse(arguments);
    if (parsed && parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parsed && parser.isSet(QStringLiteral("version"))) {
        std::fputs("vexilpad " VEXIL_VERSION "\n", stdout);
        return 0;
    }
    const QString error = parsed ? QStringLiteral("More than one file given.") : parser.errorText();
    std::fputs(
        qPrintable(QStringLiteral("vexilpad: ") + error + u'\n' + parser.helpText()), stderr);
    return 2;
}

// The options that QApplication and its platform take out of argv themselves
// (as "-name" or "--name"), and whether a value follows each; they are no
// mistake of the user's.
struct QtOption {
    const char* name;
    bool value;
};
constexpr QtOption QtOptions[] = { { "platform", true }, { "platformpluginpath", true },
    { "platformtheme", true }, { "plugin", true }, { "qwindowgeometry", true },
    { "geometry", true }, { "qwindowtitle", true }, { "title", true }, { "qwindowicon", true },
    { "icon", true }, { "display", true }, { "name", true }, { "visual", true },
    { "session", true }, { "style", true }, { "stylesheet", true }, { "reverse", false },
    { "widgetcount", false }, { "nograb", false }, { "dograb", false }, { "sync", false },
    { "testability", false }, { "qmljsdebugger", false } };

// The arguments as the editor reads them once QApplication has taken its own.
QStringList EditorArguments(const QStringList& all)
{
    QStringList arguments;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString& argument = all[i];
        if (i > 0 && argument.size() > 1 && argument.front() == u'-') {
            const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1)
                                     .section(u'=', 0, 0);
            const auto qt = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                [&name](const QtOption& option) { return name == QLatin1String(option.name); });
            if (qt != std::end(QtOptions)) {
                if (qt->value && !argument.contains(u'='))
                    ++i;
                continue;
            }
        }
        arguments.append(argument);
    }
    return arguments;
}

// True when the program ends with an answer to its command line. Read from argv
// before any application object exists; only whether it is an answer counts.
bool AnswersCommandLine(int argc, char** argv)
{
    QStringList all;
    for (int i = 0; i < argc; ++i)
        all.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    return !OpensWindow(parser, EditorArguments(all));
}

} // namespace

int main(int argc, char** argv)
{
    // Information and a wrong command line are answered before the window system
    // is started, so that they need no display.
    if (AnswersCommandLine(argc, argv)) {
        QCoreApplication application(argc, argv);
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        return AnswerCommandLine(parser, EditorArguments(QCoreApplication::arguments()))
            .value_or(0);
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
    DescribeCommandLine(parser);
    if (const auto status = AnswerCommandLine(parser, QCoreApplication::arguments()))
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
