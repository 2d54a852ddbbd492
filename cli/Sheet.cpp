#include "Sheet.h"

#include "Utilities.h"

#include <algorithm>
#include <cmath>

using namespace vexil;

namespace {

// The segments lie within x 10..86 and y 9..130 of the reference picture, the
// comma below them down to y 139; a cell centres the segments across its width
// and keeps room for the caption below.
constexpr int CellLeft = 7;
constexpr int CellTop = 3;
constexpr int CellWidth = 90;
constexpr int DigitHeight = 134;
constexpr int CaptionHeight = 18;
// The caption's top is the digit's bottom; its baseline lies one ascent of the
// font below (DejaVu Sans: 0.93 of its size, 10.2 pixels).
constexpr int CaptionAscent = 10;
constexpr int CaptionPixels = 11;

std::int32_t Scaled(double value, double scale)
{
    return static_cast<std::int32_t>(std::lround(value * scale));
}

int CellHeight(const SheetLayout& layout)
{
    return DigitHeight + (layout.captions ? CaptionHeight : 0);
}

} // namespace

std::vector<SheetCell> CharsetSheet(const Charset& charset)
{
    std::vector<SheetCell> cells;
    cells.reserve(charset.size());
    for (const TCharEntry& entry : charset.entries())
        cells.push_back({ entry, CodeCellText(entry.Code) });
    return cells;
}

std::vector<SheetCell> TextSheet(const Charset& charset, std::string_view text, DotPlacement dots)
{
    std::vector<SheetCell> cells;
    for (const std::optional<TCharEntry>& entry :
        TextDigits(FirstEntryOfEachCode(charset), text, dots))
        cells.push_back({ entry, {} });
    return cells;
}

SheetExtent SheetSize(std::size_t cells, const SheetLayout& layout)
{
    const std::int64_t columns = std::max(1, layout.columns);
    const std::int64_t count = std::max<std::int64_t>(1, static_cast<std::int64_t>(cells));
    const std::int64_t used = std::min(columns, count);
    const std::int64_t rows = (count + columns - 1) / columns;
    return { std::llround(static_cast<double>(used * CellWidth) * layout.scale),
        std::llround(static_cast<double>(rows * CellHeight(layout)) * layout.scale) };
}

CellPlace SheetCellPlace(std::size_t index, const SheetLayout& layout)
{
    const double scale = layout.scale;
    const std::size_t columns = static_cast<std::size_t>(std::max(1, layout.columns));
    const double left = static_cast<double>(index % columns) * CellWidth;
    const double top = static_cast<double>(index / columns) * CellHeight(layout);
    // The picture's origin lies up and left of the cell by the segments' margin.
    return { Scaled(left, scale) - Scaled(10 - CellLeft, scale),
        Scaled(top, scale) - Scaled(9 - CellTop, scale), Scaled(left + CellWidth / 2.0, scale),
        Scaled(top, scale) + Scaled(DigitHeight + CaptionAscent, scale) };
}

int SheetCaptionPixels(const SheetLayout& layout)
{
    return std::max(1, Scaled(CaptionPixels, layout.scale));
}
