#pragma once

// Reading a constant table of C source (or a plain list of numbers) back into a
// charset: the export's layouts read in reverse, through the same description of
// each layout that the C writer uses.

#include "CharsetUnit.h"
#include "file/TextLines.h"
#include "formats/AssignmentFile.h"
#include "formats/CSourceWriter.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

struct CTableSettings {
    TExportFormat format = efByteArrayWithCode;
    bool highByteFirst = true;
    // The array to read; for the code-and-data layout the base of NAME_code and
    // NAME_data, or one array of code and word pairs. Empty: the one array of
    // the file that fits the layout (several are an error), or, in a file
    // that starts with a number, the whole file as a plain list of numbers.
    std::string arrayName;
    // The code of the first entry for the layouts without codes; entry i gets
    // firstCode + i, and a code past 0xFF is an error.
    std::uint32_t firstCode = 0;
    // Which output bit each segment took: each bit a segment takes lights it again.
    Assignment assignment = DefaultAssignment;
    // Headers whose #define, const and enum names the table may use, read in
    // this order before the table's file.
    std::vector<std::filesystem::path> includes;
};

struct CTableImport {
    Charset charset; // its changed flag is left false
    // What the import could not carry over, one line each, as shown to the user:
    // output bits that no segment takes, bits shared by two segments.
    std::vector<std::string> notes;
};

// Errors are FormatError or ConversionError with line and column set (what() is
// the bare message), IoError for the file itself. The file is read in pieces and
// no further than the tables it needs: memory grows with the entries alone.
// LocatedMessage (Errors.h) gives the text the command line shows.
CTableImport ImportCTable(const std::filesystem::path& path, const CTableSettings& settings);
CTableImport ImportCTable(ByteSource& source, const CTableSettings& settings);

// The first code as a user gives it, a code from 0 to 0xFF in the integer text
// syntax; anything else throws ConversionError "The first code 'TEXT' is not a
// code from 0 to 0xFF" (the text quoted by QuoteText).
std::uint32_t ParseFirstCode(std::string_view text);

} // namespace vexil
