#pragma once

// The files a command reads, and how a fault in one is named.

#include "CharsetUnit.h"
#include "Check.h"
#include "Errors.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// How a message names an input file ("-": standard input).
std::string InputName(const std::string& file);

// A file that failed to read, named in the message as LocatedMessage names it.
class FileFault : public std::runtime_error {
public:
    FileFault(const std::string& file, const vexil::VexilError& error);
};

// Runs read() and turns a VexilError from it into the FileFault of the file.
template <class Read> void ReadingFile(const std::string& file, Read&& read)
{
    try {
        read();
    } catch (const vexil::VexilError& error) {
        throw FileFault(file, error);
    }
}

// A file a command reads, with the words that name it in a message.
struct InputFile {
    const char* role; // "input file", "assignment file"
    std::string path;
};

// Throws an IoError naming both when the output ("-": standard output) is one
// of the inputs, however it is reached: writing it would destroy the input.
void RefuseOutputOverInputs(const std::string& output, const std::vector<InputFile>& inputs);

// Reads the charset ("-": standard input); on a failure the entries read
// before it stay and the error is returned for the caller to report after
// using them.
std::optional<FileFault> ReadInput(const std::string& file, vexil::Charset& charset);

// The assignment of --assignment, with the bit numbers its reader clamped.
vexil::CheckedAssignment LoadAssignment(const std::string& file);
