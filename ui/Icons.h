#pragma once

// The icons of the start window, read from pictures rendered at build time from
// their SVG sources (see draw/prerender_main.cpp): showing the window then
// loads no SVG icon engine and parses no SVG.

#include <QIcon>
#include <QPixmap>
#include <QString>

// app-icon.svg at each size a window manager is given.
QIcon WindowIcon();

// The SVG picture ":/NAME.svg" as an icon. At the sizes rendered at build time
// its pictures are those Qt's SVG icon engine draws, in every mode; any other
// size, as on a high-density screen, is drawn from the SVG as before.
QIcon PrerenderedIcon(const QString& name);

// The reference picture at the device pixel ratio: rendered at build time for a
// ratio of 1, drawn from its SVG for any other (ReferencePicture).
QPixmap ReferencePixmap(qreal devicePixelRatio);
