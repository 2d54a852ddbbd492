/*
 * Turns the text of command line options into values that the core uses, or throws a UsageError.
 * Layout names are matched exactly, and both name checks rest on ArrayNameProblem, whose result is
 * the message when a name is refused. The assignment is loaded last, after the output path has
 * been held against the inputs.
 */
#include "TableOptions.h"

#include "Arguments.h"
#include "InputFiles.h"

#include <algorithm>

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
    if (name == "indexed")
        return efIndexedWordArray;
    throw UsageError("unknown layout '" + name + "' (byte, byte-code, word, code-data or indexed)");
}

void RequireIdentifier(const std::string& name)
{
    if (const auto problem = ArrayNameProblem(name))
        throw UsageError(*problem);
}

void RequireArrayName(const std::string& name)
{
    // "Font::glyphs.data" is checked as "Font", then "glyphs", and "data" after the loop; start
    // moves past two characters for "::" and one for a dot.
    std::size_t start = 0;
    for (;;) {
        const std::size_t colons = name.find("::", start);
        const std::size_t dot = name.find('.', start);
        const std::size_t end = std::min(colons, dot);
        // npos is the largest value, so the minimum is npos only when neither separator is left.
        if (end == std::string::npos)
            break;
        if (const auto problem = ArrayNameProblem(name.substr(start, end - start))) {
            throw UsageError("--name " + name
                + " is no array name: NAME, CLASS::NAME or VARIABLE.MEMBER of C identifiers");
        }
        start = end + (end == colons ? 2 : 1);
    }
    // A name without a separator gets the specific message of RequireIdentifier.
    if (start == 0)
        RequireIdentifier(name);
    else if (ArrayNameProblem(name.substr(start)))
        throw UsageError("--name " + name
            + " is no array name: NAME, CLASS::NAME or VARIABLE.MEMBER of C identifiers");
}

Assignment AssignmentForOutput(
    const std::string& output, const std::string& input, const std::optional<std::string>& sea)
{
    std::vector<InputFile> inputs { { "input file", input } };
    if (sea)
        inputs.push_back({ "assignment file", *sea });
    RefuseOutputOverInputs(output, inputs);
    return sea ? LoadAssignment(*sea).bits : DefaultAssignment;
}
