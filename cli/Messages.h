#pragma once

// What vexilpad-cli says: results on standard output, messages for the user on
// standard error.

#include "StandardOutput.h"

#include <exception>
#include <string>
#include <string_view>

// Every message begins so, to tell where it came from in a build log.
inline constexpr std::string_view MessagePrefix = "vexilpad-cli: ";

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
