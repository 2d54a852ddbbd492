#include "SegmentPainter.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSvgRenderer>
#include <QVarLengthArray>

#include <cmath>

void DrawSegments(QPainter& painter, vexil::SegmentWord data, int x, int y, double factor)
{
    // One working array for all segments of the call.
    vexil::TPointArray points;
    QVarLengthArray<QPoint, 8> polygon;
    for (int i = 0; i < vexil::SegmentCount; ++i) {
        if (!vexil::IsSegmentLit(data, i))
            continue;
        vexil::ScalePolygon(vexil::SegmentPolygons[i], factor, points);
        vexil::OffsetPolygon(points, x, y);
        polygon.resize(static_cast<qsizetype>(points.size()));
        for (std::size_t k = 0; k < points.size(); ++k)
            polygon[static_cast<qsizetype>(k)] = QPoint(points[k].X, points[k].Y);
        painter.drawPolygon(polygon.constData(), static_cast<int>(polygon.size()));
        // The outline passes through every corner, but Qt's rasteriser leaves out
        // the far end of some edges; the pen marks the corners itself.
        painter.drawPoints(polygon.constData(), static_cast<int>(polygon.size()));
    }
}

QImage ReferenceImage(qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize size(static_cast<int>(std::ceil(vexil::ReferenceWidth * ratio)),
        static_cast<int>(std::ceil(vexil::ReferenceHeight * ratio)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(QStringLiteral(":/reference.svg"));
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // The picture is a grey-level drawing; keeping it in grey levels makes every
    // pixel a plain level from black to white.
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    grey.setDevicePixelRatio(ratio);
    return grey;
}

QPixmap ReferencePicture(qreal devicePixelRatio)
{
    return QPixmap::fromImage(ReferenceImage(devicePixelRatio));
}
