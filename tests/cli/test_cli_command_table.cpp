// The table of commands is where a command lives: the help lists exactly its
// rows, the manual page documents exactly them and each of their options, and
// the program runs each.

#include "CliFiles.h"
#include "CommandTable.h"
#include "RunCli.h"
#include "RunTool.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> TableCommands()
{
    std::vector<std::string> names;
    for (const Command& command : CommandTable())
        names.emplace_back(command.name);
    return names;
}

// The first word of each line between "Commands:" and the next empty line.
std::vector<std::string> HelpCommands(const std::string& help)
{
    std::vector<std::string> names;
    std::istringstream lines(help.substr(help.find("\nCommands:\n") + 1));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty()) {
        std::istringstream words(line);
        names.emplace_back();
        words >> names.back();
    }
    return names;
}

// ".B vexilpad\-cli NAME" in the synopsis.
std::vector<std::string> ManualPageCommands()
{
    std::vector<std::string> names;
    std::istringstream lines(ReadBytes(QStringLiteral(VEXIL_CLI_MANUAL_PAGE)));
    const std::string start = ".B vexilpad\\-cli ";
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(start))
            names.push_back(line.substr(start.size()));
    }
    return names;
}

TEST_F(CliTest, TheHelpAndTheManualPageNameExactlyTheCommandsOfTheTable)
{
    const std::vector<std::string> table = TableCommands();
    ASSERT_FALSE(table.empty());
    const CliResult help = RunCli({ "--help" });
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(HelpCommands(help.out), table) << help.out;
    EXPECT_EQ(ManualPageCommands(), table);
}

TEST_F(CliTest, EveryCommandOfTheTableRunsAndHasItsOwnHelp)
{
    for (const Command& command : CommandTable()) {
        const QString name = QString::fromUtf8(command.name.data(), command.name.size());
        SCOPED_TRACE(name.toStdString());
        const CliResult help = RunCli({ name, "--help" });
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with("Usage:\n  vexilpad-cli " + name.toStdString() + ' '))
            << help.out;
        for (const OptionSpec& option : command.options)
            EXPECT_NE(help.out.find(std::string("\n  ") + option.name), std::string::npos);
        EXPECT_EQ(RunCli({ "help", name }).out, help.out);

        // Dispatched to the command itself, which wants its input.
        const CliResult bare = RunCli({ name });
        EXPECT_EQ(bare.status, 2);
        EXPECT_TRUE(bare.err.starts_with("vexilpad-cli: no ")) << bare.err;
        EXPECT_TRUE(bare.err.find(" file given\n") != std::string::npos) << bare.err;
    }
}

// The lines of the manual page's part that begins with the given heading and
// ends at the next one of its level or above.
std::vector<std::string> ManualPagePart(const std::string& heading)
{
    std::istringstream lines(ReadBytes(QStringLiteral(VEXIL_CLI_MANUAL_PAGE)));
    std::vector<std::string> part;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (inside
            && (line.starts_with(".SH ")
                || (heading.starts_with(".SS ") && line.starts_with(".SS "))))
            break;
        if (inside)
            part.push_back(line);
        inside = inside || line == heading;
    }
    return part;
}

TEST_F(CliTest, TheManualPageDescribesEveryOptionOfEveryCommandAndReadsWithoutAWarning)
{
    for (const Command& command : CommandTable()) {
        const std::vector<std::string> part = ManualPagePart(".SS " + std::string(command.name));
        for (const OptionSpec& option : command.options) {
            SCOPED_TRACE(std::string(command.name) + ' ' + option.name);
            // A tagged paragraph whose tag starts with the option (.B, .BI, .BR).
            std::string roff;
            for (const char c : std::string_view(option.name))
                roff += c == '-' ? "\\-" : std::string(1, c);
            const auto tag = std::find_if(part.begin(), part.end(), [&](const std::string& line) {
                return line.starts_with(".B") && line.find(' ') != std::string::npos
                    && (line.substr(line.find(' ') + 1) + ' ').starts_with(roff + ' ');
            });
            ASSERT_NE(tag, part.end());
            EXPECT_EQ(*std::prev(tag), ".TP");
            EXPECT_FALSE(std::next(tag) == part.end() || std::next(tag)->starts_with(".TP"));
        }
    }
    for (const char* section : { "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES" })
        EXPECT_FALSE(ManualPagePart(std::string(".SH ") + section).empty()) << section;

    // man-db's warnings, which scripts/setup installs on Debian.
    if (QStandardPaths::findExecutable("dpkg-query").isEmpty())
        return;
    const CliResult man = RunTool("man", { "--warnings", "-l", VEXIL_CLI_MANUAL_PAGE }, {},
        { { "MANWIDTH", "80" }, { "LC_ALL", "C.UTF-8" } });
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_NE(man.out.find("EXIT STATUS"), std::string::npos);
}

} // namespace
