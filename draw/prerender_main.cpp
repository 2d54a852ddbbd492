// vexil_prerender: renders an SVG picture into a file of raw pixels of a given
// size at build time, as Qt's SVG icon engine renders it at run time: transparent
// premultiplied ARGB, the picture scaled to the size keeping its proportions.
// The editor's window icon is made this way, so that start-up loads and draws
// no SVG for it. With --reference it writes the reference picture as the editor
// draws it on a screen of ordinary density, grey levels and all.
//
//   vexil_prerender IN.svg WIDTHxHEIGHT OUT
//   vexil_prerender --reference OUT

#include "SegmentPainter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdint>
#include <cstdio>
#include <string_view>

// The picture as the editor reads it back without a decoder: its width and
// height as two native 32-bit integers, then its pixels as QImage lays them out.
bool WriteRaw(const QImage& image, const char* file)
{
    QFile out(QString::fromLocal8Bit(file));
    const std::int32_t size[2] = { image.width(), image.height() };
    return out.open(QIODevice::WriteOnly)
        && out.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size
        && out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())
        == image.sizeInBytes();
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--reference") {
        if (!WriteRaw(ReferenceImage(1.0), argv[2])) {
            std::fprintf(stderr, "vexil_prerender: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 4) {
        std::fputs("usage: vexil_prerender IN.svg WIDTHxHEIGHT OUT | --reference OUT\n", stderr);
        return 2;
    }
    int width = 0;
    int height = 0;
    std::sscanf(argv[2], "%dx%d", &width, &height);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "vexil_prerender: cannot render %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    QSize size = renderer.defaultSize();
    size.scale(width, height, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!WriteRaw(image, argv[3])) {
        std::fprintf(stderr, "vexil_prerender: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
