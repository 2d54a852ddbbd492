/*
 * Turns a table of ControlPlace rows into live Qt widgets below one surface. BuildControls handles
 * each row in turn: it finds the parent by object name, has Create make the widget for the row's
 * kind, then applies name, geometry and hint. Field captions take a separate path through
 * LabelAbove, since a QLineEdit has no caption of its own. The surface needs its object name
 * before the call, because rows refer to it by that name. Qt parents own the widgets, so nothing
 * here is deleted by hand.
 */
#include "ControlTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

constexpr int LabelSpacing = 1;

QWidget* Create(ControlPlace::Kind kind, const QString& caption, QWidget* parent)
{
    switch (kind) {
    // Shares the plain QWidget after the switch, which a kind without a case would also get.
    case ControlPlace::Box:
        break;
    case ControlPlace::Frame:
        return new QFrame(parent);
    case ControlPlace::PaintBox:
        return new TPaintBox(parent);
    case ControlPlace::Picture:
        return new ReferencePicture(caption, parent);
    case ControlPlace::Label:
    case ControlPlace::TextLabel:
        return new QLabel(caption, parent);
    case ControlPlace::CentredLabel: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return label;
    }
    case ControlPlace::Button:
        return new QPushButton(caption, parent);
    case ControlPlace::MenuButton:
        return new MenuArrowButton(caption, parent);
    case ControlPlace::RadioButton:
        return new QRadioButton(caption, parent);
    case ControlPlace::CheckBox:
        return new QCheckBox(caption, parent);
    case ControlPlace::GroupBox:
        return new QGroupBox(caption, parent);
    case ControlPlace::Field:
    case ControlPlace::ReadOnlyField:
        return new QLineEdit(parent);
    case ControlPlace::Spin:
        return new QToolButton(parent);
    case ControlPlace::BitField:
        return new BitSpinBox(parent);
    case ControlPlace::Memo:
        return new QPlainTextEdit(parent);
    case ControlPlace::CodeMemo:
        return new CodeBox(parent);
    case ControlPlace::DropDown:
        return new QComboBox(parent);
    case ControlPlace::List:
        return new FramedList(parent);
    case ControlPlace::Grid:
        return new QTableView(parent);
    }
    return new QWidget(parent);
}

// Reads the field's name, parent and position, so all three must be set first. With the field at y
// 100 and a label 13 high, the label lands at 100 - 13 - 1 = 86.
void LabelAbove(QLineEdit* edit, const QString& caption)
{
    auto* label = new QLabel(caption, edit->parentWidget());
    label->setObjectName(edit->objectName() + QStringLiteral("_label"));
    label->adjustSize();
    label->move(edit->x(), edit->y() - label->height() - LabelSpacing);
    label->setBuddy(edit);
}

} // namespace

void BuildControls(QWidget* surface, std::span<const ControlPlace> table)
{
    for (const ControlPlace& place : table) {
        // findChild searches descendants only and would never return the surface itself, hence the
        // separate test.
        QWidget* parent = surface->objectName() == QLatin1String(place.parent)
            ? surface
            : Control<QWidget>(surface, place.parent);
        const bool fieldCaption
            = place.kind == ControlPlace::Field || place.kind == ControlPlace::ReadOnlyField;
        const QString caption = QString::fromUtf8(place.caption);
        QWidget* control = Create(place.kind, fieldCaption ? QString() : caption, parent);
        control->setObjectName(QLatin1String(place.name));
        control->setGeometry(place.rect);
        if (place.kind == ControlPlace::TextLabel) {
            control->adjustSize();
            control->move(place.rect.topLeft());
        }
        // An empty hint means no tooltip; a null pointer is not allowed, as the first character is
        // read.
        if (*place.hint)
            control->setToolTip(QString::fromUtf8(place.hint));
        if (place.kind == ControlPlace::ReadOnlyField) {
            auto* edit = static_cast<QLineEdit*>(control);
            edit->setReadOnly(true);
            // This is a copy, so the new background takes effect only through setPalette.
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
            edit->setPalette(palette);
        }
        if (fieldCaption && !caption.isEmpty())
            LabelAbove(static_cast<QLineEdit*>(control), caption);
    }
}
