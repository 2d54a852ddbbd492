#pragma once

// Drawing of segment words, shared by the editor, the preview, the charset grid,
// the export dialog and the command-line renderer.

#include "SegmentsUnit.h"

#include <QSize>

#include <optional>

class QPainter;

// Fills and outlines the lit segments of data, in ascending bit order, with the
// painter's current brush and pen. Each outline is scaled by factor (rounding
// halves to even), then shifted by (x, y) in painter pixels. Bits 14 and 15 are
// drawn, as the decimal point and the comma after the segments, only withMarks.
// Every corner of an outline is lit, also where the rasteriser would leave the
// end of an edge out. The painter's settings are left as they are.
void DrawSegments(QPainter& painter, vexil::SegmentWord data, int x, int y, double factor,
    bool withMarks = false);

// Which marks a display digit shows: none; the lit ones only (a sheet, which
// shows what the words hold and no more); all, the unlit ones grey (a window
// with the marks turned on).
enum class DigitMarks { None, Lit, All };

// One digit as a display shows it: every segment unlit, then the lit segments of
// data over them, with the marks as asked; no data is a digit with nothing lit.
// Leaves the painter's pen and brush at those of the last segments drawn.
void DrawDisplayDigit(QPainter& painter, std::optional<vexil::SegmentWord> data, int x, int y,
    double factor, DigitMarks marks = DigitMarks::None);

// The size in device pixels of the reference picture (97 x 141 device-independent
// pixels) at a device pixel ratio, rounded up so that the picture covers its place.
QSize ReferencePixelSize(qreal devicePixelRatio);
