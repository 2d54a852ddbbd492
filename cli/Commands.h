#pragma once

// The commands of vexilpad-cli. Everything here is plain C++: list, check, import and
// export run without loading Qt, so a build that calls them pays only for the
// work. Drawing (render) and the system's date formats need Qt: vexilpad-cli
// hands those commands to a companion before it runs any (CommandNeedsQt), and
// the companion runs them here with hooks that do the Qt part.

#include "CharsetUnit.h"
#include "Errors.h"
#include "StandardOutput.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The Qt part of the commands. Empty in vexilpad-cli, which runs no command
// that would call them.
struct CommandHooks {
    // Runs "render" with the full argument vector; returns the exit status.
    std::function<int(int argc, char** argv)> render;
    // The export's date line in the system's formats, for when SOURCE_DATE_EPOCH
    // is not set.
    std::function<std::string()> systemDateLine;
};

// What of Qt a command line needs: nothing; Qt Core alone for an export dated
// in the system's formats because SOURCE_DATE_EPOCH is unset or empty; the
// drawing libraries for render. An export with a SOURCE_DATE_EPOCH that is no
// number needs nothing: it is reported here as a usage error.
enum class QtNeed { None, Core, Drawing };
QtNeed CommandNeedsQt(int argc, char** argv);

// Runs the command line and returns the exit status: 0 success (check: no
// findings), 1 a file failed (check: findings), 2 usage error.
int RunCommandLine(int argc, char** argv, const CommandHooks& hooks);

// A wrong command line: the message goes to standard error with a hint at
// --help, and the exit status is 2.
struct UsageError {
    std::string message;
};

// "--help" among a command's options.
struct HelpRequest { };

// Options of the form --name VALUE, flags, and positional arguments.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    // The command writes a file named with -o.
    bool takesOutput = false;

    bool flag(const std::string& name) const
    {
        return std::find(flags.begin(), flags.end(), name) != flags.end();
    }
    std::optional<std::string> value(const std::string& name) const
    {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
};

// The arguments after the command. "--option VALUE" and "--option=VALUE" are the
// same; after "--" every argument is a file name, even one that begins with "-".
Arguments ParseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
    const std::vector<std::string>& flagOptions);

// The one file a command reads (what names its kind in messages); "-" is
// standard input. A second name where -o was forgotten is named as that mistake.
std::string OneInput(const Arguments& args, const std::string& what = "charset file");

// One line for the user on standard error. Control characters, which could
// retitle or clear the terminal, are shown as \xNN; bytes that are no UTF-8
// are read as Windows-1252, as a file's text would be.
void PrintMessage(std::string_view line);

// Reports an error on standard error as "vexilpad-cli: " and the text of the
// editor's error box; returns the exit status 1.
int Fail(const std::string& message);
int Fail(const std::exception& error);

// A file that failed to read, named in the message as LocatedMessage names it.
class FileFault : public std::runtime_error {
public:
    FileFault(const std::string& file, const vexil::VexilError& error);
};

// Runs read() and turns a VexilError from it into the FileFault of the file.
template <class Read> void ReadingFile(const std::string& file, Read&& read)
{
    try {
        read();
    } catch (const vexil::VexilError& error) {
        throw FileFault(file, error);
    }
}

// A file a command reads, with the words that name it in a message.
struct InputFile {
    const char* role; // "input file", "assignment file"
    std::string path;
};

// Throws an IoError naming both when the output ("-": standard output) is one
// of the inputs, however it is reached: writing it would destroy the input.
void RefuseOutputOverInputs(const std::string& output, const std::vector<InputFile>& inputs);

// Reads the charset ("-": standard input); on a failure the entries read
// before it stay and the error is returned for the caller to report after
// using them.
std::optional<FileFault> ReadInput(const std::string& file, vexil::Charset& charset);
