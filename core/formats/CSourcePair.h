#pragma once

// An export of a source together with the header that declares its arrays.

#include "CharsetUnit.h"
#include "file/FileAccess.h"
#include "formats/CSourceSettings.h"

#include <filesystem>

namespace vexil {

// The source and its header (settings.headerName names it in the source),
// as one: both new or both old, whatever fails. Both temporaries are written
// and flushed before either replaces its old file; then the header is renamed,
// then the source, and when the source's rename fails the old header is put
// back (kept aside until then) or the new one removed. Only a power cut or a
// kill between the two renames can split them. A file whose bytes would not
// change is left untouched, its modification time too.
void WriteCSourceFiles(const std::filesystem::path& source, const std::filesystem::path& header,
    const Charset& charset, const CSourceSettings& settings, FileOps& ops);

} // namespace vexil
