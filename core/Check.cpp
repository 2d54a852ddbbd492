#include "Check.h"

#include "Utilities.h"

#include <algorithm>
#include <array>

namespace vexil {

std::vector<std::string> CheckCharset(
    const Charset& charset, const std::optional<CheckedAssignment>& assignment, bool requireAscii)
{
    std::vector<std::string> findings;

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

    for (std::size_t i = 0; i < charset.size(); ++i) {
        if (charset[i].Data & 0xC000) {
            findings.push_back("index " + std::to_string(i) + " (" + CodeCellText(charset[i].Code)
                + "): segment word " + SegmentWordHex(charset[i].Data)
                + " has bit 14 or 15 set, which is not exported");
        }
    }

    if (assignment) {
        for (int bit = 0; bit < 16; ++bit) {
            std::string letters;
            int count = 0;
            for (int s = 0; s < SegmentCount; ++s) {
                if (assignment->bits[s] == bit) {
                    letters += (count++ ? ", " : "") + std::string(1, SegmentLetters[s]);
                }
            }
            if (count > 1) {
                findings.push_back(
                    "segments " + letters + " share output bit " + std::to_string(bit));
            }
        }
        for (const ClampedBit& clamped : assignment->clamped) {
            findings.push_back(assignment->fileName + ':' + std::to_string(clamped.line)
                + ": segment " + SegmentLetters[clamped.segment] + " has bit "
                + std::to_string(clamped.value) + ", outside 0 to 15, read as bit "
                + std::to_string(std::clamp(clamped.value, 0, 15)));
        }
    }
    return findings;
}

} // namespace vexil
