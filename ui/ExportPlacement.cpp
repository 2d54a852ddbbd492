/*
 * Centres a window in the part of its screen that taskbars and docks leave free.
 */
#include "ExportPlacement.h"

#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
