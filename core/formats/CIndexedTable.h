#pragma once

// The entries of the table indexed by code: one per code from the lowest to
// the highest code of the charset.

#include "CharsetUnit.h"

#include <cstdint>
#include <vector>

namespace vexil {

struct CodeRange {
    std::uint8_t first = 0;
    std::uint8_t last = 0;
    bool empty = true; // a charset without entries has no codes
};

CodeRange CodesOf(const Charset& charset);

// Entry c - first holds the entry that a display shows for code c (the first
// of that code, as FirstEntryOfEachCode says), or the code with data 0.
std::vector<TCharEntry> IndexedEntries(const Charset& charset);

} // namespace vexil
