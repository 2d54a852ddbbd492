// vexil_prerender: renders SVG pictures into files of raw pixels at build time,
// so that no shipped program needs Qt Svg. An icon is rendered as Qt's SVG icon
// engine renders it at run time: transparent premultiplied ARGB, the picture
// scaled to each size keeping its proportions. With --reference it writes the
// reference picture, grey levels and all, at each density given in percent;
// with --reference-marks the one with the point and the comma. One run renders
// every size of one picture.
//
//   vexil_prerender IN.svg WIDTHxHEIGHT OUT [WIDTHxHEIGHT OUT]...
//   vexil_prerender --reference PERCENT OUT [PERCENT OUT]...
//   vexil_prerender --reference-marks PERCENT OUT [PERCENT OUT]...
//   vexil_prerender --ico IN.svg OUT.ico SIZE[=SIZED.svg]...   (a Windows icon
//   file; a size given with a picture of its own is rendered from that)

#include "IconFile.h"
#include "SvgPictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The picture as the editor reads it back without a decoder: its width and
// height as two native 32-bit integers, then its pixels as QImage lays them out.
bool WriteRaw(const QImage& image, const char* file)
{
    QFile out(QString::fromLocal8Bit(file));
    const std::int32_t size[2] = { image.width(), image.height() };
    return !image.isNull() && out.open(QIODevice::WriteOnly)
        && out.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size
        && out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())
        == image.sizeInBytes();
}

QImage Render(const char* source, const char* size)
{
    const std::string_view first = source;
    if (first == "--reference" || first == "--reference-marks") {
        int percent = 0;
        if (std::sscanf(size, "%d", &percent) != 1 || percent <= 0)
            return {};
        return ReferenceImage(percent / 100.0, first == "--reference-marks");
    }
    int width = 0;
    int height = 0;
    if (std::sscanf(size, "%dx%d", &width, &height) != 2)
        return {};
    return SvgIconImage(QString::fromLocal8Bit(source), QSize(width, height));
}

// The Windows icon of the programs: the picture centred in a square at each size.
int WriteIcon(int argc, char** argv)
{
    QList<QImage> pictures;
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const char* sized = std::strchr(argv[i], '=');
        const QString source = QString::fromLocal8Bit(sized ? sized + 1 : argv[2]);
        const QImage picture
            = size > 0 && size <= 256 ? SvgIconImage(source, QSize(size, size)) : QImage();
        if (picture.isNull()) {
            std::fprintf(stderr, "vexil_prerender: cannot render %s at %d\n",
                source.toLocal8Bit().constData(), size);
            return 1;
        }
        QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
        square.fill(0x00000000);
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

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::string_view(argv[1]) == "--ico")
        return WriteIcon(argc, argv);
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: vexil_prerender IN.svg WIDTHxHEIGHT OUT [WIDTHxHEIGHT OUT]...\n"
                   "       vexil_prerender --reference PERCENT OUT [PERCENT OUT]...\n"
                   "       vexil_prerender --reference-marks PERCENT OUT [PERCENT OUT]...\n",
            stderr);
        return 2;
    }
    for (int i = 2; i < argc; i += 2) {
        const QImage image = Render(argv[1], argv[i]);
        if (image.isNull()) {
            std::fprintf(stderr, "vexil_prerender: cannot render %s at %s\n", argv[1], argv[i]);
            return 1;
        }
        if (!WriteRaw(image, argv[i + 1])) {
            std::fprintf(stderr, "vexil_prerender: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
