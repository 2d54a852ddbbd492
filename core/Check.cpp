/*
 * Gathers findings as lines of text in a fixed order: duplicate codes, missing printable
 * characters, marks that are not exported, then shared and clamped output bits. The first two
 * passes read one table of entry indexes per code, and the last two run only with an assignment.
 * No pass stops at its first finding, so an empty result means that none of them found anything.
 */
#include "Check.h"

#include "Utilities.h"
#include "formats/UnexportedMarks.h"

#include <algorithm>
#include <array>

namespace vexil {

namespace {

    // "the comma (bit 15) set, which is not exported", for the marks of a word.
    std::string StrayMarksText(SegmentWord marks)
    {
        // Relies on marks being nonzero, which CheckCharset tests before the call: once both marks
        // and the point alone are ruled out, the comma is what remains.
        if (marks == AllMarks)
            return "the decimal point and the comma (bits 14 and 15) set, which are not exported";
        return (marks == MarkMasks[0] ? "the decimal point (bit 14)" : "the comma (bit 15)")
            + std::string(" set, which is not exported");
    }

} // namespace

std::vector<std::string> CheckCharset(
    const Charset& charset, const std::optional<CheckedAssignment>& assignment, bool requireAscii)
{
    std::vector<std::string> findings;

    // Filled in list order, so a finding names its indexes ascending and counted from 0: a code
    // held by the first and fourth entries is reported "at indexes 0, 3".
    std::array<std::vector<std::size_t>, 256> positions;
    for (std::size_t i = 0; i < charset.size(); ++i)
        positions[charset[i].Code].push_back(i);

    for (int code = 0; code < 256; ++code) {
        const auto& at = positions[code];
        if (at.size() < 2)
            continue;
        std::string line
            = "duplicate code " + CodeCellText(static_cast<std::uint8_t>(code)) + " at indexes ";
        for (std::size_t k = 0; k < at.size(); ++k)
            line += (k ? ", " : "") + std::to_string(at[k]);
        findings.push_back(line);
    }

    std::string missing;
    int missingCount = 0;
    // With requireAscii false the loop body never runs, so missingCount stays 0 and no finding is
    // added.
    for (int code = 0x21; requireAscii && code <= 0x7E; ++code) {
        if (!positions[code].empty())
            continue;
        // Appended piece by piece: GCC 12 warns falsely about the concatenation.
        if (missingCount++ > 0)
            missing += ' ';
        missing += Cp1252CharUtf8(static_cast<std::uint8_t>(code));
    }
    if (missingCount > 0) {
        findings.push_back(std::to_string(missingCount) + " printable code"
            + (missingCount == 1 ? "" : "s") + " without an entry: " + missing);
    }

    const Assignment& bits = assignment ? assignment->bits : DefaultAssignment;
    for (std::size_t i = 0; i < charset.size(); ++i) {
        if (const SegmentWord stray = UnexportedMarks(charset[i].Data, bits)) {
            findings.push_back("index " + std::to_string(i) + " (" + CodeCellText(charset[i].Code)
                + "): segment word " + SegmentWordHex(charset[i].Data) + " has "
                + StrayMarksText(stray));
        }
    }

    if (assignment) {
        for (int bit = 0; bit < 16; ++bit) {
            std::string letters;
            int count = 0;
            // Part numbers cover the segments first and the marks from SegmentCount on, so a mark
            // that shares a bit with a segment is found too. Three parts on bit 5 give one finding
            // that names all three.
            for (int part = 0; part < SegmentCount + MarkCount; ++part) {
                if (BitOfPart(assignment->bits, part) == bit)
                    letters += (count++ ? ", " : "") + AssignmentPartName(part);
            }
            if (count > 1) {
                findings.push_back(
                    "segments " + letters + " share output bit " + std::to_string(bit));
            }
        }
        // The clamp is repeated to name the bit in effect: a value of 17 is reported as read as
        // bit 15, and -1 as bit 0.
        for (const ClampedBit& clamped : assignment->clamped) {
            findings.push_back(assignment->fileName + ':' + std::to_string(clamped.line)
                + (clamped.segment < SegmentCount ? ": segment " : ": ")
                + AssignmentPartName(clamped.segment) + " has bit " + std::to_string(clamped.value)
                + ", outside 0 to 15, read as bit "
                + std::to_string(std::clamp(clamped.value, 0, 15)));
        }
    }
    return findings;
}

} // namespace vexil
