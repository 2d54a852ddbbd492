/*
 * Renders SVG files through QSvgRenderer, either onto a white canvas that is then reduced to grey
 * levels or onto a transparent one.
 */
#include "SvgPictures.h"

#include "SegmentPainter.h"

#include <QPainter>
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
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // The picture is a grey-level drawing; keeping it in grey levels makes every
    // pixel a plain level from black to white.
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // Set only after painting, so that the painter above works in device pixels and size needs no
    // division by the ratio.
    grey.setDevicePixelRatio(ratio);
    return grey;
}

QImage SvgIconImage(const QString& file, QSize size)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QSize scaled = renderer.defaultSize();
    // A 20 x 10 picture asked for at 64 x 64 becomes 64 x 32, so the image can be smaller than
    // size.
    scaled.scale(size, Qt::KeepAspectRatio);
    QImage image(scaled, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}
