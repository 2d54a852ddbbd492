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
    // uint8_t and uint16_t from <stdint.h> instead of unsigned char and
    // unsigned int, for targets whose int is not 16 bits.
    bool stdintTypes = false;
    // Text after the brackets of each array, in its definition and its
    // declaration alike ("PROGMEM", "__attribute__((section(\".fonts\")))");
    // none when empty. One line: AttributeProblem says what may stand there.
    std::string attribute;
    // LF instead of CR LF at the end of every line.
    bool lfLineEnds = false;
};

// The C element type of the table under the settings.
inline std::string TableElementType(const TableLayout& table, const CSourceSettings& settings)
{
    if (!settings.stdintTypes)
        return std::string(table.type);
    return table.type == "unsigned char" ? "uint8_t" : "uint16_t";
}

// " ATTRIBUTE" after an array's brackets, or nothing.
inline std::string AttributeSuffix(const CSourceSettings& settings)
{
    return settings.attribute.empty() ? std::string() : " " + settings.attribute;
}

} // namespace vexil
