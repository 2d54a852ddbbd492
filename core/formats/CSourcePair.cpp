#include "formats/CSourcePair.h"

#include "formats/CHeaderWriter.h"
#include "formats/CSourceWriter.h"

namespace vexil {

void WriteCSourceFiles(const std::filesystem::path& source, const std::filesystem::path& header,
    const Charset& charset, const CSourceSettings& settings, FileOps& ops)
{
    const std::string headerText = WriteCHeader(charset, settings);
    AtomicFileWriter headerFile(header, ops);
    headerFile.write(headerText);
    AtomicFileWriter sourceFile(source, ops);
    WriteCSource(charset, settings, [&](std::string_view piece) { sourceFile.write(piece); });
    // The header first: a source that includes it finds the declarations
    // that match its arrays.
    headerFile.commit();
    sourceFile.commit();
}

} // namespace vexil
