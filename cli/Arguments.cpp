#include "Arguments.h"

#include <cstring>
#include <getopt.h>

namespace {

// getopt_long's codes: a short option is its letter, a long one this plus its
// index among the options.
constexpr int LongOptionBase = 0x100;
constexpr int HelpCode = LongOptionBase - 1;
// A positional argument, when the option string begins with '-'.
constexpr int PositionalCode = 1;

bool IsLong(const OptionSpec& spec)
{
    return std::strncmp(spec.name, "--", 2) == 0;
}

// The option an argument names, without "=VALUE"; a short option's argument
// is shown whole ("-dash.chs").
std::string OptionWord(std::string_view argument)
{
    if (argument.starts_with("--"))
        argument = argument.substr(0, argument.find('='));
    return std::string(argument);
}

// getopt_long says only "unknown" for a prefix of two options.
std::vector<std::string> LongOptionsStartingWith(
    std::span<const OptionSpec> options, std::string_view word)
{
    std::vector<std::string> names;
    for (const OptionSpec& spec : options) {
        if (IsLong(spec) && std::string_view(spec.name).starts_with(word))
            names.emplace_back(spec.name);
    }
    if (std::string_view(HelpOption.name).starts_with(word))
        names.emplace_back(HelpOption.name);
    return names;
}

[[noreturn]] void RefuseOption(std::span<const OptionSpec> options, std::string_view argument)
{
    const std::string word = OptionWord(argument);
    const auto candidates = LongOptionsStartingWith(options, word);
    if (!word.starts_with("--") || candidates.size() < 2)
        throw UsageError("unknown option " + word);
    std::string names;
    for (const std::string& name : candidates)
        names += (names.empty() ? "" : ", ") + name;
    throw UsageError("option " + word + " is ambiguous (" + names + ")");
}

} // namespace

bool AsksForHelp(std::string_view word)
{
#ifdef _WIN32
    if (word == "/?")
        return true;
#endif
    return word == "--help" || word == "-h";
}

Arguments ParseOptions(int argc, char** argv, std::span<const OptionSpec> options)
{
    // '-': positional arguments come back in order, whatever POSIXLY_CORRECT
    // says; ':': a missing value is told apart from an unknown option.
    std::string shortOptions = "-:h";
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const OptionSpec& spec = options[i];
        if (IsLong(spec)) {
            longOptions.push_back({ spec.name + 2, spec.value ? required_argument : no_argument,
                nullptr, LongOptionBase + static_cast<int>(i) });
            if (spec.shortName) {
                shortOptions += spec.shortName;
                if (spec.value)
                    shortOptions += ':';
            }
        } else {
            shortOptions += spec.name[1];
            if (spec.value)
                shortOptions += ':';
        }
    }
    longOptions.push_back({ HelpOption.name + 2, no_argument, nullptr, HelpCode });
    longOptions.push_back({});
    const auto specOf = [&](int code) -> const OptionSpec* {
        if (code == HelpCode)
            return &HelpOption;
        if (code >= LongOptionBase)
            return &options[static_cast<std::size_t>(code - LongOptionBase)];
        for (const OptionSpec& spec : options) {
            if ((!IsLong(spec) && spec.name[1] == code)
                || (spec.shortName && spec.shortName == code))
                return &spec;
        }
        return nullptr;
    };

    Arguments args;
    args.takesOutput = specOf('o') != nullptr;
    // The command's word stands where getopt expects the program's name.
    const int count = argc - 1;
    char** const words = argv + 1;
    // getopt keeps its place in globals: 0 starts a new scan, on glibc and
    // MinGW-w64 alike. This program parses one command line at a time.
    opterr = 0;
    optind = 0;
    for (;;) {
        // No option here takes a cluster (-ab), so each call reads the
        // argument at optind.
        const int at = std::max(optind, 1);
        const std::string_view argument = at < count ? words[at] : "";
        const int code
            = getopt_long(count, words, shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1)
            break;
        if (code == PositionalCode) {
            if (AsksForHelp(optarg)) {
                args.help = true;
                return args;
            }
            args.positional.emplace_back(optarg);
            continue;
        }
        if (code == HelpCode || code == 'h') {
            args.help = true;
            return args;
        }
        const OptionSpec* spec = specOf(code == ':' || code == '?' ? optopt : code);
        if (code == ':')
            throw UsageError(std::string("option ") + spec->name + " needs a value");
        // optopt names a known option only when it was given a value it does not take.
        if (code == '?' && spec && IsLong(*spec))
            throw UsageError(std::string("option ") + spec->name + " takes no value");
        if (code == '?' || !spec)
            RefuseOption(options, argument);
        if (spec->value)
            args.sequence.emplace_back(spec->name, optarg);
        if (!spec->value) {
            args.flags.emplace_back(spec->name);
        } else if (spec->repeatable) {
            args.lists[spec->name].emplace_back(optarg);
        } else if (!args.values.emplace(spec->name, optarg).second) {
            throw UsageError(std::string("option ") + spec->name + " given twice");
        }
    }
    // After "--".
    for (int i = std::max(optind, 1); i < count; ++i)
        args.positional.emplace_back(words[i]);
    return args;
}

Arguments ParseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
    const std::vector<std::string>& flagOptions)
{
    std::vector<OptionSpec> options;
    for (const std::string& name : valueOptions)
        options.push_back({ name.c_str(), "VALUE", "" });
    for (const std::string& name : flagOptions)
        options.push_back({ name.c_str(), nullptr, "" });
    return ParseOptions(argc, argv, options);
}

std::string OneInput(const Arguments& args, const std::string& what)
{
    if (args.takesOutput && !args.value("-o") && args.positional.size() == 2) {
        throw UsageError("no output file given: write -o before '" + args.positional[1]
            + "' to write the result there");
    }
    if (args.positional.size() != 1) {
        throw UsageError(
            args.positional.empty() ? "no " + what + " given" : "more than one " + what + " given");
    }
    return args.positional.front();
}
