// The decimal point and the comma: where their outlines lie on the reference
// picture, and that a drawing visits them only when asked.

#include "SegmentsUnit.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace vexil;

namespace {

using Pixel = std::pair<int, int>;

// Projects the point onto the edge's line and clamps the foot to the edge, so past an end the
// distance is to that end point. For (5, 3) and the edge (0, 0) to (4, 0), t is 20 / 16, clamped
// to 1, and the result is hypot(1, 3), about 3.16.
double DistanceToEdge(double px, double py, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    // This is the squared length. Dividing the dot product by it gives the position along the edge
    // as a fraction, without a square root.
    const double length = dx * dx + dy * dy;
    // Two equal successive points make an edge of length zero; t = 0 then avoids the division and
    // measures to that point.
    const double t
        = length == 0 ? 0 : std::clamp(((px - x0) * dx + (py - y0) * dy) / length, 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// The pixels an outline covers when it is filled and outlined with a pen of
// one pixel: the centre inside, or within a pixel of an edge.
std::set<Pixel> CoveredPixels(std::span<const std::int32_t> flat)
{
    std::set<Pixel> pixels;
    const std::size_t n = flat.size() / 2;
    // The scan runs two pixels past each side of the picture, so pixels that an outline covers
    // just outside it are found too.
    for (int y = -2; y < ReferenceHeight + 2; ++y) {
        for (int x = -2; x < ReferenceWidth + 2; ++x) {
            bool inside = false;
            bool nearEdge = false;
            // j trails i by one point and starts at the last, which brings in the closing edge.
            // With no points the body never runs, so the wrapped n - 1 is not used.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const double xi = flat[2 * i], yi = flat[2 * i + 1];
                const double xj = flat[2 * j], yj = flat[2 * j + 1];
                // Even-odd rule: each edge crossed to the right of the pixel flips the state. The
                // two strict comparisons must differ, which skips horizontal edges and so keeps yj
                // - yi from being zero.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                    inside = !inside;
                nearEdge = nearEdge || DistanceToEdge(x, y, xi, yi, xj, yj) <= 1.0;
            }
            if (inside || nearEdge)
                pixels.insert({ x, y });
        }
    }
    return pixels;
}

// The pixels of the reference picture's letters: rectangles "Mx yhWvH...".
std::set<Pixel> LetterPixels()
{
    std::ifstream file(VEXIL_RESOURCES_DIR "/reference.svg");
    const std::string svg { std::istreambuf_iterator<char>(file), {} };
    // A file that cannot be opened reads as an empty string, which is reported here.
    EXPECT_FALSE(svg.empty());
    std::set<Pixel> pixels;
    const std::regex letter(R"re(<path id="letter-[a-z]" d="([^"]*)")re");
    const std::regex rect(R"(M(\d+) (\d+)h(\d+)v(\d+))");
    int letters = 0;
    for (auto path = std::sregex_iterator(svg.begin(), svg.end(), letter);
         path != std::sregex_iterator(); ++path, ++letters) {
        const std::string d = (*path)[1];
        for (auto r = std::sregex_iterator(d.begin(), d.end(), rect); r != std::sregex_iterator();
             ++r) {
            const int x = std::stoi((*r)[1]), y = std::stoi((*r)[2]);
            // The third number is the width and the fourth the height: "M3 5h2v1" gives the pixels
            // (3, 5) and (4, 5).
            for (int dy = 0; dy < std::stoi((*r)[4]); ++dy)
                for (int dx = 0; dx < std::stoi((*r)[3]); ++dx)
                    pixels.insert({ x + dx, y + dy });
        }
    }
    // Guards against a pattern that no longer matches the picture: an empty set of letters would
    // let every later Touch check pass.
    EXPECT_EQ(letters, SegmentCount);
    return pixels;
}

// Whether a pixel of one set lies on or next to a pixel of the other.
bool Touch(const std::set<Pixel>& a, const std::set<Pixel>& b)
{
    // Diagonal neighbours count as well, so a false result means at least one free pixel between
    // the sets in every direction.
    for (const auto& [x, y] : a) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (b.count({ x + dx, y + dy }))
                    return true;
    }
    return false;
}

} // namespace

TEST(Marks, TheOutlinesLieInThePictureClearOfTheSegmentsAndTheLetters)
{
    EXPECT_EQ(MarkMasks[0], 1u << PointBit);
    EXPECT_EQ(MarkMasks[1], 1u << CommaBit);
    EXPECT_EQ(MarkMasks[0] | MarkMasks[1], AllMarks);

    const std::set<Pixel> letters = LetterPixels();
    std::vector<std::set<Pixel>> marks;
    for (int m = 0; m < MarkCount; ++m) {
        SCOPED_TRACE(MarkNames[m]);
        const auto flat = MarkPolygons[m];
        ASSERT_GE(flat.size(), 8u);
        for (std::size_t k = 0; k < flat.size(); k += 2) {
            // The largest coordinate allowed is two below the size, so the pen's one-pixel reach
            // still ends on the last column or row.
            EXPECT_TRUE(flat[k] >= 0 && flat[k] < ReferenceWidth - 1) << flat[k];
            EXPECT_TRUE(flat[k + 1] >= 0 && flat[k + 1] < ReferenceHeight - 1) << flat[k + 1];
        }
        marks.push_back(CoveredPixels(flat));
        for (int s = 0; s < SegmentCount; ++s)
            EXPECT_FALSE(Touch(marks.back(), CoveredPixels(SegmentPolygons[s])))
                << "segment " << SegmentLetters[s];
        EXPECT_FALSE(Touch(marks.back(), letters));
    }
    // The comma hangs below the point, two rows of background between them.
    std::vector<Pixel> shared;
    // set_intersection needs both ranges sorted, which the order of std::set provides.
    std::set_intersection(marks[0].begin(), marks[0].end(), marks[1].begin(), marks[1].end(),
        std::back_inserter(shared));
    EXPECT_TRUE(shared.empty());
}

TEST(Marks, ADrawingVisitsThemAfterTheSegmentsOnlyWithMarks)
{
    // Keeps a copy of each outline in the order visited, so the comparisons below check order as
    // well as content.
    const auto visited = [](SegmentWord word, bool withMarks) {
        std::vector<TPointArray> outlines;
        ForEachLitPart(word, withMarks, 10, 20, 1.0,
            [&](const TPointArray& points) { outlines.push_back(points); });
        return outlines;
    };
    TPointArray point = ScalePolygon(MarkPolygons[0], 1.0);
    OffsetPolygon(point, 10, 20);
    TPointArray comma = ScalePolygon(MarkPolygons[1], 1.0);
    OffsetPolygon(comma, 10, 20);
    TPointArray a = ScalePolygon(SegmentPolygons[0], 1.0);
    OffsetPolygon(a, 10, 20);

    using Outlines = std::vector<TPointArray>;
    // 0xC001 sets bits 15, 14 and 0: comma, point and the first segment. Without marks the two
    // high bits are ignored.
    EXPECT_EQ(visited(0xC001, false), Outlines { a });
    EXPECT_EQ(visited(0xC001, true), (Outlines { a, point, comma }));
    EXPECT_EQ(visited(0x8000, true), Outlines { comma });
    // 0x3FFF sets bits 0 to 13 and neither mark, so asking for marks adds nothing to the segments.
    EXPECT_TRUE(visited(0x3FFF, true).size() == SegmentCount);
}
