#include "EditorStyle.h"

#include "Icons.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>
#include <QtGlobal>
#include <qdrawutil.h>

EditorStyle::EditorStyle(const QString& baseKey)
    : QProxyStyle(baseKey)
    , m_fusion(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
{
}

QIcon EditorStyle::standardIcon(
    StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    const bool rightToLeft
        = (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection())
        == Qt::RightToLeft;
    if (icon == SP_ToolBarHorizontalExtensionButton && !rightToLeft)
        return PrerenderedIcon(QStringLiteral("glyphs/menu-extension"));
    return QProxyStyle::standardIcon(icon, option, widget);
}

const QPixmap& EditorStyle::groupBoxFrame() const
{
    if (!m_groupBoxFrameRead) {
        // Named as PNG, with no guessing: no plugin is asked.
        QImageReader reader(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"),
            "png");
        reader.setAutoDetectImageFormat(false);
        m_groupBoxFrame = QPixmap::fromImage(reader.read());
        m_groupBoxFrameRead = true;
    }
    return m_groupBoxFrame;
}

void EditorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameGroupBox && m_fusion && !groupBoxFrame().isNull()) {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        // As Qt 6.4's Fusion draws it: its picture stretched between 6-pixel
        // corners, below the title if there is one (a window test holds the
        // result to Fusion's own).
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        int top = 3;
        if (!box || box->isCheckable() || !box->title().isEmpty()) {
            top += qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                option->fontMetrics.height());
        }
        qDrawBorderPixmap(
            painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), groupBoxFrame());
        return;
#else
        // A later Fusion looks for its picture in the pixmap cache first.
        const QString key = QStringLiteral("fusion_groupbox");
        QPixmap cached;
        if (!QPixmapCache::find(key, &cached))
            QPixmapCache::insert(key, groupBoxFrame());
#endif
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
