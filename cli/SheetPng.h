#pragma once

// A rendered sheet as PNG, drawn by the editor's own painter: the half of
// render that needs Qt, which only vexilpad-cli-qt links.

#include "Render.h"

#include <memory>

// Starts nothing yet: Qt starts when the first sheet is drawn, after the
// charset is read.
std::unique_ptr<SheetPainter> MakePngSheetPainter(char** argv);
