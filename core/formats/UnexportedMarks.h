#pragma once

// The decimal points and commas (bits 14 and 15) of a charset that an export
// drops because its assignment gives them no bit: what the export says, once,
// while it still writes the file.

#include "CharsetUnit.h"
#include "SegmentsUnit.h"
#include "formats/AssignmentFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vexil {

// The marks of word that the assignment does not export, as bits 14 and 15.
SegmentWord UnexportedMarks(SegmentWord word, const Assignment& assignment);

// The entries whose marks the assignment drops: how many, which marks among
// them, and the first few by index and code, in list order.
struct UnexportedMarkEntries {
    static constexpr std::size_t Listed = 20;
    std::size_t count = 0;
    SegmentWord marks = 0;
    std::vector<std::pair<std::size_t, std::uint8_t>> first;
};
UnexportedMarkEntries FindUnexportedMarks(const Charset& charset, const Assignment& assignment);

// The export's one line about them, empty when nothing is dropped:
// "Entries 3, 14 and 20 (codes 0x2E, 0x33 and 0x41) have a decimal point or
// comma that the assignment does not export"; past Listed entries, their count
// and the first one.
std::string UnexportedMarksMessage(const UnexportedMarkEntries& found);
std::string UnexportedMarksMessage(const Charset& charset, const Assignment& assignment);

} // namespace vexil
