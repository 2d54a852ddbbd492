#pragma once

// Pictures drawn from their SVG sources with Qt Svg. Only the build-time
// renderer (vexil_prerender) and the tests that check its pictures use these:
// no shipped program links Qt Svg.

#include <QImage>
#include <QSize>
#include <QString>

// The reference picture of the 14-segment digit at a device pixel ratio, in
// grey levels, ReferencePixelSize(devicePixelRatio) pixels, the ratio set;
// withMarks the one that also draws and labels the point and the comma.
QImage ReferenceImage(qreal devicePixelRatio, bool withMarks = false);

// The SVG picture scaled into size keeping its proportions, as Qt's SVG icon
// engine draws it: transparent premultiplied ARGB. A null image when the file
// is no picture or the size is empty.
QImage SvgIconImage(const QString& file, QSize size);
