#pragma once

// An export of a source together with the header that declares its arrays.

#include "CharsetUnit.h"
#include "file/FileAccess.h"
#include "formats/CSourceSettings.h"

#include <filesystem>

namespace vexil {

// The source and its header (settings.headerName names it in the source),
// each written atomically. Both are written out before either replaces its
// old file, the header first: a fault until then leaves both old files as
// they were; one in the source's last steps (flush, rename) leaves the new
// header beside the old source.
void WriteCSourceFiles(const std::filesystem::path& source, const std::filesystem::path& header,
    const Charset& charset, const CSourceSettings& settings, FileOps& ops);

} // namespace vexil
