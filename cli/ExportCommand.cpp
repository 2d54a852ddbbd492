// "vexilpad-cli export": the C source that the editor's export writes.

#include "CommandTable.h"
#include "TableOptions.h"

#include "CSourceWriter.h"
#include "Errors.h"
#include "FileAccess.h"
#include "InterruptibleFileOps.h"
#include "Utilities.h"

#include <cassert>
#include <optional>
#include <string>
#include <string_view>

using namespace vexil;

namespace {

// With SOURCE_DATE_EPOCH set the build wants the same file on every machine;
// without it the export is dated as the editor dates it.
std::string ExportDateLineForBuild(const CommandHooks& hooks)
{
    std::optional<std::string> reproducible;
    try {
        reproducible = ReproducibleDateLine();
    } catch (const ConversionError& error) {
        throw UsageError(error.what());
    }
    if (reproducible)
        return *reproducible;
    assert(hooks.systemDateLine && "the date companion runs this export");
    return hooks.systemDateLine();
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
    settings.dateLine = ExportDateLineForBuild(run.hooks);

    settings.assignment = AssignmentForOutput(*output, input, args.value("--assignment"));
    Charset charset;
    if (auto fault = ReadInput(input, charset))
        throw std::move(*fault);
    if (*output == "-") {
        WriteCSource(
            charset, settings, [&run](std::string_view piece) { run.out.writeBytes(piece); });
        run.out.finish();
        return 0;
    }
    InterruptibleFileOps ops;
    WriteCSourceFile(PathFromUtf8(*output), charset, settings, ops);
    return 0;
}
