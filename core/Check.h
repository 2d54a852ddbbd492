#pragma once

#include "CharsetUnit.h"
#include "formats/AssignmentFile.h"

#include <optional>
#include <string>
#include <vector>

namespace vexil {

// An assignment as a check sees it: the bits, and the values its file gave
// outside 0..15 that the reader clamped.
struct CheckedAssignment {
    Assignment bits = DefaultAssignment;
    std::vector<ClampedBit> clamped;
    // The file's name as a finding shows it.
    std::string fileName;
};

// Findings about a charset that firmware engineers want to know before a build:
// codes that occur more than once, words with a decimal point or comma (bit 14
// or 15) that the assignment (each segment on its bit without one) does not
// export, with requireAscii the printable ASCII codes (0x21 to 0x7E) without an
// entry, and, with an assignment, segments and marks that share an output bit
// and bit numbers of its file that were clamped (named as "FILE:LINE: ...").
// A charset of digits alone is complete unless the caller asks for ASCII.
std::vector<std::string> CheckCharset(
    const Charset& charset, const std::optional<CheckedAssignment>& assignment, bool requireAscii);

} // namespace vexil
