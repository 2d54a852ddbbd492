/*
 * Reads the charset and assignment files of a command and keeps its output from overwriting them.
 * Throughout, "-" stands for a standard stream, and other names are UTF-8 text turned into paths.
 * Read errors pass through ReadingFile, which makes each a FileFault naming its file; ReadInput
 * returns that fault, while LoadAssignment lets it fly. RefuseOutputOverInputs has to run before
 * the output is opened for writing.
 */
#include "InputFiles.h"

#include "StandardInput.h"
#include "SystemIo.h"
#include "file/FileAccess.h"
#include "formats/AssignmentFile.h"
#include "formats/CharsetFile.h"

using namespace vexil;

namespace {

bool OutputIsInput(const std::string& output, const std::string& input)
{
    // Standard input may be redirected from the very file that -o names, so the stream itself is
    // compared with the path. "-" for both is no conflict.
    if (input == "-")
        return output != "-" && SameFile(sysio::StandardInput, PathFromUtf8(output));
    // The shell may likewise have sent standard output to the input file.
    return output == "-" ? SameFile(sysio::StandardOutput, PathFromUtf8(input))
                         : SameFileOrName(PathFromUtf8(output), PathFromUtf8(input));
}

} // namespace

std::string InputName(const std::string& file)
{
    return file == "-" ? StandardInputName : DisplayPath(PathFromUtf8(file));
}

FileFault::FileFault(const std::string& file, const VexilError& error)
    : std::runtime_error(LocatedMessage(InputName(file), error))
{
}

void RefuseOutputOverInputs(const std::string& output, const std::vector<InputFile>& inputs)
{
    for (const InputFile& input : inputs) {
        const bool toStandardOutput = output == "-";
        if (!OutputIsInput(output, input.path))
            continue;
        throw OutputIsInputError(toStandardOutput
                ? std::string("to standard output")
                : "file \"" + DisplayPath(PathFromUtf8(output)) + '"',
            input.role, InputName(input.path));
    }
}

std::optional<FileFault> ReadInput(const std::string& file, Charset& charset)
{
    try {
        ReadingFile(file, [&] {
            if (file != "-") {
                ReadCharsetFile(PathFromUtf8(file), charset);
                return;
            }
            StandardInput input;
            LineReader reader(input);
            ReadCharset(reader, 0, charset);
        });
    } catch (const FileFault& fault) {
        // The charset is the caller's own object, so entries stored before the fault survive the
        // unwinding.
        return fault;
    }
    return std::nullopt;
}

CheckedAssignment LoadAssignment(const std::string& file)
{
    CheckedAssignment assignment;
    const auto path = PathFromUtf8(file);
    assignment.fileName = DisplayPath(path);
    ReadingFile(file, [&] { ReadAssignmentFile(path, assignment.bits, assignment.clamped); });
    return assignment;
}
