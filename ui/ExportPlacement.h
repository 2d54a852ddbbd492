#pragma once

class QWidget;

// Moves a window, before it appears, to the centre of the screen it is on.
// The export dialogs open there rather than over the main window.
void CenterOnScreen(QWidget& window);
