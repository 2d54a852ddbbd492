#pragma once

// The options of a command, and the parse of its arguments: getopt_long, so the
// forms every tool takes work here too ("--name VALUE", "--name=VALUE",
// "-oFILE", a long option shortened while it stays unambiguous, "--" ending
// the options, "-" as a file name).

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One option of a command, as its help shows it.
struct OptionSpec {
    const char* name; // "-o" or "--layout"
    const char* value; // what the value is ("OUT.c"); nullptr for a flag
    const char* help;
    // Shown without brackets in the usage line; the command itself says
    // what is missing.
    bool required = false;
    // May be given more than once; each value is kept, in order.
    bool repeatable = false;
    // A short form of a long option ('D' for -D and -DVALUE); 0 for none.
    char shortName = 0;
};

// Every command takes it, and -h.
inline constexpr OptionSpec HelpOption { "--help", nullptr, "shows this help" };

// A wrong command line: the message goes to standard error with a hint at
// --help, and the exit status is 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options with their values, flags, and positional arguments.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    // The values of a repeatable option, in the order given.
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<std::string> flags;
    // Every option with a value, by its name, in the order given.
    std::vector<std::pair<std::string, std::string>> sequence;
    // The command writes a file named with -o.
    bool takesOutput = false;
    // --help (or -h) came before any error; nothing after it was read.
    bool help = false;

    bool flag(const std::string& name) const
    {
        return std::find(flags.begin(), flags.end(), name) != flags.end();
    }
    std::vector<std::string> list(const std::string& name) const
    {
        const auto found = lists.find(name);
        return found == lists.end() ? std::vector<std::string> {} : found->second;
    }
    std::optional<std::string> value(const std::string& name) const
    {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
};

// Whether a word asks for help: "--help", "-h", and on Windows "/?" as its own
// commands take it.
bool AsksForHelp(std::string_view word);

// The arguments after the command (argv[2] on). A wrong option, a missing
// value or one given twice is a UsageError.
Arguments ParseOptions(int argc, char** argv, std::span<const OptionSpec> options);

// The same parse, for options named in two lists.
Arguments ParseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
    const std::vector<std::string>& flagOptions);

// The one file a command reads (what names its kind in messages); "-" is
// standard input. A second name where -o was forgotten is named as that mistake.
std::string OneInput(const Arguments& args, const std::string& what = "charset file");
