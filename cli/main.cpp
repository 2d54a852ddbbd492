// vexilpad-cli: lists, exports, renders and checks charset files without a
// window, so firmware builds can regenerate their tables.

#include "Commands.h"
#include "Companion.h"
#include "Render.h"

#ifdef _WIN32
#include "WindowsSupport.h"
#endif

int main(int argc, char** argv)
{
    CommandHooks hooks;
#ifdef _WIN32
    Utf8Arguments arguments;
    argc = arguments.count();
    argv = arguments.values();
#endif
    // A PNG needs Qt, which this program never loads: render hands it to a
    // companion that replaces this process once the command line is read,
    // before any file is, and runs the command itself. The SVG is written here.
    hooks.render = [](int renderArgc, char** renderArgv) {
        return RunRender(
            renderArgc, renderArgv, [](char** companionArgv) -> std::unique_ptr<SheetPainter> {
                ExecCompanion(DrawingCompanion, companionArgv);
            });
    };
    hooks.startCompanion
        = [](QtNeed, char** companionArgv) { ExecCompanion(DrawingCompanion, companionArgv); };
    return RunCommandLine(argc, argv, hooks);
}
