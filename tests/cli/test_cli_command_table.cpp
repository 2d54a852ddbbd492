// The table of commands is where a command lives: the help lists exactly its
// rows, the manual page documents exactly them, and the program runs each.

#include "CliFiles.h"
#include "CommandTable.h"
#include "RunCli.h"

#include <gtest/gtest.h>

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

// ".B vexilpad-cli NAME" in the synopsis.
std::vector<std::string> ManualPageCommands()
{
    std::vector<std::string> names;
    std::istringstream lines(ReadBytes(QStringLiteral(VEXIL_CLI_MANUAL_PAGE)));
    const std::string start = ".B vexilpad-cli ";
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

} // namespace
