#pragma once

// The options that export and import share: the table's layout, its array
// name and the assignment of segments to output bits.

#include "formats/AssignmentFile.h"
#include "formats/CSourceWriter.h"

#include <optional>
#include <string>

// --layout: byte, byte-code, word or code-data.
vexil::TExportFormat LayoutFromName(const std::string& name);

// The layout that --layout names, the core's default layout without it.
vexil::TExportFormat LayoutOption(const std::optional<std::string>& name);

// --name goes into the C source as it is: anything but a C identifier is a
// usage error.
void RequireIdentifier(const std::string& name);

// An array to import: a C identifier, CLASS::NAME or VARIABLE.MEMBER.
void RequireArrayName(const std::string& name);

// The assignment of a command that writes output from an input and an optional
// --assignment file (each segment on its own bit without one), once the output
// is known to be neither of them.
vexil::Assignment AssignmentForOutput(
    const std::string& output, const std::string& input, const std::optional<std::string>& sea);
