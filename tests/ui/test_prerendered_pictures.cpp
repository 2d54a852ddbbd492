// The pictures rendered at build time are, pixel for pixel, what Qt's SVG icon
// engine and SVG renderer draw, at every density rendered and in every mode;
// between two densities the denser picture is scaled down, beyond them the
// densest is used as it is.

#include "Icons.h"
#include "SegmentPainter.h"
#include "SvgPictures.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr qreal Densities[] = { 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0 };

QImage Pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Grey(const QImage& image)
{
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The mean difference of two grey pictures of one size, in grey levels.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

// The window icon at a size in pixels: the picture drawn for that size where
// there is one, else the scaled one.
QIcon WindowIconSvg(int pixels)
{
    const QString drawn = QStringLiteral(":/app-icon-%1.svg").arg(pixels);
    return QIcon(QFile::exists(drawn) ? drawn : QStringLiteral(":/app-icon.svg"));
}

TEST(PrerenderedPictures, WindowIconIsTheSvgAtEachSizeOfAWindowManagerAndEachDensity)
{
    const QIcon icon = WindowIcon();
    QList<int> sides;
    for (const QSize size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sides.append(size.width());
        for (const qreal density : Densities) {
            const QIcon svg = WindowIconSvg(qRound(size.width() * density));
            EXPECT_EQ(Pixels(icon.pixmap(size, density)), Pixels(svg.pixmap(size, density)))
                << size.width() << " at " << density;
        }
    }
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, QList<int>({ 16, 24, 32, 48, 64, 128 }));
}

// The small sizes of a title bar and a task bar are drawn on the pixel grid:
// every pixel wholly ink or wholly clear, none of the grey of a scaled picture.
TEST(PrerenderedPictures, WindowIconIsSharpAtSixteenAndThirtyTwoPixels)
{
    for (const int side : { 16, 32 }) {
        const QImage image = Pixels(WindowIcon().pixmap(QSize(side, side), 1.0));
        ASSERT_EQ(image.size(), QSize(side, side));
        int ink = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                EXPECT_TRUE(alpha == 0 || alpha == 255) << side << ": " << x << "," << y;
                ink += alpha == 255;
            }
        // A digit, not an empty square.
        EXPECT_GT(ink, side * side / 8) << side;
    }
}

TEST(PrerenderedPictures, IconsAreTheSvgInEveryModeAtEachDensity)
{
    const struct {
        const char* name;
        QSize shown;
    } icons[] = { { "icons/add", { 16, 16 } }, { "icons/delete", { 16, 16 } },
        { "icons/export", { 16, 16 } }, { "icons/open", { 16, 16 } },
        { "glyphs/start-export", { 16, 16 } }, { "glyphs/spin-up", { 7, 4 } },
        { "glyphs/spin-down", { 7, 4 } }, { "glyphs/menu-extension", { 16, 16 } } };
    for (const auto& c : icons) {
        SCOPED_TRACE(c.name);
        const QIcon icon = PrerenderedIcon(QLatin1String(c.name));
        const QIcon svg(QStringLiteral(":/%1.svg").arg(QLatin1String(c.name)));
        for (const qreal density : Densities) {
            const QSize pixels = c.shown * density;
            EXPECT_EQ(icon.actualSize(pixels), svg.actualSize(pixels)) << density;
            for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active }) {
                // As a screen of that density asks for it.
                EXPECT_EQ(Pixels(icon.pixmap(c.shown, density, mode)),
                    Pixels(svg.pixmap(c.shown, density, mode)))
                    << density << " mode " << mode;
            }
        }
    }
}

// For a denser screen the outlines are one device pixel thin, not the ordinary
// picture's pixels enlarged; its letters are there at that size.
TEST(PrerenderedPictures, DenserReferencePicturesDrawThinOutlines)
{
    const QImage ordinary = ReferenceImage(1.0);
    // The top edge of segment a, and a pixel of its letter.
    ASSERT_EQ(qGray(ordinary.pixel(50, 9)), 0);
    ASSERT_EQ(qGray(ordinary.pixel(50, 10)), 255);
    ASSERT_EQ(qGray(ordinary.pixel(53, 2)), 0);
    for (const int density : { 2, 3 }) {
        SCOPED_TRACE(density);
        const QImage dense = ReferenceImage(density);
        EXPECT_EQ(qGray(dense.pixel(50 * density, 9 * density)), 0);
        for (int below = 1; below < density; ++below)
            EXPECT_EQ(qGray(dense.pixel(50 * density, 9 * density + below)), 255) << below;
        EXPECT_EQ(qGray(dense.pixel(53 * density, 2 * density)), 0);
    }
}

TEST(PrerenderedPictures, ReferencePictureIsTheDrawnOneAtEachDensity)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/prerendered/reference-97x141.grey")));
    for (const qreal density : Densities) {
        const QPixmap shown = ReferencePixmap(density);
        const QImage drawn = ReferenceImage(density);
        EXPECT_EQ(shown.devicePixelRatio(), density);
        EXPECT_EQ(shown.size(), ReferencePixelSize(density)) << density;
        EXPECT_EQ(Grey(shown.toImage()), drawn) << density;
    }
}

// A density between two rendered ones takes the next denser picture, scaled down
// smoothly to its own size, which comes close to drawing it from the SVG.
// Beyond 300 % the 300 % picture is used as it is, at its own density.
TEST(PrerenderedPictures, BetweenDensitiesTheDenserPictureIsScaledDownBeyondThemTheDensest)
{
    const struct {
        qreal density;
        qreal rendered;
    } cases[]
        = { { 1.1, 1.25 }, { 1.3, 1.5 }, { 2.2, 2.5 }, { 2.75, 3.0 }, { 3.5, 3.0 }, { 4.0, 3.0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        const bool beyond = c.density > c.rendered;
        const QSize size = ReferencePixelSize(beyond ? c.rendered : c.density);
        const QPixmap shown = ReferencePixmap(c.density);
        ASSERT_EQ(shown.size(), size);
        EXPECT_EQ(shown.devicePixelRatio(), beyond ? c.rendered : c.density);
        const QImage denser = ReferenceImage(c.rendered);
        // Scaled as a pixmap is, in the screen's format.
        EXPECT_EQ(Grey(shown.toImage()),
            Grey(denser.convertToFormat(QImage::Format_RGB32)
                     .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        // The thin outlines of a denser picture turn grey when scaled down, so
        // the two differ somewhat more than two enlargements of one picture would.
        if (!beyond) {
            EXPECT_LT(MeanDifference(Grey(shown.toImage()), ReferenceImage(c.density)), 16.0);
        }

        // The icons likewise, keeping their proportions (a glyph of 7 x 4 pixels
        // only beyond: between densities it rounds to its ordinary size).
        for (const char* name : { "icons/add", "glyphs/spin-up" }) {
            SCOPED_TRACE(name);
            if (!beyond && QLatin1String(name) == QLatin1String("glyphs/spin-up"))
                continue;
            const QIcon icon = PrerenderedIcon(QLatin1String(name));
            const QSize ordinary = icon.availableSizes().value(0);
            const QSize asked = ordinary * c.density;
            const QSize picture = ordinary * c.rendered;
            const QImage rendered
                = SvgIconImage(QStringLiteral(":/%1.svg").arg(QLatin1String(name)), picture);
            const QImage expected = beyond
                ? rendered
                : rendered.scaled(ordinary.scaled(asked, Qt::KeepAspectRatio),
                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_EQ(icon.actualSize(asked), expected.size());
            EXPECT_EQ(Pixels(icon.pixmap(asked)), expected.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

// The picture with the marks is the plain one with their outlines, which a lit
// mark hides completely, and their labels right of them; it is prerendered too.
TEST(PrerenderedPictures, MarksPictureAddsOutlinesThatLitMarksHideAndTheirLabels)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/prerendered/reference-marks-97x141.grey")));
    for (const qreal density : Densities) {
        const QPixmap shown = ReferencePixmap(density, true);
        EXPECT_EQ(shown.size(), ReferencePixelSize(density)) << density;
        EXPECT_EQ(Grey(shown.toImage()), ReferenceImage(density, true)) << density;
    }
    const auto withLitMarks = [](bool marksPicture) {
        QImage image = ReferenceImage(1.0, marksPicture).convertToFormat(QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::black);
        DrawSegments(painter, vexil::AllMarks, 0, 0, 1.0, true);
        return Grey(image);
    };
    const QImage marks = withLitMarks(true);
    const QImage plain = withLitMarks(false);
    const QRect labels(86, 122, 11, 19);
    int labelPixels = 0;
    for (int y = 0; y < marks.height(); ++y) {
        for (int x = 0; x < marks.width(); ++x) {
            if (labels.contains(x, y))
                labelPixels += qGray(marks.pixel(x, y)) == 0 && qGray(plain.pixel(x, y)) == 255;
            else
                ASSERT_EQ(marks.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(labelPixels, 20);
    // Unlit, the outlines are there.
    EXPECT_EQ(qGray(ReferenceImage(1.0, true).pixel(78, 124)), 0);
    EXPECT_EQ(qGray(ReferenceImage(1.0).pixel(78, 124)), 255);
}

} // namespace
