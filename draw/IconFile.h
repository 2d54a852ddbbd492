#pragma once

// The Windows icon file (.ico) of a picture at several sizes, written at build
// time for the programs' resources.

#include <QByteArray>
#include <QImage>
#include <QList>

// The pictures, each square and at most 256 pixels wide, as one icon file:
// 32-bit bitmaps with their alpha for the small sizes, which every version of
// Windows reads, and PNG for 256, as Windows' own icons keep their large size.
QByteArray IconFile(const QList<QImage>& pictures);
