#pragma once

// The layout of a rendered sheet, shared by its PNG and its SVG form so that
// both put every digit and caption in the same place. Plain C++: the SVG form
// needs no Qt.

#include "CharsetUnit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One digit of a rendered sheet: the entry to show, or none for an unlit digit,
// and the caption under it in UTF-8 (empty for none). Bits 14 and 15 of the
// entry are drawn as the decimal point and the comma.
struct SheetCell {
    std::optional<vexil::TCharEntry> entry;
    std::string caption;
};

struct SheetLayout {
    int columns = 1;
    double scale = 1.0;
    bool captions = true;
};

// The captions are DejaVu Sans, or the system's sans-serif.
inline constexpr const char* CaptionFontFamily = "DejaVu Sans";

// Every entry in list order, captioned with its code as the grid shows it.
std::vector<SheetCell> CharsetSheet(const vexil::Charset& charset);
// One digit per character of the UTF-8 text: the first entry with its code, or
// an unlit digit where the charset has none; its dots placed as asked.
std::vector<SheetCell> TextSheet(
    const vexil::Charset& charset, std::string_view text, vexil::DotPlacement dots);

// A sheet's size in pixels, counted wide enough for any number of cells.
struct SheetExtent {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

SheetExtent SheetSize(std::size_t cells, const SheetLayout& layout);

// Where cell index goes, in pixels at the layout's scale: the origin of its
// reference picture (the point DrawSegments shifts the outlines to), and the
// middle of its caption's baseline.
struct CellPlace {
    std::int32_t digitX = 0;
    std::int32_t digitY = 0;
    std::int32_t captionX = 0;
    std::int32_t captionBaseline = 0;
};

CellPlace SheetCellPlace(std::size_t index, const SheetLayout& layout);
// The captions' font size in pixels at the layout's scale.
int SheetCaptionPixels(const SheetLayout& layout);
