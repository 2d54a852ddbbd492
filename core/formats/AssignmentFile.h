#pragma once

// The segment-to-bit assignment of the export and its file (.sea):
//
//   Vexil_SegmentAssignment_V1.0
//   a=0                 one line per segment a..r: "%s=%d" of letter and bit number
//   ...
//   r=13
//   dp=14               the decimal point's bit, only when it is exported
//   comma=15            the comma's bit, only when it is exported
//
// Every line ends with CR LF. The reader applies the lines in order: lines
// without "=" are skipped, such as the "Board: NAME" line of a preset; name and value are trimmed
// of codes 0..32; the value is read in the integer text syntax and limited to 0..15; the name is a
// segment letter or a mark's name (dp, comma) in either case. A file describes a board: one
// without a dp (comma) line leaves that mark not exported, whatever it was before.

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

// The output bit of a mark that the board has no bit for.
inline constexpr std::uint8_t NotExported = 0xFF;

// Whether a mark's output bit is a bit of the word (0..15), not NotExported.
constexpr bool IsExportedBit(std::uint8_t bit)
{
    return bit < 16;
}

// Output bit of each segment, indexed like SegmentLetters, and of the two marks
// (bits 14 and 15 of the word), which by default are not exported. Indexing,
// size() and iteration see the fourteen segments only, so that an assignment of
// the segments reads as before; the marks are named.
struct Assignment {
    std::array<std::uint8_t, SegmentCount> segments {};
    std::uint8_t point = NotExported; // output bit of the decimal point, or NotExported
    std::uint8_t comma = NotExported; // output bit of the comma, or NotExported

    constexpr std::uint8_t& operator[](std::size_t i) { return segments[i]; }
    constexpr const std::uint8_t& operator[](std::size_t i) const { return segments[i]; }
    static constexpr std::size_t size() { return SegmentCount; }
    constexpr auto begin() { return segments.begin(); }
    constexpr auto end() { return segments.end(); }
    constexpr auto begin() const { return segments.begin(); }
    constexpr auto end() const { return segments.end(); }
    constexpr void fill(std::uint8_t bit) { segments.fill(bit); }
    // The output bit of mark m (0 the point, 1 the comma, as MarkMasks).
    constexpr std::uint8_t& mark(std::size_t m) { return m == 0 ? point : comma; }
    constexpr std::uint8_t mark(std::size_t m) const { return m == 0 ? point : comma; }
    friend constexpr bool operator==(const Assignment&, const Assignment&) = default;
};

// Each segment on its own bit: a on 0 up to r on 13; the marks not exported.
inline constexpr Assignment DefaultAssignment = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };

// Remaps a segment word: for each lit segment i, sets bit assignment[i] of the
// result, and for bit 14 (15) the point's (comma's) bit where it is exported.
// Parts sharing a bit merge into it; a mark not exported is dropped.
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
// lighting every segment that takes it, and bit 14 (15) where it is the point's
// (comma's). Bits that neither takes light nothing.
class ReverseSegmentMapper {
public:
    explicit ReverseSegmentMapper(const Assignment& assignment);
    std::uint16_t operator()(std::uint16_t word) const
    {
        return static_cast<std::uint16_t>(m_low[word & 0xFF] | m_high[word >> 8]);
    }
    // The segments and marks that take the bit (0..15), as a segment word.
    std::uint16_t segmentsOfBit(std::size_t bit) const { return m_segmentsOfBit[bit]; }
    // The bits that no segment or mark takes.
    std::uint16_t unusedBits() const { return m_unused; }

private:
    std::array<std::uint16_t, 16> m_segmentsOfBit {};
    std::uint16_t m_unused = 0;
    std::array<std::uint16_t, 256> m_low {};
    std::array<std::uint16_t, 256> m_high {};
};

// The exact bytes of the file: the marks' lines follow the letters only for the
// marks that are exported.
std::string FormatAssignmentFile(const Assignment& assignment);

// The name of part i of an assignment in its file and in messages: the
// letter of segment i (0..13), then the marks' names, "dp" (14) and "comma" (15).
std::string AssignmentPartName(int part);
// The output bit of that part: a segment's bit, or a mark's bit or NotExported.
std::uint8_t& BitOfPart(Assignment& assignment, int part);
std::uint8_t BitOfPart(const Assignment& assignment, int part);

// A value of an assignment file outside 0..15, which the reader clamps.
struct ClampedBit {
    int segment; // index into SegmentLetters, or SegmentCount + the mark's index
    std::int32_t value; // as the file gives it
    std::size_t line; // counted from 1
};

// Applies the lines of the file bytes, in order, to the fourteen values and the
// marks, which start as not exported once the signature is read. On a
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
