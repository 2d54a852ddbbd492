/*
 * Checks the segment words and the segment drawings against one shared bit order: segment i is bit
 * i of a word and entry i of the letters, masks, polygons and reference outlines. The word tests
 * take 16-bit values through their text forms and the editor's operations, including the two top
 * bits that belong to no segment. The shape tests scale the stored polygons to whole points,
 * compare them with outlines written out by hand, and then shift them. Reordering one table
 * without the others breaks these tests.
 */
#include "SegmentsUnit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexil;

namespace {

// The outlines as drawn on the reference picture, in bit order a..r.
const std::vector<TPointArray> ReferenceOutlines = {
    { { 27, 9 }, { 81, 9 }, { 76, 15 }, { 32, 15 } },
    { { 86, 13 }, { 82, 57 }, { 78, 61 }, { 75, 59 }, { 79, 20 } },
    { { 77, 77 }, { 79, 80 }, { 74, 124 }, { 68, 117 }, { 72, 81 } },
    { { 20, 124 }, { 65, 124 }, { 69, 130 }, { 15, 130 } },
    { { 19, 77 }, { 21, 79 }, { 16, 118 }, { 10, 124 }, { 13, 82 } },
    { { 21, 13 }, { 28, 19 }, { 23, 57 }, { 17, 62 } },
    { { 29, 67 }, { 43, 67 }, { 40, 72 }, { 26, 72 } },
    { { 35, 25 }, { 41, 41 }, { 39, 58 }, { 33, 40 } },
    { { 55, 25 }, { 52, 59 }, { 49, 63 }, { 46, 61 }, { 50, 25 } },
    { { 72, 25 }, { 72, 35 }, { 60, 58 }, { 60, 44 }, { 69, 25 } },
    { { 54, 67 }, { 69, 67 }, { 70, 68 }, { 67, 72 }, { 54, 72 }, { 53, 69 } },
    { { 57, 82 }, { 64, 99 }, { 61, 113 }, { 55, 97 } },
    { { 48, 74 }, { 50, 77 }, { 46, 113 }, { 40, 113 }, { 45, 78 } },
    { { 37, 81 }, { 36, 95 }, { 24, 114 }, { 25, 101 } },
};

constexpr int SegA = 0;
// An index, not a mask: the letters leave out i and l, so m is the eleventh letter and has bit 10.
constexpr int SegM = 10;

} // namespace

TEST(SegmentWord, TablesFollowTheBitOrder)
{
    // The letters i, l, o and q are left out, so an index can't be computed from a letter by
    // subtraction.
    EXPECT_EQ(std::string(SegmentLetters.begin(), SegmentLetters.end()), "abcdefghjkmnpr");
    for (int i = 0; i < SegmentCount; ++i)
        EXPECT_EQ(SegmentMasks[i], 1u << i) << "segment " << i;
    // Fourteen segments fill bits 0 to 13: (1 << 14) - 1 = 0x3FFF.
    EXPECT_EQ(AllSegments, 0x3FFF);
}

TEST(SegmentWord, TextForms)
{
    struct Case {
        SegmentWord word;
        const char* hex;
        const char* binary;
    };
    // Both forms have a fixed width, four hex or sixteen binary digits, and show bits 14 and 15
    // though no segment uses them.
    const Case cases[] = {
        { 0x0000, "0x0000", "0b0000000000000000" },
        { 0x0001, "0x0001", "0b0000000000000001" },
        { 0x2000, "0x2000", "0b0010000000000000" },
        { 0x3FFF, "0x3FFF", "0b0011111111111111" },
        { 0x8001, "0x8001", "0b1000000000000001" },
        { 0xFFFF, "0xFFFF", "0b1111111111111111" },
        { 0x0C37, "0x0C37", "0b0000110000110111" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentWordHex(c.word), c.hex);
        EXPECT_EQ(SegmentWordBinary(c.word), c.binary);
    }
}

TEST(SegmentWord, EditorOperations)
{
    for (int i = 0; i < SegmentCount; ++i) {
        // Bits 0, 1, 5, 8 and 15 are set, so the loop toggles lit segments as well as dark ones.
        const SegmentWord word = 0x8123;
        EXPECT_EQ(ToggleSegment(ToggleSegment(word, i), i), word) << "segment " << i;
        EXPECT_NE(ToggleSegment(word, i), word);
    }
    EXPECT_EQ(ToggleSegment(0, SegA), 0x0001);
    EXPECT_EQ(InvertSegments(0x0000), 0x3FFF);
    EXPECT_EQ(InvertSegments(0x3FFF), 0x0000);
    // Only the low 14 bits flip: 0xC000 ^ 0x3FFF = 0xFFFF, with bits 14 and 15 left set.
    EXPECT_EQ(InvertSegments(0xC000), 0xFFFF);

    // Bit 15 survives toggle and invert, but not fill and clear.
    EXPECT_EQ(ToggleSegment(0x8000, SegA), 0x8001);
    EXPECT_EQ(InvertSegments(0x8000), 0xBFFF);
    EXPECT_EQ(FillSegments(), 0x3FFF);
    EXPECT_EQ(ClearSegments(), 0x0000);

    EXPECT_TRUE(IsSegmentLit(0x8001, SegA));
    EXPECT_FALSE(IsSegmentLit(0x8001, 1));
}

TEST(SegmentShapes, FullSizeGivesTheReferenceOutlines)
{
    for (int i = 0; i < SegmentCount; ++i) {
        // A stored polygon is a flat run of coordinates, two numbers for each point of the
        // outline.
        EXPECT_EQ(SegmentPolygons[i].size(), 2 * ReferenceOutlines[i].size()) << "segment " << i;
        EXPECT_EQ(ScalePolygon(SegmentPolygons[i], 1.0), ReferenceOutlines[i]) << "segment " << i;
    }
}

TEST(SegmentShapes, ScalingRoundsHalvesToEven)
{
    struct Case {
        int segment;
        double factor;
        TPointArray expected;
    };
    // The rows of one tenth and seven tenths scale a six-point outline. At 0.1 several points fall
    // together, such as (70, 68) and (67, 72) both on (7, 7), and they are kept, so the point
    // count does not change.
    const Case cases[] = {
        // 13.5 -> 14, 4.5 -> 4, 40.5 -> 40, 7.5 -> 8
        { SegA, 0.5, { { 14, 4 }, { 40, 4 }, { 38, 8 }, { 16, 8 } } },
        { SegA, 0.2, { { 5, 2 }, { 16, 2 }, { 15, 3 }, { 6, 3 } } },
        // 15 * 0.3 is exactly 4.5 in double precision and goes to 4.
        { SegA, 30 / 100.0, { { 8, 3 }, { 24, 3 }, { 23, 4 }, { 10, 4 } } },
        { SegM, 0.1, { { 5, 7 }, { 7, 7 }, { 7, 7 }, { 7, 7 }, { 5, 7 }, { 5, 7 } } },
        { SegM, 70 / 100.0,
            { { 38, 47 }, { 48, 47 }, { 49, 48 }, { 47, 50 }, { 38, 50 }, { 37, 48 } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScalePolygon(SegmentPolygons[c.segment], c.factor), c.expected)
            << "segment " << c.segment << " factor " << c.factor;

    // The overload that reuses the caller's array gives the same points.
    TPointArray reused(9, TPoint { -1, -1 });
    // The array starts with nine points and the outline has six, so the call must also shrink it;
    // otherwise three old points would stay at the end.
    ScalePolygon(SegmentPolygons[SegM], 0.1, reused);
    // Index 3 is the row for SegM at 0.1; a row inserted above it would make this compare with the
    // wrong outline.
    EXPECT_EQ(reused, cases[3].expected);
}

TEST(SegmentShapes, OffsetIsAddedAfterScaling)
{
    TPointArray points = ScalePolygon(SegmentPolygons[SegA], 0.2);
    OffsetPolygon(points, 7, -3);
    // The offset itself is not scaled: (5, 2) moves by (7, -3) to (12, -1). Coordinates below zero
    // are kept as they are.
    const TPointArray expected = { { 12, -1 }, { 23, -1 }, { 22, 0 }, { 13, 0 } };
    EXPECT_EQ(points, expected);
}
