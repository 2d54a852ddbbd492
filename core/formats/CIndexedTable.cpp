/*
 * Finds the range of codes a charset uses and expands the charset to one entry per code in it,
 * filling gaps with data 0.
 */
#include "formats/CIndexedTable.h"

namespace vexil {

CodeRange CodesOf(const Charset& charset)
{
    CodeRange range;
    for (const TCharEntry& entry : charset.entries()) {
        // The empty test lets the first entry set both ends; without it the initial 0 would stay
        // the minimum.
        if (range.empty || entry.Code < range.first)
            range.first = entry.Code;
        if (range.empty || entry.Code > range.last)
            range.last = entry.Code;
        range.empty = false;
    }
    return range;
}

std::vector<TCharEntry> IndexedEntries(const Charset& charset)
{
    const CodeRange range = CodesOf(charset);
    std::vector<TCharEntry> entries;
    if (range.empty)
        return entries;
    const EntryOfCode shown = FirstEntryOfEachCode(charset);
    // The counter is unsigned because last may be 255: a std::uint8_t would wrap to 0 and the loop
    // would not end.
    for (unsigned code = range.first; code <= range.last; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        entries.push_back(shown[c] ? *shown[c] : TCharEntry { c, 0 });
    }
    return entries;
}

} // namespace vexil
