#include "ExportWindow.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QWidget>

void UseDialogLook(QWidget& dialog)
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    dialog.setFont(font);
    dialog.setBackgroundRole(QPalette::Button);
    dialog.setAutoFillBackground(true);
}

void FitTextToWidth(QWidget& control, int width)
{
    QFont font = control.font();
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
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
