// The application's style draws what its base style draws, where it reads its
// pictures itself: the group boxes' frames are Fusion's, pixel for pixel.

#include "EditorStyle.h"
#include "ExportWindow.h"
#include "Icons.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

QImage Drawn(QWidget& widget, QStyle& style, qreal density)
{
    widget.setStyle(&style);
    QImage image(widget.size() * density, QImage::Format_ARGB32);
    image.setDevicePixelRatio(density);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

TEST(EditorStyle, GroupBoxFramesAreFusions)
{
    EditorStyle editor(QStringLiteral("Fusion"));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const struct {
        const char* title;
        bool checkable;
    } boxes[] = { { "Data", false }, { "", false }, { "preview", true } };
    for (const auto& box : boxes) {
        QGroupBox group(QString::fromLatin1(box.title));
        group.setFont(ControlFont());
        group.setCheckable(box.checkable);
        group.resize(121, 83);
        for (const qreal density : { 1.0, 1.5, 2.0 }) {
            SCOPED_TRACE(std::string(box.title) + " at " + std::to_string(density));
            const QImage ours = Drawn(group, editor, density);
            const QImage theirs = Drawn(group, *fusion, density);
            EXPECT_EQ(ours, theirs);
            // Not a blank: the frame is there.
            EXPECT_NE(ours.pixelColor(ours.width() / 2, ours.height() - 1), QColor(Qt::white));
        }
    }
}

// The menu bar asks for its extension button's icon when it is made.
TEST(EditorStyle, TheMenuBarsExtensionIsThePictureRenderedAtBuildTime)
{
    QMainWindow window;
    const auto* extension
        = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(extension, nullptr);
    const QImage shown = extension->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(
        shown, PrerenderedIcon(QStringLiteral("glyphs/menu-extension")).pixmap(16, 16).toImage());
    EXPECT_NE(shown.pixelColor(8, 8).alpha(), 0); // a chevron's middle
}

} // namespace
