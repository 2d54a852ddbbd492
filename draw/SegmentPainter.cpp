/*
 * Turns segment words into polygons on a QPainter. A digit takes two passes through the same
 * routine, every segment in grey and then the lit ones in black; the black pass has to come
 * second, or the grey would cover it.
 */
#include "SegmentPainter.h"

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QVarLengthArray>

#include <cmath>

void DrawSegments(
    QPainter& painter, vexil::SegmentWord data, int x, int y, double factor, bool withMarks)
{
    // One buffer serves all parts of the word; up to 8 corners fit without a heap allocation.
    QVarLengthArray<QPoint, 8> polygon;
    vexil::ForEachLitPart(data, withMarks, x, y, factor, [&](const vexil::TPointArray& points) {
        polygon.resize(static_cast<qsizetype>(points.size()));
        for (std::size_t k = 0; k < points.size(); ++k)
            polygon[static_cast<qsizetype>(k)] = QPoint(points[k].X, points[k].Y);
        painter.drawPolygon(polygon.constData(), static_cast<int>(polygon.size()));
        // The outline passes through every corner, but Qt's rasteriser leaves out
        // the far end of some edges; the pen marks the corners itself.
        painter.drawPoints(polygon.constData(), static_cast<int>(polygon.size()));
    });
}

void DrawDisplayDigit(QPainter& painter, std::optional<vexil::SegmentWord> data, int x, int y,
    double factor, DigitMarks marks)
{
    const QColor unlitFill(vexil::UnlitFillGrey, vexil::UnlitFillGrey, vexil::UnlitFillGrey);
    const QColor unlitLine(vexil::UnlitLineGrey, vexil::UnlitLineGrey, vexil::UnlitLineGrey);
    painter.setPen(unlitLine);
    painter.setBrush(unlitFill);
    const bool allMarks = marks == DigitMarks::All;
    // The grey pass includes the marks only for All; with Lit, an unlit point or comma leaves no
    // trace.
    DrawSegments(painter,
        static_cast<vexil::SegmentWord>(vexil::AllSegments | (allMarks ? vexil::AllMarks : 0)), x,
        y, factor, allMarks);
    if (data) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        DrawSegments(painter, *data, x, y, factor, marks != DigitMarks::None);
    }
}

QSize ReferencePixelSize(qreal devicePixelRatio)
{
    // Zero, negative and NaN ratios all fail the comparison and count as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // At a ratio of 1.25, 97 x 141 gives 121.25 x 176.25, hence 122 x 177.
    return { static_cast<int>(std::ceil(vexil::ReferenceWidth * ratio)),
        static_cast<int>(std::ceil(vexil::ReferenceHeight * ratio)) };
}
