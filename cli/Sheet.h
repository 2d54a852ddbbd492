#pragma once

#include "CharsetUnit.h"

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

// One digit of a rendered sheet: the entry to show, or none for an unlit digit,
// and the caption under it (empty for none).
struct SheetCell {
    std::optional<vexil::TCharEntry> entry;
    QString caption;
};

struct SheetLayout {
    int columns = 1;
    double scale = 1.0;
    bool captions = true;
};

// Every entry in list order, captioned with its code as the grid shows it.
std::vector<SheetCell> CharsetSheet(const vexil::Charset& charset);
// One digit per character of text: the first entry with its code, or an unlit
// digit where the charset has none.
std::vector<SheetCell> TextSheet(const vexil::Charset& charset, const QString& text);

QSize SheetSize(std::size_t cells, const SheetLayout& layout);
void PaintSheet(QPainter& painter, const std::vector<SheetCell>& cells, const SheetLayout& layout);
