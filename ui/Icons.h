#pragma once

// The pictures of the windows, read from files rendered at build time from their
// SVG sources (see draw/prerender_main.cpp) at the ordinary density and at each
// denser one that Windows and desktops offer (125 % to 300 %): the editor loads
// no SVG icon engine and parses no SVG. A size between two rendered ones is the
// next larger picture scaled down smoothly; a size beyond the largest is the
// largest as it is.

#include <QIcon>
#include <QPixmap>
#include <QString>

// app-icon.svg; its available sizes are those an X11 window manager is given.
QIcon WindowIcon();

// The picture resources/NAME.svg as an icon, in every mode as Qt's SVG icon
// engine draws it.
QIcon PrerenderedIcon(const QString& name);

// The reference picture at the device pixel ratio; withMarks the one that also
// draws and labels the point and the comma.
QPixmap ReferencePixmap(qreal devicePixelRatio, bool withMarks = false);
