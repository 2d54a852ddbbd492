/*
 * Gives dialogs one font, background and starting position, and squeezes captions that are too
 * wide for their place.
 */
#include "ExportWindow.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QWidget>

QFont ControlFont()
{
#ifdef _WIN32
    return QFont(QStringLiteral("Tahoma"), 8);
#else
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
#endif
}

void UseApplicationStyle()
{
#ifdef _WIN32
    QApplication::setStyle(QStringLiteral("Fusion"));
#endif
}

void UseDialogLook(QWidget& dialog)
{
    dialog.setFont(ControlFont());
    dialog.setBackgroundRole(QPalette::Button);
    dialog.setAutoFillBackground(true);
}

void FitTextToWidth(QWidget& control, int width)
{
    QFont font = control.font();
    // The width is measured again after each step of one percent, so the text is narrowed no more
    // than it needs.
    for (int spacing = 100; spacing >= 80 && control.sizeHint().width() > width; --spacing) {
        font.setLetterSpacing(QFont::PercentageSpacing, spacing);
        control.setFont(font);
    }
}

void CenterOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    // QWidget::move places the frame's corner, so the frame is centred, not the client area.
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
