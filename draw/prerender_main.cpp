// vexil_prerender: renders SVG pictures into files of raw pixels at build time,
// so that no shipped program needs Qt Svg. An icon is rendered as Qt's SVG icon
// engine renders it at run time: transparent premultiplied ARGB, the picture
// scaled to each size keeping its proportions. With --reference it writes the
// reference picture, grey levels and all, at each density given in percent.
// One run renders every size of one picture.
//
//   vexil_prerender IN.svg WIDTHxHEIGHT OUT [WIDTHxHEIGHT OUT]...
//   vexil_prerender --reference PERCENT OUT [PERCENT OUT]...

#include "SvgPictures.h"

#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>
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

QImage Render(const char* source, const char* size, bool reference)
{
    if (reference) {
        int percent = 0;
        if (std::sscanf(size, "%d", &percent) != 1 || percent <= 0)
            return {};
        return ReferenceImage(percent / 100.0);
    }
    int width = 0;
    int height = 0;
    if (std::sscanf(size, "%dx%d", &width, &height) != 2)
        return {};
    return SvgIconImage(QString::fromLocal8Bit(source), QSize(width, height));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: vexil_prerender IN.svg WIDTHxHEIGHT OUT [WIDTHxHEIGHT OUT]...\n"
                   "       vexil_prerender --reference PERCENT OUT [PERCENT OUT]...\n",
            stderr);
        return 2;
    }
    const bool reference = std::string_view(argv[1]) == "--reference";
    for (int i = 2; i < argc; i += 2) {
        const QImage image = Render(argv[1], argv[i], reference);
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
