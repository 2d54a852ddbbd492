// --help and COMMAND --help, written from the table of commands.

#include "CommandTable.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Program = "vexilpad-cli";
// Counted in characters and applied by UsageLine alone; summaries, details and option help go out
// with the line breaks they already have.
constexpr std::size_t LineWidth = 90;
constexpr std::string_view UsageIndent = "  ";
// Where the help of an option begins.
constexpr std::size_t OptionHelpColumn = 28;

constexpr std::string_view OptionForms
    = R"(A value may also be attached: --option=VALUE, -oFILE. A long option may be shortened
as long as it names one option; "--" ends the options.)";

constexpr std::string_view ExitStatus
    = R"(Exit status: 0 success, 1 a file failed, 2 usage error; check: 0 nothing found,
1 findings, 2 usage error or a file that cannot be read.)";

// "  vexilpad-cli export FILE.chs -o OUT.c [--layout ...]", wrapped under the
// command's name.
std::string UsageLine(const Command& command)
{
    // The operand goes first and is wrapped like any option; a piece is never split, so an option
    // stays on one line with its value.
    std::vector<std::string> pieces { std::string(command.operand) };
    for (const OptionSpec& option : command.options) {
        std::string piece = option.name;
        if (option.value)
            piece += std::string(" ") + option.value;
        pieces.push_back(option.required ? piece : '[' + piece + ']');
    }
    std::string text = std::string(UsageIndent) + std::string(Program) + ' ';
    // Measured before the command's name is added, so continuation lines start right under that
    // name: 2 spaces, 12 characters of program name and 1 space give column 15.
    const std::size_t indent = text.size();
    text += command.name;
    std::size_t lineStart = 0;
    for (const std::string& piece : pieces) {
        // The 1 is the space before the piece, and a line may be exactly LineWidth long: at 80
        // characters a piece of 9 still fits, one of 10 moves down. After a break the indent
        // stands in for that space.
        if (text.size() - lineStart + 1 + piece.size() > LineWidth) {
            text += '\n';
            lineStart = text.size();
            text += std::string(indent, ' ');
        } else {
            text += ' ';
        }
        text += piece;
    }
    return text + '\n';
}

// "FILE.chs and TABLE may be - for standard input."
std::string StandardInputNote(std::span<const Command> commands)
{
    std::vector<std::string_view> operands;
    for (const Command& command : commands) {
        // Commands that share an operand name it once, in the order of the table.
        if (std::find(operands.begin(), operands.end(), command.operand) == operands.end())
            operands.push_back(command.operand);
    }
    std::string text;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        // The last operand is joined by "and", those before it by commas: "A and B", "A, B and C".
        // A single operand gets neither.
        if (i > 0)
            text += i + 1 == operands.size() ? " and " : ", ";
        text += operands[i];
    }
    return text + " may be - for standard input.\n";
}

std::string OptionLine(std::string left, std::string_view help)
{
    left.insert(0, "  ");
    // At least two spaces must part the option from its help. With its indent, a left side of 26
    // characters is padded to 28; one of 27 keeps its own line and the help starts at the same
    // column below.
    if (left.size() + 2 > OptionHelpColumn)
        left += '\n' + std::string(OptionHelpColumn, ' ');
    else
        left.resize(OptionHelpColumn, ' ');
    return left + std::string(help) + '\n';
}

} // namespace

std::string ProgramHelp()
{
    const std::span<const Command> commands = CommandTable();
    std::string text = "Usage:\n";
    for (const Command& command : commands)
        text += UsageLine(command);
    text += std::string(UsageIndent) + std::string(Program) + " --help | --version\n";
    text += std::string(UsageIndent) + std::string(Program) + " COMMAND --help\n\nCommands:\n";
    // The longest name is needed before the first row is written, so the table is walked twice;
    // the 3 added below is the gap after that name.
    std::size_t nameWidth = 0;
    for (const Command& command : commands)
        nameWidth = std::max(nameWidth, command.name.size());
    for (const Command& command : commands) {
        std::string name(command.name);
        name.resize(nameWidth + 3, ' ');
        text += std::string(UsageIndent) + name + std::string(command.summary) + '\n';
    }
    text += '\n' + StandardInputNote(commands);
    text += std::string(OptionForms) + "\n\n" + std::string(ExitStatus) + '\n';
    return text;
}

std::string CommandHelp(const Command& command)
{
    std::string text = "Usage:\n" + UsageLine(command) + '\n';
    std::string summary(command.summary);
    // The summary stands unchanged in the command list and becomes a sentence here. It must not be
    // empty, as front() needs a character; the cast to unsigned char is needed because toupper is
    // undefined for other negative values.
    summary.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(summary.front())));
    text += summary + ".\n" + std::string(command.details) + "\n\nOptions:\n";
    for (const OptionSpec& option : command.options) {
        std::string left = option.name;
        if (option.value)
            left += std::string(" ") + option.value;
        // The value is repeated after the short form, as in "--option VALUE, -o VALUE".
        if (option.shortName)
            left += std::string(", -") + option.shortName
                + (option.value ? std::string(" ") + option.value : "");
        text += OptionLine(left, option.help);
    }
    // Added by hand because the loop covers only the command's own options; for the same reason
    // the note on option forms is left out below when the command has none.
    text += OptionLine(std::string("-h, ") + HelpOption.name, HelpOption.help);
    text += '\n' + StandardInputNote({ &command, 1 });
    if (!command.options.empty())
        text += std::string(OptionForms) + '\n';
    text += '\n' + std::string(ExitStatus) + '\n';
    return text;
}
