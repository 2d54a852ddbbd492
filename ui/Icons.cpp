#include "Icons.h"

#include "SegmentPainter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace {

// Named as the build writes them: ":/prerendered/NAME-WxH.png".
QString PrerenderedFile(const QString& name, const QSize& size)
{
    return QStringLiteral(":/prerendered/%1-%2x%3.png")
        .arg(name)
        .arg(size.width())
        .arg(size.height());
}

// The format named: Qt then reads the file without asking its image plugins
// which of them knows it.
QPixmap ReadPicture(const QString& file)
{
    return QPixmap(file, "PNG");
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
    for (const QString& name : folder.entryList({ QStringLiteral("app-icon-*.png") }, QDir::Files))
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
        QPixmap picture = ReadPicture(PrerenderedFile(
            QStringLiteral("reference"), QSize(vexil::ReferenceWidth, vexil::ReferenceHeight)));
        if (!picture.isNull())
            return picture;
    }
    return ReferencePicture(devicePixelRatio);
}
