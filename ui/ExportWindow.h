#pragma once

// The look and placement that the export dialogs and the About box share.

#include <functional>

class QFont;
class QWidget;

// The font of every window's controls, at the 8 points their layouts were
// drawn for: the system's sans-serif, and on Windows Tahoma, which keeps the
// widths of the MS Sans Serif those layouts had there (Segoe UI, the
// system's own, runs wider).
QFont ControlFont();

// The application's widget style: the platform's own, but on Windows Qt's
// Fusion, whose button margins are the ones the layouts' narrow buttons were
// fitted to ("fill", "clear" and "inv." in 33 pixels); the native style's wider
// ones cut those captions. Its standard icons that Qt reads from image files
// are pictures rendered at build time (EditorStyle).
void UseApplicationStyle();

// The control font and the button-face background, as
// the main window has them. Call before creating the children, so that labels
// sized to their text measure it in this font.
void UseDialogLook(QWidget& dialog);

// The font with its letter spacing narrowed step by step, no further than to
// 80 %, until fits holds; the narrowest when it never does. The platform's
// sans-serif runs wider than the face the layouts were drawn for.
QFont NarrowedFont(QFont font, const std::function<bool(const QFont&)>& fits);

// Narrows a control's caption, its glyphs condensed no further than to 80 % of
// their width, until the control shows it within the width. The platform's
// sans-serif runs wider than the face the layouts were drawn for. Condensed
// glyphs keep the gaps between letters and words in proportion, where a
// tighter letter spacing ran "to array" into "toarray" in Tahoma.
void FitTextToWidth(QWidget& control, int width);

// Moves a window, before it appears, to the centre of the screen it is on.
// The export dialogs open there rather than over the main window.
void CenterOnScreen(QWidget& window);
