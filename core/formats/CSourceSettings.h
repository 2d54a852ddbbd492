#pragma once

// What an export of C source is made of: the settings that the source writer
// and the header writer read alike.

#include "formats/AssignmentFile.h"
#include "formats/CLayouts.h"

#include <string>

namespace vexil {

struct CSourceSettings {
    TExportFormat format = DefaultExportFormat;
    bool highByteFirst = true;
    std::string arrayName = "charset"; // written as given, unchecked
    std::string precedingCode; // lines separated by CR LF or LF
    std::string succeedingCode;
    Assignment assignment = DefaultAssignment;
    // Text after "// " on the fourth header line: the date, and the time unless it
    // is midnight exactly. The caller builds it so that output is reproducible.
    std::string dateLine;
    // The header that the source includes before anything else, by its file
    // name ("font.h", as HeaderIncludeName gives it); none when empty. Its
    // declarations give the arrays external linkage in C++ too.
    std::string headerName;
};

} // namespace vexil
