// "vexilpad-cli export": the C source that the editor's export writes.

#include "CommandTable.h"
#include "TableOptions.h"

#include "Errors.h"
#include "Utilities.h"
#include "file/FileAccess.h"
#include "file/InterruptibleFileOps.h"
#include "formats/CSourceWriter.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

using namespace vexil;

namespace {

// SOURCE_DATE_EPOCH or the current time, in a form no language setting
// changes: a build log reads the same on every machine.
std::string ExportDateLine()
{
    try {
        return BuildDateLine();
    } catch (const ConversionError& error) {
        throw UsageError(error.what());
    }
}

// --header: a file the source includes by its name, never one of the files
// the export reads or the source itself.
void PrepareHeader(const std::string& header, const std::string& output, const std::string& input,
    const std::optional<std::string>& sea, CSourceSettings& settings)
{
    if (header == "-")
        throw UsageError("--header needs a file name: the source includes the header by its name");
    const auto path = PathFromUtf8(header);
    try {
        settings.headerName = HeaderIncludeName(path);
    } catch (const ConversionError& error) {
        throw UsageError(error.what());
    }
    // Standard output sent to the header would end up in the file that the
    // header's rename has already taken away.
    if (output == "-") {
        RefuseOutputOverInputs(output, { { "header file", header } });
    } else {
        const auto source = PathFromUtf8(output);
        std::error_code ignored;
        if (SameFile(path, source)
            || std::filesystem::absolute(path, ignored).lexically_normal()
                == std::filesystem::absolute(source, ignored).lexically_normal()) {
            throw UsageError("--header and -o name the same file '" + output + "'");
        }
    }
    std::vector<InputFile> inputs { { "input file", input } };
    if (sea)
        inputs.push_back({ "assignment file", *sea });
    RefuseOutputOverInputs(header, inputs);
}

} // namespace

int RunExport(const CommandRun& run)
{
    const Arguments& args = run.args;
    const std::string input = OneInput(args);
    const auto output = args.value("-o");
    if (!output)
        throw UsageError("no output file given (-o OUT.c, or -o - for standard output)");

    CSourceSettings settings;
    settings.format = LayoutOption(args.value("--layout"));
    settings.highByteFirst = !args.flag("--low-byte-first");
    // Arguments arrive in UTF-8; the file is Windows-1252, with CR LF line ends.
    // A character the file's encoding lacks would silently become '?'.
    auto text = [&](const char* option, const char* fallback) {
        const auto given = args.value(option);
        if (!given)
            return std::string(fallback);
        if (const auto outside = FirstCharOutsideCp1252(*given)) {
            throw UsageError(std::string(option) + ": " + QuoteText(*outside)
                + " cannot be written in Windows-1252, the encoding of the C source");
        }
        return Cp1252FromUtf8(*given);
    };
    if (const auto name = args.value("--name"))
        RequireIdentifier(*name);
    settings.arrayName = text("--name", "charset");
    settings.precedingCode = text("--preceding", "");
    settings.succeedingCode = text("--succeeding", "");
    settings.dateLine = ExportDateLine();

    const auto sea = args.value("--assignment");
    const auto header = args.value("--header");
    if (header)
        PrepareHeader(*header, *output, input, sea, settings);
    settings.assignment = AssignmentForOutput(*output, input, sea);
    Charset charset;
    if (auto fault = ReadInput(input, charset))
        throw std::move(*fault);
    if (header && charset.entries().empty())
        throw FileFault(input, VexilError(std::string(EmptyCharsetHeaderMessage)));
    InterruptibleFileOps ops;
    if (*output == "-") {
        if (header)
            WriteCHeaderFile(PathFromUtf8(*header), charset, settings, ops);
        WriteCSource(
            charset, settings, [&run](std::string_view piece) { run.out.writeBytes(piece); });
        run.out.finish();
        return 0;
    }
    if (header)
        WriteCSourceFiles(PathFromUtf8(*output), PathFromUtf8(*header), charset, settings, ops);
    else
        WriteCSourceFile(PathFromUtf8(*output), charset, settings, ops);
    return 0;
}
