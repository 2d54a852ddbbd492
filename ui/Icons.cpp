#include "Icons.h"

#include "SegmentPainter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The pixels as the build left them (see draw/prerender_main.cpp): width and
// height, then the rows as QImage lays them out, grey levels for a ".grey"
// file, premultiplied ARGB otherwise. No decoder, no image plugin: reading PNG
// files was a notable part of start-up. Nothing when the file is missing or its
// size does not add up.
QPixmap ReadPicture(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    std::int32_t size[2] = { 0, 0 };
    if (bytes.size() < static_cast<qsizetype>(sizeof size))
        return {};
    std::memcpy(size, bytes.constData(), sizeof size);
    QImage image(size[0], size[1],
        file.endsWith(QLatin1String(".grey")) ? QImage::Format_Grayscale8
                                              : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || bytes.size() - static_cast<qsizetype>(sizeof size) != image.sizeInBytes())
        return {};
    std::memcpy(image.bits(), bytes.constData() + sizeof size,
        static_cast<std::size_t>(image.sizeInBytes()));
    return QPixmap::fromImage(std::move(image));
}

struct Picture {
    QSize size;
    QString file;
    bool ordinary = false; // rendered for a screen of ordinary density
};

// Every picture of resources/NAME.svg that the build rendered, smallest first:
// ":/prerendered/NAME-WxH.argb" at an ordinary size, ".dense.argb" for a denser
// screen (".grey" for a picture in grey levels).
QList<Picture> PicturesOf(const QString& name)
{
    const QFileInfo path(QStringLiteral(":/prerendered/") + name);
    const QDir folder = path.dir();
    static const QRegularExpression form(
        QStringLiteral("-(\\d+)x(\\d+)(\\.dense)?\\.(argb|grey)$"));
    QList<Picture> pictures;
    for (const QString& file :
        folder.entryList({ path.fileName() + QStringLiteral("-*") }, QDir::Files)) {
        const QRegularExpressionMatch match = form.match(file);
        if (!match.hasMatch() || match.capturedStart() != path.fileName().size())
            continue;
        pictures.append({ QSize(match.captured(1).toInt(), match.captured(2).toInt()),
            folder.filePath(file), !match.hasCaptured(3) });
    }
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        return a.size.width() * a.size.height() < b.size.width() * b.size.height();
    });
    return pictures;
}

// The picture for a place of size pixels and the size it is shown at there: the
// one rendered for that size, else the next larger one scaled down smoothly;
// beyond the largest, the largest. An icon keeps its proportions within its
// place, as Qt's SVG icon engine draws it.
struct Choice {
    const Picture* picture = nullptr;
    QSize shown;
};

Choice PictureFor(const QList<Picture>& pictures, QSize size, bool keepProportions)
{
    if (pictures.isEmpty() || size.isEmpty())
        return {};
    const auto fit = [&](QSize place) {
        return keepProportions ? pictures.first().size.scaled(place, Qt::KeepAspectRatio) : place;
    };
    for (const Picture& picture : pictures) {
        if (picture.size == size)
            return { &picture, fit(size) };
    }
    const QSize shown = fit(size);
    for (const Picture& picture : pictures) {
        if (picture.size.width() >= shown.width() && picture.size.height() >= shown.height())
            return { &picture, shown };
    }
    return { &pictures.last(), fit(pictures.last().size) };
}

QPixmap PixmapFor(const QList<Picture>& pictures, QSize size, bool keepProportions)
{
    const Choice choice = PictureFor(pictures, size, keepProportions);
    if (!choice.picture)
        return {};
    QPixmap pixmap = ReadPicture(choice.picture->file);
    if (pixmap.isNull() || pixmap.size() == choice.shown)
        return pixmap;
    return pixmap.scaled(choice.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

class PrerenderedIconEngine : public QIconEngine {
public:
    explicit PrerenderedIconEngine(QString name)
        : m_name(std::move(name))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const auto key = std::make_pair(std::make_pair(size.width(), size.height()), mode);
        if (const auto known = m_made.constFind(key); known != m_made.constEnd())
            return *known;
        QPixmap picture = PixmapFor(pictures(), size, true);
        // What the SVG icon engine does for the disabled, active and selected modes.
        if (mode != QIcon::Normal && !picture.isNull()) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated
                = QApplication::style()->generatedIconPixmap(mode, picture, &option);
            if (!generated.isNull())
                picture = generated;
        }
        m_made.insert(key, picture);
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return PictureFor(pictures(), size, true).shown;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const Picture& picture : pictures()) {
            if (picture.ordinary)
                sizes.append(picture.size);
        }
        return sizes;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QIconEngine* clone() const override { return new PrerenderedIconEngine(m_name); }
    QString key() const override { return QStringLiteral("prerendered"); }

private:
    // Listed the first time a picture is asked for.
    const QList<Picture>& pictures()
    {
        if (!m_listed) {
            m_pictures = PicturesOf(m_name);
            m_listed = true;
        }
        return m_pictures;
    }

    QString m_name;
    bool m_listed = false;
    QList<Picture> m_pictures;
    QHash<std::pair<std::pair<int, int>, QIcon::Mode>, QPixmap> m_made;
};

} // namespace

QIcon WindowIcon()
{
    return PrerenderedIcon(QStringLiteral("app-icon"));
}

QIcon PrerenderedIcon(const QString& name)
{
    return QIcon(new PrerenderedIconEngine(name));
}

QPixmap ReferencePixmap(qreal devicePixelRatio, bool withMarks)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QString name
        = withMarks ? QStringLiteral("reference-marks") : QStringLiteral("reference");
    QPixmap picture = PixmapFor(PicturesOf(name), ReferencePixelSize(ratio), false);
    // Beyond the densest picture it is drawn enlarged, at its own density.
    picture.setDevicePixelRatio(picture.size() == ReferencePixelSize(ratio)
            ? ratio
            : static_cast<qreal>(picture.height()) / vexil::ReferenceHeight);
    return picture;
}
