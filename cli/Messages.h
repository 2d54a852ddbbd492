#pragma once

// What vexilpad-cli says: results on standard output, messages for the user on
// standard error.

#include <exception>
#include <string>
#include <string_view>

// Every message begins so, to tell where it came from in a build log.
inline constexpr std::string_view MessagePrefix = "vexilpad-cli: ";

// Standard output, written in large pieces straight to its descriptor. The
// first failure stops all writing and throws an IoError that names the real
// cause ("No space left on device", "Broken pipe", ...). With SIGPIPE at its
// default a reader that has gone ends the program, as for any other tool.
class StandardOutput {
public:
    void write(std::string_view bytes);
    // Writes out what is still held; a command succeeds only after this.
    void finish();

private:
    void writeThrough(std::string_view bytes);

    std::string m_held;
};

// One line for the user on standard error. Control characters, which could
// retitle or clear the terminal, are shown as \xNN; bytes that are no UTF-8
// are read as Windows-1252, as a file's text would be.
void PrintMessage(std::string_view line);

// A failure as the editor's error box words it, full stop included, after
// the prefix.
void ReportFailure(const std::string& message);

// ReportFailure, for a command that returns its exit status rather than
// throwing (render); returns 1.
int Fail(const std::string& message);
int Fail(const std::exception& error);
