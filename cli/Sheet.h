#pragma once

#include "CharsetUnit.h"

#include <QString>

#include <cstddef>
#include <cstdint>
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

// A sheet's size in pixels, counted wide enough for any number of cells.
struct SheetExtent {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

SheetExtent SheetSize(std::size_t cells, const SheetLayout& layout);
// Paints the cells from first on, count of them, each at its place on the whole
// sheet, so that a sheet can be drawn in parts.
void PaintSheet(QPainter& painter, const std::vector<SheetCell>& cells, const SheetLayout& layout,
    std::size_t first, std::size_t count);
