#pragma once

// The commands of vexilpad-cli: one row each, which the dispatch, the help,
// and the choice of a companion all read.

#include "Arguments.h"
#include "Commands.h"

#include <span>
#include <string>
#include <string_view>

// What a command is run with.
struct CommandRun {
    const Arguments& args;
    int argc;
    char** argv;
    const CommandHooks& hooks;
    StandardOutput& out;
};

struct Command {
    std::string_view name;
    // What it reads, before the options: "FILE.chs".
    std::string_view operand;
    std::string_view summary;
    std::span<const OptionSpec> options;
    // The rest of its help: a paragraph wrapped as it is to be shown.
    std::string_view details;
    // What of Qt it needs, which a companion brings.
    QtNeed qt;
    // Returns the exit status (check: 1 for findings, 2 for a file it cannot
    // read); an error is thrown.
    int (*run)(const CommandRun& run);
};

std::span<const Command> CommandTable();
// The row of the command named so, or nullptr.
const Command* FindCommand(std::string_view name);

// "Usage:" and every command's usage line, the commands with their summaries,
// what all commands share.
std::string ProgramHelp();
// The command's usage line, what it does, its options.
std::string CommandHelp(const Command& command);
