// What the editor loads at start: the platform plugin, and no image format or
// icon engine plugin (those bring Qt Svg and libjpeg, for pictures the editor
// has as raw pixels rendered at build time).

#include "CliFiles.h"
#include "RunCli.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <iostream>

namespace {

// The libraries Qt names as it loads them, until the editor has painted.
CliResult StartEditor(const QString& program, QStringList arguments, const QString& platform)
{
    QProcess process;
    process.setProgram(program);
    arguments.append(QStringLiteral(VEXIL_EXAMPLES_DIR "/ascii.chs"));
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VEXIL_QUIT_WHEN_IDLE"), QStringLiteral("painted"));
    // A desktop with an icon theme, where the style would ask the theme.
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    process.setProcessEnvironment(environment);
    return FinishCli(process, 60000);
}

TEST_F(CliTest, TheEditorStartsWithoutImageFormatOrIconEnginePlugins)
{
    const QString editor = QStringLiteral(VEXIL_EDITOR_PATH);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const struct {
        const char* platform;
        QString program;
        QStringList arguments;
    } runs[] = {
        { "offscreen", editor, {} },
        // On an X server of its own, where one is to be had.
        { "xcb", xvfb,
            { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                editor } },
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.platform);
        if (run.program.isEmpty())
            continue;
        const CliResult result
            = StartEditor(run.program, run.arguments, QString::fromLatin1(run.platform));
        ASSERT_TRUE(result.ended);
        // An X server that did not start (the machine's displays taken) says
        // nothing about the editor.
        if (run.program == xvfb && result.err.find("/platforms/libqxcb") == std::string::npos) {
            std::cerr << "xvfb-run started no X server: xcb not checked\n";
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.err;

        const QRegularExpression loaded(QStringLiteral("\"([^\"]*)\" loaded library"));
        QStringList libraries;
        for (const QRegularExpressionMatch& match :
            loaded.globalMatch(QString::fromStdString(result.err)))
            libraries.append(match.captured(1));
        // The log is what it is taken for: it names the platform plugin.
        EXPECT_EQ(libraries.filter(QStringLiteral("/platforms/")).size(), 1) << result.err;
        for (const char* kind : { "/imageformats/", "/iconengines/" })
            EXPECT_EQ(libraries.filter(QLatin1String(kind)).join(u' ').toStdString(), "");
    }
}

} // namespace
