/*
 * Holds the segment and mark outlines as constant coordinate lists, writes segment words as text,
 * and turns outlines into points. ScalePolygon makes the points from a list and a factor;
 * OffsetPolygon then moves such points in place, so its distances are in scaled units.
 */
#include "SegmentsUnit.h"

#include "Utilities.h"

#include <cmath>

namespace vexil {

namespace {

    // Each list is flat, x before y: polyA is the four points (27,9), (81,9), (76,15), (32,15). A
    // list needs an even count of numbers.
    constexpr std::int32_t polyA[] = { 27, 9, 81, 9, 76, 15, 32, 15 };
    constexpr std::int32_t polyB[] = { 86, 13, 82, 57, 78, 61, 75, 59, 79, 20 };
    constexpr std::int32_t polyC[] = { 77, 77, 79, 80, 74, 124, 68, 117, 72, 81 };
    constexpr std::int32_t polyD[] = { 20, 124, 65, 124, 69, 130, 15, 130 };
    constexpr std::int32_t polyE[] = { 19, 77, 21, 79, 16, 118, 10, 124, 13, 82 };
    constexpr std::int32_t polyF[] = { 21, 13, 28, 19, 23, 57, 17, 62 };
    constexpr std::int32_t polyG[] = { 29, 67, 43, 67, 40, 72, 26, 72 };
    constexpr std::int32_t polyH[] = { 35, 25, 41, 41, 39, 58, 33, 40 };
    constexpr std::int32_t polyJ[] = { 55, 25, 52, 59, 49, 63, 46, 61, 50, 25 };
    constexpr std::int32_t polyK[] = { 72, 25, 72, 35, 60, 58, 60, 44, 69, 25 };
    constexpr std::int32_t polyM[] = { 54, 67, 69, 67, 70, 68, 67, 72, 54, 72, 53, 69 };
    constexpr std::int32_t polyN[] = { 57, 82, 64, 99, 61, 113, 55, 97 };
    constexpr std::int32_t polyP[] = { 48, 74, 50, 77, 46, 113, 40, 113, 45, 78 };
    constexpr std::int32_t polyR[] = { 37, 81, 36, 95, 24, 114, 25, 101 };
    constexpr std::int32_t polyPoint[] = { 78, 124, 84, 124, 84, 130, 78, 130 };
    constexpr std::int32_t polyComma[] = { 79, 133, 84, 133, 78, 139, 74, 139 };

} // namespace

// The position here is the segment's index, so reordering changes which outline an index selects.
// The spans only refer to the arrays above, which live as long as the program.
const std::array<std::span<const std::int32_t>, SegmentCount> SegmentPolygons = { polyA, polyB,
    polyC, polyD, polyE, polyF, polyG, polyH, polyJ, polyK, polyM, polyN, polyP, polyR };

const std::array<std::span<const std::int32_t>, MarkCount> MarkPolygons = { polyPoint, polyComma };

std::string SegmentWordHex(SegmentWord word)
{
    std::string text;
    AppendSegmentWordHex(text, word);
    return text;
}

// Appends to what out already holds, always six characters with the high byte first: 0x0102 takes
// pair 1, then pair 2.
void AppendSegmentWordHex(std::string& out, SegmentWord word)
{
    const auto& high = HexPairs[word >> 8];
    const auto& low = HexPairs[word & 0xFF];
    const char text[6] = { '0', 'x', high[0], high[1], low[0], low[1] };
    out.append(text, sizeof text);
}

std::string SegmentWordBinary(SegmentWord word)
{
    std::string text = "0b";
    // Highest bit first with leading zeros kept, so 5 gives "0b0000000000000101".
    for (int bit = 15; bit >= 0; --bit)
        text += ((word >> bit) & 1) ? '1' : '0';
    return text;
}

// Replaces whatever result held. The scaled coordinates must fit 32 bits, as the casts do not
// check.
void ScalePolygon(std::span<const std::int32_t> polygon, double factor, TPointArray& result)
{
    const std::size_t n = polygon.size() / 2;
    result.resize(n);
    // With factor 0.5 and the default rounding, polyA's first point (27,9) is 13.5 and 4.5, which
    // become 14 and 4.
    for (std::size_t k = 0; k < n; ++k) {
        // std::nearbyint rounds in the current mode, which is to nearest with
        // halves to even unless someone changed it; std::rint likewise.
        result[k].X = static_cast<std::int32_t>(std::nearbyint(polygon[2 * k] * factor));
        result[k].Y = static_cast<std::int32_t>(std::nearbyint(polygon[2 * k + 1] * factor));
    }
}

TPointArray ScalePolygon(std::span<const std::int32_t> polygon, double factor)
{
    TPointArray result;
    ScalePolygon(polygon, factor, result);
    return result;
}

// Offsets add up over repeated calls on the same points; each sum must stay within 32 bits.
void OffsetPolygon(TPointArray& points, std::int32_t dx, std::int32_t dy)
{
    for (TPoint& p : points) {
        p.X += dx;
        p.Y += dy;
    }
}

} // namespace vexil
