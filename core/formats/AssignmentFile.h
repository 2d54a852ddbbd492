#pragma once

// The segment-to-bit assignment of the export and its file (.sea):
//
//   Vexil_SegmentAssignment_V1.0
//   a=0                 one line per segment a..r: "%s=%d" of letter and bit number
//   ...
//   r=13
//
// Every line ends with CR LF. The reader applies the lines in order: lines
// without "=" are skipped, such as the "Board: NAME" line of a preset; name and value are trimmed
// of codes 0..32; the value is read in the integer text syntax and limited to 0..15; the name is a
// segment letter in either case.

#include "SegmentsUnit.h"
#include "file/FileAccess.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

inline constexpr std::string_view AssignmentSignature = "Vexil_SegmentAssignment_V1.0";

// Output bit of each segment, indexed like SegmentLetters.
using Assignment = std::array<std::uint8_t, SegmentCount>;

// Each segment on its own bit: a on 0 up to r on 13.
inline constexpr Assignment DefaultAssignment = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };

// Remaps a segment word: for each lit segment i, sets bit assignment[i] of the
// result. Segments sharing a bit merge into it; bits 14 and 15 are dropped.
std::uint16_t MapSegmentWord(std::uint16_t word, const Assignment& assignment);

// MapSegmentWord for many words under one assignment. Every segment is one bit,
// so the result is the merge of the low byte's and the high byte's results, each
// looked up in a table made once.
class SegmentWordMapper {
public:
    explicit SegmentWordMapper(const Assignment& assignment);
    std::uint16_t operator()(std::uint16_t word) const
    {
        return static_cast<std::uint16_t>(m_low[word & 0xFF] | m_high[word >> 8]);
    }

private:
    std::array<std::uint16_t, 256> m_low;
    std::array<std::uint16_t, 256> m_high;
};

// SegmentWordMapper in reverse: the segments an output word lights, each bit
// lighting every segment that takes it. Bits no segment takes light nothing.
class ReverseSegmentMapper {
public:
    explicit ReverseSegmentMapper(const Assignment& assignment);
    std::uint16_t operator()(std::uint16_t word) const
    {
        return static_cast<std::uint16_t>(m_low[word & 0xFF] | m_high[word >> 8]);
    }
    // The segments that take the bit (0..15), as a segment word.
    std::uint16_t segmentsOfBit(std::size_t bit) const { return m_segmentsOfBit[bit]; }
    // The bits that no segment takes.
    std::uint16_t unusedBits() const { return m_unused; }

private:
    std::array<std::uint16_t, 16> m_segmentsOfBit {};
    std::uint16_t m_unused = 0;
    std::array<std::uint16_t, 256> m_low {};
    std::array<std::uint16_t, 256> m_high {};
};

// The exact bytes of the file.
std::string FormatAssignmentFile(const Assignment& assignment);

// A value of an assignment file outside 0..15, which the reader clamps.
struct ClampedBit {
    int segment; // index into SegmentLetters
    std::int32_t value; // as the file gives it
    std::size_t line; // counted from 1
};

// Applies the lines of the file bytes, in order, to the fourteen values. On a
// failure (FormatError "Wrong file format" or "Unknown segment 'NAME'", or a
// ConversionError, carrying the line's number) the lines before the failing
// one stay applied.
void ApplyAssignmentFile(std::string_view bytes, Assignment& values);

// The board a preset file is made for: the text of its first line
// "Board: NAME", trimmed of codes 0..32. Such a line has no "=", so every reader
// skips it and a preset stays an ordinary assignment file. Empty when the file
// names no board.
std::string AssignmentBoardName(std::string_view bytes);

// File versions of the two above; the writer is atomic, the reader reads the
// file piece by piece and keeps none of its lines.
void WriteAssignmentFile(const std::filesystem::path& path, const Assignment& assignment);
void WriteAssignmentFile(
    const std::filesystem::path& path, const Assignment& assignment, FileOps& ops);
void ReadAssignmentFile(const std::filesystem::path& path, Assignment& values);
// As above, and adds each value the reader clamped to clamped.
void ReadAssignmentFile(
    const std::filesystem::path& path, Assignment& values, std::vector<ClampedBit>& clamped);

} // namespace vexil
