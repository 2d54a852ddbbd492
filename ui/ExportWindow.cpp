/*
 * Picks the widget style and control font, narrows text that is too wide and centres windows. Both
 * fitting functions try ever narrower fonts and stop at the first that fits, one by the caller's
 * test, the other by the control's size hint. That hint depends on style and font, so set these
 * first.
 */
#include "ExportWindow.h"

#include "EditorStyle.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QWidget>

QFont ControlFont()
{
#ifdef _WIN32
    QFont font(QStringLiteral("Tahoma"), 8);
#else
    QFont font = QApplication::font();
    font.setPointSize(8);
#endif
    // Each letter as the font draws it alone: Tahoma's "fi" ligature runs into
    // a following "l", so "fill" read "fil".
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void UseApplicationStyle()
{
#ifdef _WIN32
    const QString base = QStringLiteral("Fusion");
#else
    const QString base = QApplication::style()->name();
#endif
    // QApplication owns this style and deletes the one before it.
    QApplication::setStyle(new EditorStyle(base));
}

void UseDialogLook(QWidget& dialog)
{
    dialog.setFont(ControlFont());
    dialog.setBackgroundRole(QPalette::Button);
    dialog.setAutoFillBackground(true);
}

QFont NarrowedFont(QFont font, const std::function<bool(const QFont&)>& fits)
{
    for (int spacing = 100; spacing >= 80; --spacing) {
        font.setLetterSpacing(QFont::PercentageSpacing, spacing);
        if (fits(font))
            break;
    }
    return font;
}

void FitTextToWidth(QWidget& control, int width)
{
    if (control.sizeHint().width() <= width)
        return;
    QFont font = control.font();
    // Starts at 99 because the unchanged font was measured above.
    for (int stretch = 99; stretch >= 80; --stretch) {
        font.setStretch(stretch);
        // The size hint measures the control's own font, so each try is set before asking.
        control.setFont(font);
        if (control.sizeHint().width() <= width)
            break;
    }
}

void CenterOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    // A 400x300 window in a 1920x1040 area at the origin lands at (760, 370).
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
