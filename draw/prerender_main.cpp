// vexil_prerender: renders an SVG picture into a file of raw pixels of a given
// size at build time, as Qt's SVG icon engine renders it at run time: transparent
// premultiplied ARGB, the picture scaled to the size keeping its proportions.
// The editor's window icon is made this way, so that start-up loads and draws
// no SVG for it. With --reference it writes the reference picture as the editor
// draws it on a screen of ordinary density, grey levels and all.
//
//   vexil_prerender IN.svg WIDTHxHEIGHT OUT
//   vexil_prerender --reference OUT
//   vexil_prerender --ico IN.svg OUT.ico SIZE...   (a Windows icon file)

#include "IconFile.h"
#include "SegmentPainter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The picture at the size as Qt's SVG icon engine renders it: transparent,
// scaled keeping its proportions. A null image when it cannot be rendered.
QImage Render(QSvgRenderer& renderer, int width, int height)
{
    if (!renderer.isValid() || width <= 0 || height <= 0)
        return {};
    QSize size = renderer.defaultSize();
    size.scale(width, height, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

int WriteIcon(int argc, char** argv)
{
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[2]));
    QList<QImage> pictures;
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
        square.fill(0x00000000);
        const QImage picture = Render(renderer, size, size);
        if (picture.isNull() || size > 256) {
            std::fprintf(
                stderr, "vexil_prerender: cannot render %s at %s pixels\n", argv[2], argv[i]);
            return 1;
        }
        QPainter(&square).drawImage(
            (size - picture.width()) / 2, (size - picture.height()) / 2, picture);
        pictures.append(square);
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    const QByteArray bytes = IconFile(pictures);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "vexil_prerender: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc >= 5 && std::string_view(argv[1]) == "--ico")
        return WriteIcon(argc, argv);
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
    const QImage image = Render(renderer, width, height);
    if (image.isNull()) {
        std::fprintf(stderr, "vexil_prerender: cannot render %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    if (!WriteRaw(image, argv[3])) {
        std::fprintf(stderr, "vexil_prerender: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
