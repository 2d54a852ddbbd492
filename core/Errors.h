#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vexil {

// Base of every error the core raises. what() is the exact text the user sees,
// before the error box adds its full stop (see UserMessage).
class VexilError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The line of a file the error is about, counted from 1; 0 for none. Kept
    // out of what(), so the error box shows the same text wherever the bytes
    // came from, and a command line can name the line as compilers do.
    std::size_t line = 0;
    // The column of that line, counted from 1 in bytes; 0 for none.
    std::size_t column = 0;
    // The file the line is in when it is not the one being read (a header
    // read along with it), as UTF-8; empty for that one.
    std::string file;
};

// A text that is not an integer: "'TEXT' is not a valid integer value".
class ConversionError : public VexilError {
public:
    using VexilError::VexilError;
};

// A file whose content breaks its format: "Wrong file format",
// "Unexpected end of file", "Unknown segment 'x'".
class FormatError : public VexilError {
public:
    using VexilError::VexilError;
};

// A failed file operation; the message names the operation, the file and the cause.
class IoError : public VexilError {
public:
    using VexilError::VexilError;
};

// The text an error box shows for an error message: a full stop is appended
// when the last character sorts after ".".
std::string UserMessage(const std::string& message);

// A message that follows a prefix on the command line ("vexilpad-cli: the array
// name ...") as the start of a sentence of its own: an ASCII lower-case first
// letter becomes upper case.
std::string SentenceStart(std::string message);

// An error about a file with its place, as compilers name it: "FILE: TEXT",
// "FILE:LINE: TEXT" or "FILE:LINE:COLUMN: TEXT", FILE the error's own file
// when it has one. An IoError names its file in its own text and is taken as
// it is.
std::string LocatedMessage(const std::string& fileName, const VexilError& error);

} // namespace vexil
