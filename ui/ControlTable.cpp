/*
 * Creates widgets from table rows and gives paint boxes their paint and click signals.
 * BuildControls goes through the table once and looks up each parent by object name, so a parent's
 * row must precede its children's. Create picks the widget class, and captions of fields become
 * separate labels through LabelAbove. Panels later fetch the controls by the same names with
 * Control.
 */
#include "ControlTable.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

constexpr int LabelSpacing = 1;

QWidget* Create(ControlPlace::Kind kind, const QString& caption, QWidget* parent)
{
    // Without a default case, compilers can warn when a new kind is not handled. Box leaves the
    // switch for the plain widget at the end.
    switch (kind) {
    case ControlPlace::Box:
        break;
    case ControlPlace::Frame:
        return new QFrame(parent);
    case ControlPlace::PaintBox:
        return new TPaintBox(parent);
    case ControlPlace::Picture:
    case ControlPlace::Label:
        return new QLabel(caption, parent);
    case ControlPlace::Button:
        return new QPushButton(caption, parent);
    case ControlPlace::GroupBox:
        return new QGroupBox(caption, parent);
    case ControlPlace::Field:
    case ControlPlace::ReadOnlyField:
        return new QLineEdit(parent);
    case ControlPlace::Spin:
        return new QToolButton(parent);
    case ControlPlace::Grid:
        return new QTableView(parent);
    }
    return new QWidget(parent);
}

// The field must already have its name and geometry, as the label's are derived from them: a label
// 13 pixels high over a field at y = 32 goes to 32 - 13 - 1 = 18.
void LabelAbove(QLineEdit* edit, const QString& caption)
{
    auto* label = new QLabel(caption, edit->parentWidget());
    label->setObjectName(edit->objectName() + QStringLiteral("_label"));
    label->adjustSize();
    label->move(edit->x(), edit->y() - label->height() - LabelSpacing);
    label->setBuddy(edit);
}

} // namespace

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The painter lives only for this call, so a receiver must draw at once and not keep it.
    emit paint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt delivers the second press as this event, so clearing the flag makes the release that
    // follows no click.
    m_pressed = false;
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so a receiver that runs its own event loop finds no
    // press pending.
    m_pressed = false;
    if (click)
        emit clicked(event->position().toPoint());
}

void BuildControls(QWidget* surface, std::span<const ControlPlace> table)
{
    for (const ControlPlace& place : table) {
        // The surface is compared first, because the lookup searches its descendants and not the
        // surface itself.
        QWidget* parent = surface->objectName() == QLatin1String(place.parent)
            ? surface
            : Control<QWidget>(surface, place.parent);
        const bool fieldCaption
            = place.kind == ControlPlace::Field || place.kind == ControlPlace::ReadOnlyField;
        const QString caption = QString::fromUtf8(place.caption);
        QWidget* control = Create(place.kind, fieldCaption ? QString() : caption, parent);
        control->setObjectName(QLatin1String(place.name));
        control->setGeometry(place.rect);
        // Reads the first character, so a control without a hint needs an empty string, not a null
        // pointer.
        if (*place.hint)
            control->setToolTip(QString::fromUtf8(place.hint));
        if (place.kind == ControlPlace::ReadOnlyField) {
            auto* edit = static_cast<QLineEdit*>(control);
            edit->setReadOnly(true);
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
            edit->setPalette(palette);
        }
        if (fieldCaption && !caption.isEmpty())
            LabelAbove(static_cast<QLineEdit*>(control), caption);
    }
}
