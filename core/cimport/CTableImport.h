#pragma once

// Reading a constant table of C source (or a plain list of numbers) back into a
// charset: the export's layouts read in reverse, through the same description of
// each layout that the C writer uses.

#include "CharsetUnit.h"
#include "cimport/Preprocessor.h"
#include "file/TextLines.h"
#include "formats/AssignmentFile.h"
#include "formats/CSourceWriter.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

// One array of the file to read into the charset.
struct CTableArray {
    // The array's name, as --name gives it: NAME, Class::NAME for an
    // out-of-class definition, VARIABLE.MEMBER for an array in a struct's
    // initializer; for the code-and-data layout the base of NAME_code and
    // NAME_data, or one array of code and word pairs. Empty: the one array
    // of the file that fits the layout (several are an error), or, in a file
    // that starts with a number, the whole file as a plain list of numbers;
    // an empty name is the only array of the settings.
    std::string name;
    // The code of its first entry for the layouts without codes; entry i gets
    // firstCode + i, and a code past 0xFF is an error. None: 0 for the first
    // array, the code after the previous array's last entry for the others.
    std::optional<std::uint32_t> firstCode;
};

struct CTableSettings {
    TExportFormat format = efByteArrayWithCode;
    bool highByteFirst = true;
    // The arrays read, their entries following each other in this order.
    // Empty: the one array of the file that fits, from code 0.
    std::vector<CTableArray> arrays;
    // Which output bit each segment took: each bit a segment takes lights it again.
    Assignment assignment = DefaultAssignment;
    // -D and -U, in the order given.
    std::vector<cimport::MacroOption> macros;
    // Folders searched for the file's #include lines (-I).
    std::vector<std::filesystem::path> includeDirs;
    // Headers read in this order before the table's file, as if it began by
    // including them (--include).
    std::vector<std::filesystem::path> includes;
    // Called as the file is read with the bytes read so far; false cancels
    // the import with cimport::ImportCancelled.
    std::function<bool(std::uint64_t)> progress;
    // The caps of the preprocessor.
    cimport::PreprocessorLimits limits;
    // Where the message of a name that no header defines sends the user, after
    // "'NAME' is not defined: ". Empty: the command line's options ("give the
    // header that defines it with --include, or its folder with -I"); a window
    // names its own control.
    std::string undefinedNameHint;
};

struct CTableImport {
    Charset charset; // its changed flag is left false
    // What the import could not carry over, one line each, as shown to the user:
    // output bits that no segment takes, bits shared by two segments.
    std::vector<std::string> notes;
};

// Errors are FormatError or ConversionError with line and column set (what() is
// the bare message), IoError for the file itself, cimport::ImportCancelled
// when settings.progress says so. The file is read in pieces and
// no further than the tables it needs: memory grows with the entries alone.
// LocatedMessage (Errors.h) gives the text the command line shows.
CTableImport ImportCTable(const std::filesystem::path& path, const CTableSettings& settings);
CTableImport ImportCTable(ByteSource& source, const CTableSettings& settings);

// What the preprocessor of the import takes from the settings: the list of
// arrays (CArrayReader) reads with it to see the file as the import does.
cimport::PreprocessorSettings PreprocessorSettingsOf(const CTableSettings& settings);

// The first code as a user gives it, a code from 0 to 0xFF in the integer text
// syntax; anything else throws ConversionError "The first code 'TEXT' is not a
// code from 0 to 0xFF" (the text quoted by QuoteText).
std::uint32_t ParseFirstCode(std::string_view text);

} // namespace vexil
