#pragma once

// The application's style: a base style as it is, but for the pictures that
// Qt would read from its image files at start. Reading one by its name makes
// Qt load every image format plugin (and Qt Svg, libjpeg) to ask which reads
// it; these pictures are read as what they are, or are ours.

#include <QPixmap>
#include <QProxyStyle>

class EditorStyle : public QProxyStyle {
public:
    // The style of that key, as QStyleFactory makes it.
    explicit EditorStyle(const QString& baseKey);

    // The menu bar's extension button asks for its icon when the menu bar is
    // made: the picture rendered at build time.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;

    // Fusion draws a group box's frame from a PNG file of its own.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;

private:
    // Fusion's picture of the frame, read once.
    const QPixmap& groupBoxFrame() const;

    bool m_fusion;
    mutable bool m_groupBoxFrameRead = false;
    mutable QPixmap m_groupBoxFrame;
};
