#include "SvgPictures.h"

#include "SegmentPainter.h"

#include <QPainter>
#include <QPen>
#include <QSvgRenderer>

QImage ReferenceImage(qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize size = ReferencePixelSize(ratio);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(QStringLiteral(":/reference.svg"));
    if (renderer.isValid()) {
        QPainter painter(&image);
        if (ratio == 1.0) {
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        } else {
            // For a denser screen the outlines are drawn as the editor draws a lit
            // segment's, a pen of one device pixel along each polygon, rather than
            // enlarged with their pixels; the letters come from the picture.
            painter.scale(ratio, ratio);
            for (const char letter : vexil::SegmentLetters) {
                const QString id = QStringLiteral("letter-") + QLatin1Char(letter);
                if (renderer.elementExists(id))
                    renderer.render(&painter, id, renderer.boundsOnElement(id));
            }
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            DrawSegments(painter, vexil::FillSegments(), 0, 0, 1.0);
        }
    }
    // The picture is a grey-level drawing; keeping it in grey levels makes every
    // pixel a plain level from black to white.
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    grey.setDevicePixelRatio(ratio);
    return grey;
}

QImage SvgIconImage(const QString& file, QSize size)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QSize scaled = renderer.defaultSize();
    scaled.scale(size, Qt::KeepAspectRatio);
    QImage image(scaled, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}
