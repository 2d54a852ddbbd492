// "vexilpad-cli import": a C table, or a plain list of numbers, back into a
// charset.

#include "CommandTable.h"
#include "TableOptions.h"

#include "Errors.h"
#include "InputFiles.h"
#include "StandardInput.h"
#include "cimport/CTableImport.h"
#include "file/FileAccess.h"
#include "file/InterruptibleFileOps.h"
#include "formats/CharsetFile.h"

#include <cstdint>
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

} // namespace

int RunImport(const CommandRun& run)
{
    const Arguments& args = run.args;
    const std::string input = OneInput(args, "table file");
    const auto output = args.value("-o");
    if (!output)
        throw UsageError("no output file given (-o FONT.chs, or -o - for standard output)");

    CTableSettings settings;
    settings.format = LayoutOption(args.value("--layout"));
    settings.highByteFirst = !args.flag("--low-byte-first");
    CTableArray array;
    if (const auto name = args.value("--name")) {
        RequireIdentifier(*name);
        array.name = *name;
    }
    array.firstCode = FirstCodeFromText(args.value("--first-code").value_or("0"));
    settings.arrays.push_back(std::move(array));
    std::vector<InputFile> headers;
    for (const std::string& header : args.list("--include")) {
        if (header == "-")
            throw UsageError("--include names a header file, not standard input");
        settings.includes.push_back(PathFromUtf8(header));
        headers.push_back({ "header file", header });
    }
    RefuseOutputOverInputs(*output, headers);

    settings.assignment = AssignmentForOutput(*output, input, args.value("--assignment"));
    CTableImport result;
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
        InterruptibleFileOps ops;
        WriteCharsetFile(PathFromUtf8(*output), result.charset, ops);
    }
    const std::string source = std::string(MessagePrefix) + InputName(input) + ": ";
    for (const std::string& note : result.notes)
        PrintMessage(source + note);
    PrintMessage(source + "read " + std::to_string(result.charset.size())
        + (result.charset.size() == 1 ? " entry" : " entries"));
    return 0;
}
