// The make rule the manual shows, as a whole Makefile: one export writes the
// table and its header, a main.c that includes the header builds from a clean
// folder (also with -j), and a deleted header is made again.

#include "CliFiles.h"
#include "RunCli.h"
#include "RunTool.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>

namespace {

// The manual's firmware page, wherever the manual keeps it.
std::string FirmwareManual()
{
    const QString docs = QStringLiteral(VEXIL_SOURCE_DIR "/docs/firmware.md");
    return ReadBytes(
        QFileInfo::exists(docs) ? docs : QStringLiteral(VEXIL_SOURCE_DIR "/README.md"));
}

// The first make fence that holds a grouped target, without its indent.
std::string GroupedMakeRule(const std::string& manual)
{
    const std::size_t rule = manual.find(" &: ");
    if (rule == std::string::npos)
        return {};
    const std::size_t fence = manual.rfind("```make\n", rule);
    std::size_t end = manual.find("```", rule);
    if (fence == std::string::npos || end == std::string::npos)
        return {};
    end = manual.rfind('\n', end) + 1;
    const std::size_t indent = fence - manual.rfind('\n', fence) - 1;
    std::string text;
    std::size_t at = fence + std::string("```make\n").size();
    while (at < end) {
        const std::size_t next = manual.find('\n', at) + 1;
        const std::string line = manual.substr(at, next - at);
        text += line.size() > indent ? line.substr(indent) : std::string("\n");
        at = next;
    }
    return text;
}

int Exports(const std::string& output)
{
    int count = 0;
    for (std::size_t at = output.find("vexilpad-cli export"); at != std::string::npos;
         at = output.find("vexilpad-cli export", at + 1))
        ++count;
    return count;
}

class MakeRule : public CliTest {
protected:
    CliResult Make(const QStringList& arguments = {})
    {
        const QString path
            = QFileInfo(QStringLiteral(VEXIL_CLI_PATH)).path() + ':' + qEnvironmentVariable("PATH");
        return RunTool("make",
            QStringList { "CFLAGS=-std=c99 -Wall -Wextra -Wpedantic -Werror" } + arguments,
            Path("project"), { { "PATH", path }, { "SOURCE_DATE_EPOCH", "1268670067" } });
    }
};

TEST_F(MakeRule, OneExportWritesBothFilesAndADeletedHeaderIsMadeAgain)
{
    const std::string rule = GroupedMakeRule(FirmwareManual());
    ASSERT_NE(rule.find("build/font.c build/font.h &:"), std::string::npos) << rule;
    const QString project = Path("project");
    ASSERT_TRUE(QDir().mkpath(project + "/font"));
    WriteBytes(project + "/Makefile", rule);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEXIL_EXAMPLES_DIR "/firmware/font/display.chs"),
        project + "/font/display.chs"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEXIL_EXAMPLES_DIR "/firmware/font/board.sea"),
        project + "/font/board.sea"));
    WriteBytes(project + "/main.c",
        "#include \"font.h\"\n#include <stdio.h>\nint main(void)\n{\n"
        "    printf(\"%d %02X\\n\", FONT14_COUNT, font14[0]);\n    return 0;\n}\n");

    // A clean folder, in parallel: the header is there before main.c compiles.
    const CliResult clean = Make({ "-j4" });
    ASSERT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_EQ(Exports(clean.out), 1) << clean.out;
    EXPECT_EQ(RunTool(project + "/firmware", {}, project).out, "95 20\n");

    const CliResult again = Make();
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Exports(again.out), 0) << again.out;

    // Without its header the table is made again, by the one export.
    ASSERT_TRUE(QFile::remove(project + "/build/font.h"));
    const CliResult remade = Make();
    ASSERT_EQ(remade.status, 0) << remade.out << remade.err;
    EXPECT_EQ(Exports(remade.out), 1) << remade.out;
    EXPECT_TRUE(QFileInfo::exists(project + "/build/font.h"));
}

} // namespace
