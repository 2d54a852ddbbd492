// vexil_prerender: renders an SVG picture into a PNG file of a given size at
// build time, as Qt's SVG icon engine renders it at run time: transparent
// premultiplied ARGB, the picture scaled to the size keeping its proportions.
// The editor's window icon is made this way, so that start-up loads and draws
// no SVG for it. With --reference it writes the reference picture as the editor
// draws it on a screen of ordinary density, grey levels and all.
//
//   vexil_prerender IN.svg WIDTHxHEIGHT OUT.png
//   vexil_prerender --reference OUT.png

#include "SegmentPainter.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--reference") {
        if (!ReferenceImage(1.0).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "vexil_prerender: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 4) {
        std::fputs(
            "usage: vexil_prerender IN.svg WIDTHxHEIGHT OUT.png | --reference OUT.png\n", stderr);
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
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "vexil_prerender: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
