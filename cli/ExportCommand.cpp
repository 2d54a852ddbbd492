// "vexilpad-cli export": the C source that the editor's export writes.

#include "CommandTable.h"
#include "InputFiles.h"
#include "Messages.h"
#include "TableOptions.h"

#include "Errors.h"
#include "Utilities.h"
#include "file/FileAccess.h"
#include "file/InterruptibleFileOps.h"
#include "formats/CSourceWriter.h"
#include "formats/UnexportedMarks.h"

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
        if (SameFileOrName(path, PathFromUtf8(output)))
            throw UsageError("--header and -o name the same file '" + output + "'");
    }
    std::vector<InputFile> inputs { { "input file", input } };
    if (sea)
        inputs.push_back({ "assignment file", *sea });
    RefuseOutputOverInputs(header, inputs);
}

// A header is replaced without --force only when an export wrote it: any
// other may be one the user wrote by hand.
void RefuseForeignHeader(const std::string& header)
{
    const auto path = PathFromUtf8(header);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    std::string head(128, '\0');
    try {
        FileReader file(path);
        head.resize(file.read(head.data(), head.size()));
    } catch (const VexilError&) {
        return; // the write itself names the fault
    }
    if (!BeginsWithExportBanner(head)) {
        throw IoError("Cannot write file \"" + DisplayPath(path)
            + "\": it is no header that an export wrote (--force replaces it)");
    }
}

std::string AttributeOption(const std::optional<std::string>& given)
{
    if (!given)
        return {};
    if (const auto outside = FirstCharOutsideCp1252(*given)) {
        throw UsageError("--attribute: " + QuoteText(*outside)
            + " cannot be written in Windows-1252, the encoding of the C source");
    }
    if (const auto problem = AttributeProblem(*given))
        throw UsageError(*problem);
    return Cp1252FromUtf8(*given);
}

bool LfOption(const std::optional<std::string>& given)
{
    if (!given || *given == "crlf")
        return false;
    if (*given == "lf")
        return true;
    throw UsageError("unknown line end '" + *given + "' (crlf or lf)");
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
    const auto header = args.value("--header");
    if (const auto name = args.value("--name")) {
        if (const auto problem = ArrayNameProblem(*name, header.has_value()))
            throw UsageError(*problem);
    }
    settings.arrayName = text("--name", "charset");
    settings.precedingCode = text("--preceding", "");
    settings.succeedingCode = text("--succeeding", "");
    settings.dateLine = ExportDateLine();
    settings.stdintTypes = args.flag("--stdint");
    settings.attribute = AttributeOption(args.value("--attribute"));
    settings.lfLineEnds = LfOption(args.value("--newline"));

    const auto sea = args.value("--assignment");
    if (header)
        PrepareHeader(*header, *output, input, sea, settings);
    settings.assignment = AssignmentForOutput(*output, input, sea);
    Charset charset;
    if (auto fault = ReadInput(input, charset))
        throw std::move(*fault);
    if (header && charset.entries().empty())
        throw FileFault(input, VexilError(std::string(EmptyCharsetHeaderMessage)));
    if (header && !args.flag("--force"))
        RefuseForeignHeader(*header);
    InterruptibleFileOps ops;
    if (*output == "-") {
        if (header)
            WriteCHeaderFile(PathFromUtf8(*header), charset, settings, ops);
        WriteCSource(
            charset, settings, [&run](std::string_view piece) { run.out.writeBytes(piece); });
        run.out.finish();
    } else if (header) {
        WriteCSourceFiles(PathFromUtf8(*output), PathFromUtf8(*header), charset, settings, ops);
    } else {
        WriteCSourceFile(PathFromUtf8(*output), charset, settings, ops);
    }
    // Written all the same: the board may show the marks some other way.
    if (const std::string dropped = UnexportedMarksMessage(charset, settings.assignment);
        !dropped.empty())
        PrintMessage(std::string(MessagePrefix) + InputName(input) + ": " + dropped);
    return 0;
}
