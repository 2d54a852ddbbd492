#pragma once

// The controls of a window or dialog as data: each row names a control, its
// kind, its parent, its rectangle, its caption and its hint. Rules that depend
// on fonts beyond a label sized to its text (fields fitted to their longest
// text, captions narrowed to their width) stay with their panel or dialog.

#include "SmallWidgets.h"

#include <QRect>
#include <QWidget>

#include <span>

struct ControlPlace {
    enum Kind {
        Box,
        Frame,
        PaintBox,
        // The reference picture.
        Picture,
        Label,
        // Sized to its text, at the rectangle's corner.
        TextLabel,
        // Its text centred in the rectangle, along the top.
        CentredLabel,
        Button,
        // A button with a menu at its arrow.
        MenuButton,
        RadioButton,
        CheckBox,
        GroupBox,
        Field,
        ReadOnlyField,
        // A half of a spin button.
        Spin,
        // A bit number of the assignment.
        BitField,
        // Several lines of text; a code box draws its frame at every density.
        Memo,
        CodeMemo,
        DropDown,
        // A list draws its frame at every density, as a code box does.
        List,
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
