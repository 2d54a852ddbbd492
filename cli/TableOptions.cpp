/*
 * Turns command-line option values into the settings of a table, with a UsageError for a layout or
 * array name that is not accepted. Layout names must match exactly, including case.
 */
#include "TableOptions.h"

#include "Arguments.h"
#include "InputFiles.h"

using namespace vexil;

TExportFormat LayoutOption(const std::optional<std::string>& name)
{
    return name ? LayoutFromName(*name) : DefaultExportFormat;
}

TExportFormat LayoutFromName(const std::string& name)
{
    if (name == "byte")
        return efByteArray;
    if (name == "byte-code")
        return efByteArrayWithCode;
    if (name == "word")
        return efWordArray;
    if (name == "code-data")
        return efCodeAndDataArrays;
    throw UsageError("unknown layout '" + name + "' (byte, byte-code, word or code-data)");
}

void RequireIdentifier(const std::string& name)
{
    if (const auto problem = ArrayNameProblem(name))
        throw UsageError(*problem);
}

Assignment AssignmentForOutput(
    const std::string& output, const std::string& input, const std::optional<std::string>& sea)
{
    std::vector<InputFile> inputs { { "input file", input } };
    if (sea)
        inputs.push_back({ "assignment file", *sea });
    // The output is checked before the assignment file is loaded, so a clash is reported ahead of
    // any error within that file.
    RefuseOutputOverInputs(output, inputs);
    return sea ? LoadAssignment(*sea).bits : DefaultAssignment;
}
