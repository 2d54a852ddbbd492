#include "Sheet.h"

#include "SegmentPainter.h"
#include "Utilities.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

using namespace vexil;

namespace {

// The segments lie within x 10..86 and y 9..130 of the reference picture; a cell
// centres them across its width and keeps room for the caption below.
constexpr int CellLeft = 7;
constexpr int CellTop = 3;
constexpr int CellWidth = 90;
constexpr int DigitHeight = 134;
constexpr int CaptionHeight = 18;

int Scaled(double value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

} // namespace

std::vector<SheetCell> CharsetSheet(const Charset& charset)
{
    std::vector<SheetCell> cells;
    cells.reserve(charset.size());
    for (const TCharEntry& entry : charset.entries())
        cells.push_back({ entry, QString::fromStdString(CodeCellText(entry.Code)) });
    return cells;
}

std::vector<SheetCell> TextSheet(const Charset& charset, const QString& text)
{
    std::array<std::optional<TCharEntry>, 256> first;
    for (const TCharEntry& entry : charset.entries()) {
        if (!first[entry.Code])
            first[entry.Code] = entry;
    }
    std::vector<SheetCell> cells;
    for (const char32_t character : text.toUcs4()) {
        SheetCell cell;
        if (const auto code = UnicodeToCp1252(character))
            cell.entry = first[*code];
        cells.push_back(cell);
    }
    return cells;
}

SheetExtent SheetSize(std::size_t cells, const SheetLayout& layout)
{
    const std::int64_t columns = std::max(1, layout.columns);
    const std::int64_t count = std::max<std::int64_t>(1, static_cast<std::int64_t>(cells));
    const std::int64_t used = std::min(columns, count);
    const std::int64_t rows = (count + columns - 1) / columns;
    const int cellHeight = DigitHeight + (layout.captions ? CaptionHeight : 0);
    return { std::llround(static_cast<double>(used * CellWidth) * layout.scale),
        std::llround(static_cast<double>(rows * cellHeight) * layout.scale) };
}

void PaintSheet(QPainter& painter, const std::vector<SheetCell>& cells, const SheetLayout& layout,
    std::size_t first, std::size_t count)
{
    const double scale = layout.scale;
    const int columns = std::max(1, layout.columns);
    const int cellHeight = DigitHeight + (layout.captions ? CaptionHeight : 0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, Scaled(11, scale)));
    painter.setFont(font);

    const QColor unlitFill(232, 232, 232);
    const QColor unlitLine(208, 208, 208);
    const std::size_t end = std::min(cells.size(), first + count);
    for (std::size_t i = first; i < end; ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const int left = Scaled(column * CellWidth, scale);
        const int top = Scaled(row * cellHeight, scale);
        // The picture's origin lies up and left of the cell by the segments' margin.
        const int x = left - Scaled(10 - CellLeft, scale);
        const int y = top - Scaled(9 - CellTop, scale);

        painter.setPen(unlitLine);
        painter.setBrush(unlitFill);
        DrawSegments(painter, AllSegments, x, y, scale);
        if (cells[i].entry) {
            painter.setPen(Qt::black);
            painter.setBrush(Qt::black);
            DrawSegments(painter, cells[i].entry->Data, x, y, scale);
        }
        if (layout.captions && !cells[i].caption.isEmpty()) {
            painter.setPen(Qt::black);
            const QRect captionRect(left, top + Scaled(DigitHeight, scale),
                Scaled(CellWidth, scale), Scaled(CaptionHeight, scale));
            painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop, cells[i].caption);
        }
    }
}
