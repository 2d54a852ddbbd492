#include "Icons.h"

#include "SegmentPainter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Named as the build writes them: ":/prerendered/NAME-WxH.argb" (".grey" for
// a grey-level picture).
QString PrerenderedFile(const QString& name, const QSize& size, const char* kind = "argb")
{
    return QStringLiteral(":/prerendered/%1-%2x%3.%4")
        .arg(name)
        .arg(size.width())
        .arg(size.height())
        .arg(QLatin1String(kind));
}

// The pixels as the build left them (see draw/prerender_main.cpp): width and
// height, then the rows as QImage lays them out, in the format the file's kind
// names. No decoder, no image plugin: reading PNG files was a notable part of
// start-up. Nothing when the file is missing or its size does not add up.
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

class PrerenderedIconEngine : public QIconEngine {
public:
    explicit PrerenderedIconEngine(QString name)
        : m_name(std::move(name))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QString file = PrerenderedFile(m_name, size);
        if (!QFile::exists(file))
            return vectorIcon().pixmap(size, 1.0, mode, state);
        const auto key = std::make_pair(file, mode);
        if (const auto known = m_pictures.constFind(key); known != m_pictures.constEnd())
            return *known;
        QPixmap picture = ReadPicture(file);
        // What the SVG icon engine does for the disabled, active and selected modes.
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated
                = QApplication::style()->generatedIconPixmap(mode, picture, &option);
            if (!generated.isNull())
                picture = generated;
        }
        m_pictures.insert(key, picture);
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (QFile::exists(PrerenderedFile(m_name, size)))
            return size;
        return vectorIcon().actualSize(size, mode, state);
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
    // The SVG icon, made the first time a size without a picture is asked for.
    const QIcon& vectorIcon()
    {
        if (m_vector.isNull())
            m_vector = QIcon(QStringLiteral(":/%1.svg").arg(m_name));
        return m_vector;
    }

    QString m_name;
    QIcon m_vector;
    QHash<std::pair<QString, QIcon::Mode>, QPixmap> m_pictures;
};

} // namespace

QIcon WindowIcon()
{
    const QDir folder(QStringLiteral(":/prerendered"));
    QIcon icon;
    for (const QString& name : folder.entryList({ QStringLiteral("app-icon-*.argb") }, QDir::Files))
        icon.addPixmap(ReadPicture(folder.filePath(name)));
    return icon;
}

QIcon PrerenderedIcon(const QString& name)
{
    return QIcon(new PrerenderedIconEngine(name));
}

QPixmap ReferencePixmap(qreal devicePixelRatio)
{
    if (devicePixelRatio == 1.0) {
        QPixmap picture = ReadPicture(PrerenderedFile(QStringLiteral("reference"),
            QSize(vexil::ReferenceWidth, vexil::ReferenceHeight), "grey"));
        if (!picture.isNull())
            return picture;
    }
    return ReferencePicture(devicePixelRatio);
}
