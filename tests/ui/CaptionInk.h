#pragma once

// Whether a control's caption reads right, judged by its pixels: the caption as
// the control paints it (its ink alone: the control drawn with black text and
// with white text, the difference) against the same text drawn letter by letter
// with the same font, in a box that cuts nothing. A letter that is missing, cut
// or run into the next one, a row of a glyph that is clipped, words that run
// together: each shows as ink that is not where the letters alone put it.

#include <QString>
#include <QStringList>

class QWidget;

// What is wrong with the caption the control shows, or an empty string. The
// control is a label, a button, a check or radio box, a group box or a drop-down
// list that cannot be typed into; expected is
// the text that should read there, by default the control's own.
QString CaptionProblem(QWidget& control, const QString& expected = {});

// The problems of every visible caption under root, each named by its control.
QStringList CaptionProblems(QWidget& root);
