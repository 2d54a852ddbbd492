/*
 * Finds the decimal points and commas that an assignment leaves out of an export and words one
 * message about them. The scan applies the test for a single word to every entry and collects a
 * summary, from which the message is built. The summary lists a limited number of entries, while
 * its count covers them all.
 */
#include "formats/UnexportedMarks.h"

#include "Utilities.h"

namespace vexil {

SegmentWord UnexportedMarks(SegmentWord word, const Assignment& assignment)
{
    SegmentWord dropped = 0;
    for (std::size_t m = 0; m < MarkCount; ++m) {
        if (!IsExportedBit(assignment.mark(m)))
            dropped |= MarkMasks[m];
    }
    return static_cast<SegmentWord>(word & dropped);
}

UnexportedMarkEntries FindUnexportedMarks(const Charset& charset, const Assignment& assignment)
{
    UnexportedMarkEntries found;
    // Asking with both marks set shows whether the assignment drops any mark at all; if not, no
    // entry needs a look.
    if (UnexportedMarks(AllMarks, assignment) == 0)
        return found;
    const auto& entries = charset.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SegmentWord marks = UnexportedMarks(entries[i].Data, assignment);
        if (marks == 0)
            continue;
        // The count keeps rising after the list is full, so 21 affected entries give a count of 21
        // with 20 listed.
        if (found.count++ < UnexportedMarkEntries::Listed)
            found.first.emplace_back(i, entries[i].Code);
        found.marks |= marks;
    }
    return found;
}

std::string UnexportedMarksMessage(const UnexportedMarkEntries& found)
{
    if (found.count == 0)
        return {};
    // With at least one entry found, marks is not zero, so the last case can only be the comma
    // alone.
    const std::string what = found.marks == AllMarks ? "a decimal point or comma"
        : found.marks == MarkMasks[0]                ? "a decimal point"
                                                     : "a comma";
    const std::string tail = what + " that the assignment does not export";
    const auto entryText = [](const std::pair<std::size_t, std::uint8_t>& entry) {
        return std::to_string(entry.first) + " (code " + CodeHexText(entry.second) + ")";
    };
    if (found.count == 1)
        return "Entry " + entryText(found.first[0]) + " has " + tail;
    // True only when the list was cut off; the message then gives the total and the first entry
    // instead of a partial list.
    if (found.count > found.first.size()) {
        return std::to_string(found.count) + " entries have " + tail + ", the first entry "
            + entryText(found.first[0]);
    }
    std::vector<std::string> indexes;
    std::vector<std::string> codes;
    for (const auto& [index, code] : found.first) {
        indexes.push_back(std::to_string(index));
        codes.push_back(CodeHexText(code));
    }
    return "Entries " + ListText(indexes) + " (codes " + ListText(codes) + ") have " + tail;
}

std::string UnexportedMarksMessage(const Charset& charset, const Assignment& assignment)
{
    return UnexportedMarksMessage(FindUnexportedMarks(charset, assignment));
}

} // namespace vexil
