#pragma once

// The 16-bit segment word of one 14-segment character and the outlines of the
// fourteen segments on the reference picture.
//
// Bit i (0..13) is segment i with letter SegmentLetters[i]; bits 14 and 15 are
// no segment. They are kept and shown, but never drawn, hit or exported.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexil {

using SegmentWord = std::uint16_t;

inline constexpr int SegmentCount = 14;

inline constexpr std::array<std::uint16_t, SegmentCount> SegmentMasks = { 0x0001, 0x0002, 0x0004,
    0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000 };

inline constexpr std::array<char, SegmentCount> SegmentLetters
    = { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'j', 'k', 'm', 'n', 'p', 'r' };

// The two marks beside the digit, in the word's spare bits: the decimal point
// (bit 14) and the comma, the tail below it (bit 15). They are drawn and hit only
// where the user turns them on; otherwise bits 14 and 15 are kept and shown only.
inline constexpr int MarkCount = 2;
inline constexpr int PointBit = 14;
inline constexpr int CommaBit = 15;
inline constexpr std::array<std::uint16_t, MarkCount> MarkMasks = { 0x4000, 0x8000 };
// The names of the marks in an assignment file, as the letters are the segments'.
inline constexpr std::array<std::string_view, MarkCount> MarkNames = { "dp", "comma" };
// The typed keys that toggle a mark, as a segment's letter toggles it.
inline constexpr std::array<char, MarkCount> MarkKeys = { '.', ',' };
inline constexpr SegmentWord AllMarks = 0xC000;

// All fourteen segments lit, bits 14 and 15 clear.
inline constexpr SegmentWord AllSegments = 0x3FFF;

// A digit as a display shows it, on white: an unlit segment filled and outlined
// in these grey levels, a lit one in black.
inline constexpr int UnlitFillGrey = 232;
inline constexpr int UnlitLineGrey = 208;

// Size of the reference picture in pixels.
inline constexpr int ReferenceWidth = 97;
inline constexpr int ReferenceHeight = 141;

// The four editor operations on a word.
constexpr SegmentWord ToggleSegment(SegmentWord word, int segment)
{
    return static_cast<SegmentWord>(word ^ (1u << segment));
}
constexpr SegmentWord FillSegments()
{
    return AllSegments;
}
constexpr SegmentWord ClearSegments()
{
    return 0;
}
constexpr SegmentWord InvertSegments(SegmentWord word)
{
    return static_cast<SegmentWord>(word ^ AllSegments);
}
constexpr bool IsSegmentLit(SegmentWord word, int segment)
{
    return (word & SegmentMasks[segment]) == SegmentMasks[segment];
}

// "0x" and four upper-case hex digits: "0x3FFF".
std::string SegmentWordHex(SegmentWord word);
// Appends the same text, for output of many entries without a string each.
void AppendSegmentWordHex(std::string& out, SegmentWord word);
// "0b" and sixteen binary digits, bit 15 first: "0b0011111111111111".
std::string SegmentWordBinary(SegmentWord word);

// A point of the reference picture, or of a canvas after scaling and offset.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
using TPointArray = std::vector<TPoint>;

// Segment outlines as flat coordinate lists x0, y0, x1, y1, ... in picture pixels.
// No two outlines overlap, so a point lies in at most one of them.
extern const std::array<std::span<const std::int32_t>, SegmentCount> SegmentPolygons;

// The outlines of the marks, indexed like MarkMasks: the point right of
// segment d's right end, the comma below and left of it, clear of the segments
// and of the letters of the reference picture.
extern const std::array<std::span<const std::int32_t>, MarkCount> MarkPolygons;

// Scales every coordinate, rounding the double-precision product to the nearest
// integer with exact halves going to the even neighbour.
TPointArray ScalePolygon(std::span<const std::int32_t> polygon, double factor);
void ScalePolygon(std::span<const std::int32_t> polygon, double factor, TPointArray& result);

// Shifts the points in place.
void OffsetPolygon(TPointArray& points, std::int32_t dx, std::int32_t dy);

// Calls visit(points) with the outline of each lit segment of data, in ascending
// bit order, scaled by factor and then shifted by (x, y): the geometry of every
// drawing of a segment word, on screen, in PNG or in SVG. Bits 14 and 15 are
// never drawn.
template <typename Visit>
void ForEachLitSegment(
    SegmentWord data, std::int32_t x, std::int32_t y, double factor, Visit&& visit);

// ForEachLitSegment, and with withMarks the lit marks after the segments (the
// point, then the comma).
template <typename Visit>
void ForEachLitPart(
    SegmentWord data, bool withMarks, std::int32_t x, std::int32_t y, double factor, Visit&& visit)
{
    TPointArray points;
    for (int i = 0; i < SegmentCount; ++i) {
        if (!IsSegmentLit(data, i))
            continue;
        ScalePolygon(SegmentPolygons[i], factor, points);
        OffsetPolygon(points, x, y);
        visit(static_cast<const TPointArray&>(points));
    }
    if (!withMarks)
        return;
    for (int m = 0; m < MarkCount; ++m) {
        if ((data & MarkMasks[m]) == 0)
            continue;
        ScalePolygon(MarkPolygons[m], factor, points);
        OffsetPolygon(points, x, y);
        visit(static_cast<const TPointArray&>(points));
    }
}

template <typename Visit>
void ForEachLitSegment(
    SegmentWord data, std::int32_t x, std::int32_t y, double factor, Visit&& visit)
{
    ForEachLitPart(data, false, x, y, factor, std::forward<Visit>(visit));
}

} // namespace vexil
