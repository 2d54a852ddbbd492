// The table of commands. A command is a row here and a Run function in a file
// of its own (ListCommand.cpp, ...); nothing else names it.

#include "CommandTable.h"

#include <array>
#include <cassert>

// The handlers, one file each.
int RunList(const CommandRun& run);
int RunExport(const CommandRun& run);
int RunImport(const CommandRun& run);
int RunCheck(const CommandRun& run);

namespace {

// Drawn by vexilpad-cli-qt, which brings the hook.
int RunRenderHook(const CommandRun& run)
{
    assert(run.hooks.render && "render needs the drawing companion");
    return run.hooks.render(run.argc, run.argv);
}

constexpr const char* Layouts = "byte|byte-code|word|code-data";

constexpr OptionSpec ExportOptions[] = {
    { "-o", "OUT.c", "the C source to write; - writes it to standard output", true },
    { "--layout", Layouts, "the table's layout (default byte-code)" },
    { "--low-byte-first", nullptr, "each word low byte first (default high byte first)" },
    { "--name", "NAME", "the array name, a C identifier (default charset)" },
    { "--preceding", "TEXT", "text before the table" },
    { "--succeeding", "TEXT", "text after the table" },
    { "--assignment", "FILE.sea", "the segments' output bits (default each on its own bit)" },
};

constexpr OptionSpec ImportOptions[] = {
    { "-o", "FILE.chs", "the charset to write; - writes it to standard output", true },
    { "--layout", Layouts, "the table's layout (default byte-code)" },
    { "--low-byte-first", nullptr, "each word low byte first (default high byte first)" },
    { "--name", "ARRAY", "the array to read (default the one that fits the layout)" },
    { "--include", "FILE", "a header of names the table uses; may be repeated", false, true },
    { "--first-code", "N", "the code of the first entry when the table has none (default 0)" },
    { "--assignment", "FILE.sea", "the output bit each segment took (default each its own)" },
};

constexpr OptionSpec RenderOptions[] = {
    { "-o", "OUT.svg|OUT.png", "the picture to write, SVG or PNG by its ending", true },
    { "--text", "TEXT", "the text as a row of digits instead of every entry" },
    { "--scale", "N", "the size of a digit, 1 to 16 (default 1)" },
};

constexpr OptionSpec CheckOptions[] = {
    { "--assignment", "FILE.sea", "also check the assignment of segments to output bits" },
};

constexpr std::array Commands {
    Command { "list", "FILE.chs", "prints one line per entry: index, code and segment word", {},
        R"(The fields are separated by tabs and written as the charset grid shows them.
When the file fails, the entries read before the fault are printed first.)",
        QtNeed::None, RunList },
    Command { "export", "FILE.chs", "writes the C source that the editor's export writes",
        ExportOptions,
        R"(The defaults are the editor's (byte-code, high byte first, name "charset",
empty texts, each segment on its own bit). NAME must be a C identifier; the texts
must be writable in Windows-1252, the encoding of the file.
The date line comes from SOURCE_DATE_EPOCH (seconds since 1970, UTC) when it
is set, in a format that does not depend on the language settings; otherwise
from the current time in the system's formats, as the editor writes it.)",
        QtNeed::Core, RunExport },
    Command { "import", "TABLE", "reads a C table, or a plain list of numbers, back into a charset",
        ImportOptions,
        R"(The options say how export laid the table out, with the same defaults.
Without --name the file must hold one array that fits the layout (code-data:
ARRAY_code and ARRAY_data, or one array of code and word entries); several, or
one inside an #if branch, are an error. Values are C constant expressions of
numbers and names; the names come from the file and the --include headers
(quoted #include lines are not followed). Entries may be rows in braces or
structs, and [INDEX] = gives the index. Without codes in the table, the entry
of index i gets the code N+i (N from 0 to 0xFF, default 0). Output bits that no
segment takes are dropped and reported.)",
        QtNeed::None, RunImport },
    Command { "render", "FILE.chs", "draws every entry with its code, or a text, as a picture",
        RenderOptions,
        R"(With --text the text is drawn as a row of digits, an unlit digit where the
charset has no entry. N is a whole number from 1 to 16, the size of one digit
in multiples of 90 x 134 pixels.)",
        QtNeed::Drawing, RunRenderHook },
    Command { "check", "FILE.chs",
        "reports duplicate codes, missing printable codes and stray bits", CheckOptions,
        R"(Reports duplicate codes, printable ASCII codes without an entry, segment
words with bit 14 or 15 set and, with an assignment, segments sharing a bit
and bit numbers outside 0 to 15 (the reader takes the nearest of them).
Exits with 1 when it finds anything.)",
        QtNeed::None, RunCheck },
};

} // namespace

std::span<const Command> CommandTable()
{
    return Commands;
}

const Command* FindCommand(std::string_view name)
{
    for (const Command& command : Commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}
