#pragma once

// A rendered sheet as SVG, written as a stream of polygons and text: plain C++,
// the outlines from the core's segment geometry, every number an integer
// written with a fixed printf format, so that the same sheet gives the same
// bytes on every run and system.

#include "Sheet.h"

#include <functional>
#include <string_view>
#include <vector>

// Writes the sheet at the layout's scale, handing the document to write in
// pieces of some kilobytes; it never holds the whole of it. Its coordinates are
// the pixels of the PNG of the same layout, the outlines scaled as DrawSegments
// scales them, so that both show the same picture.
void WriteSheetSvg(const std::vector<SheetCell>& cells, const SheetLayout& layout,
    const std::function<void(std::string_view)>& write);
