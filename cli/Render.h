#pragma once

// "vexilpad-cli render FILE.chs -o OUT.svg|OUT.png [--text TEXT] [--scale N]".
// The SVG is written here without Qt; the PNG needs Qt's painter and fonts,
// not a display, and so a painter from the program that has them.

#include "Sheet.h"

#include <functional>
#include <memory>

namespace vexil {
class AtomicFileWriter;
}
class InterruptibleFileOps;

// Draws a sheet as a raster picture and writes it.
class SheetPainter {
public:
    virtual ~SheetPainter() = default;
    // Draws the whole sheet of the size SheetSize gives, before its file is
    // made: until then a signal ends the program at once, with nothing to
    // remove.
    virtual void draw(
        const std::vector<SheetCell>& cells, const SheetLayout& layout, SheetExtent size)
        = 0;
    // Writes what draw() drew into the file.
    virtual void write(vexil::AtomicFileWriter& file, InterruptibleFileOps& ops) = 0;
};

// Gives the painter of PNG pictures, called with the whole argument vector
// once the command line is read and before the charset is; a program without
// Qt hands the command line to one that has it and does not return.
using PngPainterSource = std::function<std::unique_ptr<SheetPainter>(char** argv)>;

// Returns the exit status.
int RunRender(int argc, char** argv, const PngPainterSource& png);
