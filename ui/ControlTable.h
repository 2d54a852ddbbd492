#pragma once

// The window's controls as data: each row names a control, its parent, its
// rectangle, its caption and its hint. Rules that depend on fonts (labels sized
// to their text, fields fitted to their longest text) stay with their panel.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <span>

// A surface its owner paints, reporting a click: a left press on it and a release
// over it. The second press of a double click makes no click.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void paint(QPainter& painter);
    // position: where the button was released, in the box's coordinates.
    void clicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

struct ControlPlace {
    enum Kind {
        Box,
        Frame,
        PaintBox,
        Picture,
        Label,
        Button,
        GroupBox,
        Field,
        ReadOnlyField,
        Spin,
        Grid
    };
    Kind kind;
    const char* name;
    // The objectName of the parent; the surface's own name for the surface.
    const char* parent;
    QRect rect;
    // A field's caption is a label one pixel above it, named after the field.
    const char* caption;
    const char* hint;
};

// Creates the controls in table order (parents first) on the surface.
void BuildControls(QWidget* surface, std::span<const ControlPlace> table);

// A created control by name.
template <class T> T* Control(QWidget* surface, const char* name)
{
    T* control = surface->findChild<T*>(QLatin1String(name));
    Q_ASSERT(control);
    return control;
}
