// vexil_prerender: renders an SVG picture into a PNG file of a given size at
// build time, as Qt's SVG icon engine renders it at run time: transparent
// premultiplied ARGB, the picture scaled to the size keeping its proportions.
// The editor's window icon is made this way, so that start-up loads and draws
// no SVG for it.
//
//   vexil_prerender IN.svg WIDTHxHEIGHT OUT.png

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: vexil_prerender IN.svg WIDTHxHEIGHT OUT.png\n", stderr);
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
