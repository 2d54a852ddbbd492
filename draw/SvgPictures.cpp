#include "SvgPictures.h"

#include "SegmentPainter.h"

#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QSvgRenderer>

#include <string_view>

QImage ReferenceImage(qreal devicePixelRatio, bool withMarks)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize size = ReferencePixelSize(ratio);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(
        withMarks ? QStringLiteral(":/reference-marks.svg") : QStringLiteral(":/reference.svg"));
    if (renderer.isValid()) {
        QPainter painter(&image);
        if (ratio == 1.0) {
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        } else {
            // For a denser screen the outlines are drawn as the editor draws a lit
            // segment's, a pen of one device pixel along each polygon, rather than
            // enlarged with their pixels; the letters come from the picture.
            painter.scale(ratio, ratio);
            QStringList labels;
            for (const char letter : vexil::SegmentLetters)
                labels << QString(QLatin1Char(letter));
            for (const std::string_view name : vexil::MarkNames)
                labels << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
            for (const QString& label : labels) {
                const QString id = QStringLiteral("letter-") + label;
                if (renderer.elementExists(id))
                    renderer.render(&painter, id, renderer.boundsOnElement(id));
            }
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            const auto outlines = static_cast<vexil::SegmentWord>(
                withMarks ? vexil::AllSegments | vexil::AllMarks : vexil::AllSegments);
            DrawSegments(painter, outlines, 0, 0, 1.0, withMarks);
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
