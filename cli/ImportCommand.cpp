// "vexilpad-cli import": a C table, or a plain list of numbers, back into a
// charset.

#include "CommandTable.h"
#include "TableOptions.h"

#include "CIdentifier.h"
#include "Errors.h"
#include "InputFiles.h"
#include "StandardInput.h"
#include "cimport/CTableImport.h"
#include "file/FileAccess.h"
#include "file/InterruptibleFileOps.h"
#include "formats/CharsetFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace vexil;

namespace {

// --first-code: a wrong one is a wrong command line.
std::uint32_t FirstCodeFromText(const std::string& text)
{
    try {
        return ParseFirstCode(text);
    } catch (const ConversionError& error) {
        throw UsageError(error.what());
    }
}

// Each --name with the --first-code after it; one before the first --name is
// the first array's.
std::vector<CTableArray> ArraysFrom(const Arguments& args)
{
    // Walks the options in command-line order, since a --first-code belongs to whichever --name
    // came last before it.
    std::vector<CTableArray> arrays;
    // Holds a --first-code seen before any --name until the first array exists to take it.
    std::optional<std::uint32_t> leading;
    const auto twice = [](const std::string& name) {
        return UsageError(name.empty() ? "option --first-code given twice"
                                       : "option --first-code given twice for the array " + name);
    };
    for (const auto& [option, value] : args.sequence) {
        if (option == "--name") {
            RequireArrayName(value);
            for (const CTableArray& array : arrays) {
                if (array.name == value)
                    throw UsageError("option --name names the array " + value + " twice");
            }
            // Only the first array takes the leading code: "--first-code 32 --name a --name b"
            // gives a 32 and leaves b without one. A further --first-code right after "--name a"
            // would then be refused, as a has its code already.
            arrays.push_back({ value, arrays.empty() ? leading : std::nullopt });
        } else if (option == "--first-code") {
            const std::uint32_t code = FirstCodeFromText(value);
            // The reference is used only within this pass: a later push_back may move the arrays.
            std::optional<std::uint32_t>& slot = arrays.empty() ? leading : arrays.back().firstCode;
            if (slot)
                throw twice(arrays.empty() ? std::string() : arrays.back().name);
            slot = code;
        }
    }
    // Without any --name a single unnamed entry carries the leading code, if there is one, so the
    // result is never empty.
    if (arrays.empty())
        arrays.push_back({ {}, leading });
    return arrays;
}

// -D and -U in the order given.
std::vector<cimport::MacroOption> MacrosFrom(const Arguments& args)
{
    std::vector<cimport::MacroOption> macros;
    for (const auto& [option, value] : args.sequence) {
        if (option != "--define" && option != "--undefine")
            continue;
        const bool undefine = option == "--undefine";
        // For --define the name ends at the first '=' or '(', so "MAX(a,b)=a" gives MAX, and a
        // value with neither is all name. For --undefine the whole value must be the name, so
        // "A=1" fails the check below.
        const std::string name
            = value.substr(0, undefine ? value.size() : value.find_first_of("=("));
        if (!IsCIdentifier(name))
            throw UsageError("option " + option + " needs a macro name, not '" + value + "'");
        // "F(x)=x" passes through its ")=" and "F(x)" through its last character, while "F(x" is
        // refused.
        if (!undefine && value.size() > name.size() && value[name.size()] == '('
            && value.find(")=") == std::string::npos && value.back() != ')')
            throw UsageError("option --define: the parameters of '" + value + "' have no ')'");
        // The value is passed on whole, with parameters and body; the name was cut out only to
        // check it.
        macros.push_back({ value, undefine });
    }
    return macros;
}

} // namespace

// The options are checked before the table is read, and the output is written only after the
// import has succeeded, so a table that fails to import leaves an existing output file as it was.
int RunImport(const CommandRun& run)
{
    const Arguments& args = run.args;
    const std::string input = OneInput(args, "table file");
    const auto output = args.value("-o");
    if (!output)
        throw UsageError("no output file given (-o FONT.chs, or -o - for standard output)");

    CTableSettings settings;
    settings.format = LayoutOption(args.value("--layout"));
    // A table indexed by code is a word table whose first entry is the code
    // --first-code gives (the header's NAME_FIRST).
    if (settings.format == efIndexedWordArray)
        settings.format = efWordArray;
    settings.highByteFirst = !args.flag("--low-byte-first");
    settings.arrays = ArraysFrom(args);
    settings.macros = MacrosFrom(args);
    for (const std::string& folder : args.list("--include-dir"))
        settings.includeDirs.push_back(PathFromUtf8(folder));
    std::vector<InputFile> headers;
    for (const std::string& header : args.list("--include")) {
        if (header == "-")
            throw UsageError("--include names a header file, not standard input");
        settings.includes.push_back(PathFromUtf8(header));
        headers.push_back({ "header file", header });
    }
    // Covers the --include headers only; the table and the assignment file are handed with the
    // output to AssignmentForOutput below.
    RefuseOutputOverInputs(*output, headers);

    settings.assignment = AssignmentForOutput(*output, input, args.value("--assignment"));
    CTableImport result;
    // The result is declared outside because the lambda returns nothing; a VexilError from either
    // import leaves as a FileFault that names the input.
    ReadingFile(input, [&] {
        if (input != "-") {
            result = ImportCTable(PathFromUtf8(input), settings);
            return;
        }
        StandardInput source;
        result = ImportCTable(source, settings);
    });
    if (*output == "-") {
        run.out.writeBytes(FormatCharsetFile(result.charset));
        run.out.finish();
    } else {
        // Lives only in this branch, so held-back signals are let through before the notes below:
        // after a pending Ctrl-C the program ends here and prints none of them.
        InterruptibleFileOps ops;
        WriteCharsetFile(PathFromUtf8(*output), result.charset, ops);
    }
    // Notes and the count go to standard error, so they never mix with a charset written to
    // standard output, and they come after the writing, so a failed write is not followed by a
    // count.
    const std::string source = std::string(MessagePrefix) + InputName(input) + ": ";
    for (const std::string& note : result.notes)
        PrintMessage(source + note);
    PrintMessage(source + "read " + std::to_string(result.charset.size())
        + (result.charset.size() == 1 ? " entry" : " entries"));
    return 0;
}
