// What the editor loads at start: the platform plugin, and no image format or
// icon engine plugin (those bring Qt Svg and libjpeg, for pictures the editor
// has as raw pixels rendered at build time).

#include "CliFiles.h"
#include "RunCli.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST_F(CliTest, TheEditorStartsWithoutImageFormatOrIconEnginePlugins)
{
    QProcess process;
    process.setProgram(QStringLiteral(VEXIL_EDITOR_PATH));
    process.setArguments({ QStringLiteral(VEXIL_EXAMPLES_DIR "/ascii.chs") });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt names each library it loads; the editor quits once it has painted.
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VEXIL_QUIT_WHEN_IDLE"), QStringLiteral("painted"));
    process.setProcessEnvironment(environment);
    const CliResult result = FinishCli(process, 30000);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0) << result.err;

    const QString log = QString::fromStdString(result.err);
    const QRegularExpression loaded(QStringLiteral("\"([^\"]*)\" loaded library"));
    QStringList libraries;
    for (const QRegularExpressionMatch& match : loaded.globalMatch(log))
        libraries.append(match.captured(1));
    // The log is what it is taken for: it names the platform plugin.
    EXPECT_EQ(libraries.filter(QStringLiteral("/platforms/")).size(), 1) << result.err;
    for (const char* kind : { "/imageformats/", "/iconengines/" })
        EXPECT_EQ(libraries.filter(QLatin1String(kind)).join(u' ').toStdString(), "");
}

} // namespace
