// The table of commands. A command is a row here and a Run function in a file
// of its own (ListCommand.cpp, ...); nothing else names it.

#include "CommandTable.h"

#include <array>
#include <cassert>

// The handlers, one file each.
int RunList(const CommandRun& run);
// The handlers are declared by hand here, not through a header, so a definition with other
// parameters shows up only when the program is linked.
int RunExport(const CommandRun& run);
int RunImport(const CommandRun& run);
// Catches an unreadable file itself and returns 2, since an exception that reached RunCommandLine
// would end with 1, the status that means findings here.
int RunCheck(const CommandRun& run);

namespace {

// Each program brings its own render: the PNG needs vexilpad-cli-qt.
int RunRenderHook(const CommandRun& run)
{
    // RunCommand calls startCompanion first when a Drawing row meets an empty render hook, and
    // that call returns only by throwing, so the hook is set by the time this runs. Without
    // asserts, calling an empty std::function would throw std::bad_function_call and end with
    // status 1.
    assert(run.hooks.render && "render needs the drawing companion");
    // The hook gets the raw argument vector, not run.args, although ParseOptions has already
    // accepted it.
    return run.hooks.render(run.argc, run.argv);
}

// Help text only: ParseOptions tests whether an option's value text is null, never what it says,
// so a layout name is not checked there.
constexpr const char* Layouts = "byte|byte-code|word|code-data|indexed";

// The parser numbers long options by their index, so rows may be reordered freely. Long names may
// be shortened, so a new one can break a short form in use: --lo is already refused as ambiguous
// between --layout and --low-byte-first. The -o row also sets takesOutput, which lets OneInput
// recognise a forgotten -o. An option with a value that is not marked repeatable is refused when
// given twice.
constexpr OptionSpec ExportOptions[] = {
    { "-o", "OUT.c", "the C source to write; - writes it to standard output", true },
    { "--layout", Layouts, "the table's layout (default byte-code)" },
    { "--low-byte-first", nullptr, "each word low byte first (default high byte first)" },
    { "--name", "NAME", "the array name, a C identifier (default charset)" },
    { "--preceding", "TEXT", "text before the table" },
    { "--succeeding", "TEXT", "text after the table" },
    { "--assignment", "FILE.sea", "the segments' output bits (default each on its own bit)" },
    { "--header", "FILE.h", "also write a header declaring the arrays and NAME_COUNT" },
    { "--force", nullptr, "replace a header that no export wrote" },
    { "--stdint", nullptr, "uint8_t and uint16_t from <stdint.h> as the element types" },
    { "--attribute", "TEXT", "text after each array's brackets (PROGMEM, a section)" },
    { "--newline", "crlf|lf", "the line ends (default crlf)" },
};

// The last fields are required, repeatable and the short letter, so false must be written out to
// reach the second. Repeated values are kept per option in lists, which loses their order across
// options; sequence keeps it, as a --first-code that belongs to the --name before it needs. -DX=1
// is stored under "--define" with the value "X=1". A new letter must not be h, which is taken as
// help before the options are searched.
constexpr OptionSpec ImportOptions[] = {
    { "-o", "FILE.chs", "the charset to write; - writes it to standard output", true },
    { "--layout", Layouts, "the table's layout (default byte-code)" },
    { "--low-byte-first", nullptr, "each word low byte first (default high byte first)" },
    { "--name", "ARRAY", "an array to read (default the one that fits); may be repeated", false,
        true },
    { "--first-code", "N", "the first code of the --name before it, when the table has none", false,
        true },
    { "--include", "FILE", "a header read before the table; may be repeated", false, true },
    { "--include-dir", "DIR", "a folder searched for #include files; may be repeated", false, true,
        'I' },
    { "--define", "NAME[=VALUE]", "defines a macro, also NAME(ARGS)=BODY; may be repeated", false,
        true, 'D' },
    { "--undefine", "NAME", "forgets a macro defined before it; may be repeated", false, true,
        'U' },
    { "--assignment", "FILE.sea", "the output bit each segment took (default each its own)" },
};

// Parsed before the hook or the companion is called, so an unknown option ends with status 2 and
// no companion is started. The range of --scale is not checked by that parse.
constexpr OptionSpec RenderOptions[] = {
    { "-o", "OUT.svg|OUT.png", "the picture to write, SVG or PNG by its ending", true },
    { "--text", "TEXT", "the text as a row of digits instead of every entry" },
    { "--join-dots", nullptr, "with --text, a . or , lights the point or comma before it" },
    { "--scale", "N", "the size of a digit, 1 to 16 (default 1)" },
};

// There is no -o here, so takesOutput stays false and a second file name is reported as "more than
// one charset file given" instead of with the hint about -o.
constexpr OptionSpec CheckOptions[] = {
    { "--assignment", "FILE.sea", "also check the assignment of segments to output bits" },
    { "--ascii", nullptr, "also report the printable ASCII codes without an entry" },
};

// The array's size is deduced, so a new row needs no count changed. Each row holds a span over an
// option array above, which must therefore have static storage; the empty braces of list leave it
// with help as its only option. A row marked QtNeed::Drawing goes to a companion when the program
// has no render hook. "help" cannot name a command, because RunCommand answers that word before it
// looks here.
constexpr std::array Commands {
    Command { "list", "FILE.chs", "prints one line per entry: index, code and segment word", {},
        R"(The fields are separated by tabs and written as the charset grid shows them.
When the file fails, the entries read before the fault are printed first.)",
        QtNeed::None, RunList },
    Command { "export", "FILE.chs", "writes the C source that the editor's export writes",
        ExportOptions,
        R"(The defaults are the editor's (byte-code, high byte first, name "charset",
empty texts, each segment on its own bit). NAME must be a C identifier; the texts
must be writable in Windows-1252, the encoding of the file. Bits 14 and 15, the
decimal point and the comma, go to the bits of the assignment's dp and comma
lines; entries whose marks it does not export are named on standard error, and
the file is written all the same.
With --header the source includes the header first (#include "FILE.h", by its
file name), which declares each array extern with its size, inside extern "C"
for C++, and the number of entries as the macro NAME_COUNT (NAME in upper
case), under an include guard made from the file name. The charset needs at
least one entry then: C allows no array without entries. The source checks
NAME_COUNT with #if and stops the build with #error when the header it finds
is not its own. A header that no export wrote is replaced only with --force.
With a header NAME may be no C++ keyword either (class, new...). The source
and the header are written as one: both new, or both old whatever fails.
A file whose bytes would not change is left untouched, its time too.
The date line is SOURCE_DATE_EPOCH's moment (seconds since 1970) when it is
set, otherwise the current time, both in UTC in one fixed form that no
language setting changes ("15 Mar 2010 16:41:07 UTC").)",
        QtNeed::None, RunExport },
    Command { "import", "TABLE", "reads a C table, or a plain list of numbers, back into a charset",
        ImportOptions,
        R"(The options say how export laid the table out, with the same defaults.
Without --name the file must hold one array that fits the layout (code-data:
ARRAY_code and ARRAY_data, or one array of code and word entries); several are an
error. The file is read through C's preprocessor: macros, #include (beside the
file, then -I), and of a conditional the branch C takes, with a note. Values are C
constant expressions of numbers and names. Entries may be rows in braces or
structs, and [INDEX] = gives the index. Several --name read several arrays into one
charset in that order. Without codes in the table, the entry of index i gets the
code N+i (N from 0 to 0xFF, default 0, or after the array before). Output bits that
no segment takes are dropped and reported; the bit of an assignment's dp (comma)
comes back as bit 14 (15).)",
        QtNeed::None, RunImport },
    Command { "render", "FILE.chs", "draws every entry with its code, or a text, as a picture",
        RenderOptions,
        R"(With --text the text is drawn as a row of digits, an unlit digit where the
charset has no entry. With --join-dots a . or , right after a character lights
that digit's decimal point or comma instead of taking a digit of its own (3.14
takes three digits); one at the start or after a joined dot keeps its digit.
Bits 14 and 15 of a word are drawn as the decimal point and the comma.
N is a whole number from 1 to 16, the size of one digit in multiples of
90 x 134 pixels.)",
        QtNeed::Drawing, RunRenderHook },
    Command { "check", "FILE.chs",
        "reports duplicate codes, stray bits and, with --ascii, missing codes", CheckOptions,
        R"(Reports duplicate codes, segment words with a decimal point or comma (bit 14
or 15) that the assignment does not export, with --ascii the printable ASCII
codes (0x21 to 0x7E) without an entry and, with an assignment, segments and
marks sharing a bit and bit numbers outside 0 to 15 (the reader takes the
nearest).
As a build gate: exits with 0 when it finds nothing, 1 when it finds anything,
2 for a usage error or a file that cannot be read.)",
        QtNeed::None, RunCheck },
};

} // namespace

// A view of the static array, not a copy, so it and the pointers from FindCommand stay valid while
// the program runs.
std::span<const Command> CommandTable()
{
    return Commands;
}

// Command names must match whole and in the same case: "exp" finds nothing, although long options
// may be shortened.
const Command* FindCommand(std::string_view name)
{
    for (const Command& command : Commands) {
        if (command.name == name)
            return &command;
    }
    // Also the result for an empty name; CommandNamed turns it into a UsageError, so the exit
    // status is 2.
    return nullptr;
}
