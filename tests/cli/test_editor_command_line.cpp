// The editor's own command line: --help and --version answer and end, an
// unknown option is a usage error; neither shows a window.

#include "CliFiles.h"
#include "RunCli.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <string>

namespace {

// A window would keep the program running: it must end on its own, at once.
// Without a display, as on a build server, unless withDisplay.
CliResult RunEditor(const QStringList& arguments, bool withDisplay = true)
{
    QProcess process;
    process.setProgram(QStringLiteral(VEXIL_EDITOR_PATH));
    process.setArguments(arguments);
    // Starting from the caller's environment keeps PATH and the like as they are, so the two kinds
    // of run differ only in the variables changed below.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (withDisplay) {
        // Qt's offscreen platform needs no display server, so a window opened by mistake would
        // really open and keep the process running into the time limit.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // All three must go: an inherited QT_QPA_PLATFORM=offscreen would let Qt start without a
        // display, and either of the other two could still lead it to one.
        for (const char* name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
            environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    return FinishCli(process, 20000);
}

bool Contains(const std::string& text, const std::string& part)
{
    // An empty part is found in every text, so a caller has to pass real words for the check to
    // mean anything.
    return text.find(part) != std::string::npos;
}

TEST_F(CliTest, TheEditorAnswersHelpAndVersionAndRefusesUnknownOptions)
{
    for (const char* option : { "--help", "-h" }) {
        SCOPED_TRACE(option);
        const CliResult help = RunEditor({ option });
        ASSERT_TRUE(help.ended) << "a window was shown";
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(Contains(help.out, "Usage: ")) << help.out;
        EXPECT_TRUE(Contains(help.out, "[FILE.chs]")) << help.out;
        EXPECT_TRUE(Contains(help.out, "--version")) << help.out;
    }

    for (bool withDisplay : { true, false }) {
        SCOPED_TRACE(withDisplay ? "with a display" : "without a display");
        const CliResult version = RunEditor({ "--version" }, withDisplay);
        ASSERT_TRUE(version.ended) << "a window was shown";
        EXPECT_EQ(version.status, 0);
        // The whole output is compared, so a Qt warning or a second line on standard output fails
        // here; VEXIL_VERSION has to be a string literal for the three pieces to join.
        EXPECT_EQ(version.out, "vexilpad " VEXIL_VERSION "\n");
    }
    const CliResult helpWithoutDisplay = RunEditor({ "--help" }, false);
    EXPECT_EQ(helpWithoutDisplay.status, 0) << helpWithoutDisplay.err;
    EXPECT_TRUE(Contains(helpWithoutDisplay.out, "[FILE.chs]")) << helpWithoutDisplay.out;

    // Each message runs on into "Usage: ", so the usage text must follow the error line directly.
    // In the Qt rows, Fusion is the value of -style and not a file, which leaves bogus as the
    // mistake; -reverse is passed over, which leaves two files.
    const struct {
        QStringList arguments;
        std::string message;
    } refused[] = {
        { { "--frobnicate" }, "vexilpad: Unknown option 'frobnicate'.\nUsage: " },
        { { "-x", Path("a.chs") }, "vexilpad: Unknown option 'x'.\nUsage: " },
        { { Path("a.chs"), Path("b.chs") }, "vexilpad: More than one file given.\nUsage: " },
        // Qt's own options are no mistake, but do not hide one.
        { { "-style", "Fusion", "--bogus" }, "vexilpad: Unknown option 'bogus'.\nUsage: " },
        { { "--platform=offscreen", "-reverse", Path("a.chs"), Path("b.chs") },
            "vexilpad: More than one file given.\nUsage: " },
    };
    // The round without a display shows that the arguments are judged before Qt needs a platform;
    // otherwise Qt's own failure would replace status 2 and the message.
    for (bool withDisplay : { true, false }) {
        for (const auto& c : refused) {
            SCOPED_TRACE(c.arguments.join(' ').toStdString()
                + (withDisplay ? " with a display" : " without a display"));
            const CliResult result = RunEditor(c.arguments, withDisplay);
            ASSERT_TRUE(result.ended) << "a window was shown";
            EXPECT_EQ(result.status, 2);
            // After an error the usage text belongs on standard error, whereas --help prints it on
            // standard output.
            EXPECT_EQ(result.out, "");
            EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
        }
    }
}

// Without a display scripts/run says what is missing and how to get it,
// before it installs or builds anything.
TEST(RunScript, WithoutADisplaySaysOneIsNeededAndHowToGetOne)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VEXIL_EXAMPLES_DIR "/../scripts/run"), {});
    // This is false on a timeout and also when the script could not be started; the exit code
    // means nothing in either case, so the test stops here.
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
    const std::string err = process.readAllStandardError().toStdString();
    // Searching backwards from position 0 can match only at the very start: the result is 0 if the
    // text begins with these words and npos otherwise, even if they come later.
    EXPECT_EQ(err.rfind("scripts/run: the editor needs a display", 0), 0u) << err;
    EXPECT_TRUE(Contains(err, "DISPLAY=")) << err;
    EXPECT_TRUE(Contains(err, "xvfb-run -a scripts/run")) << err;
}

} // namespace
