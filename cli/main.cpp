// vexilpad-cli: lists, exports, renders and checks charset files without a
// window, so firmware builds can regenerate their tables.

#include "Commands.h"
#include "Companion.h"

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
    // Drawing needs Qt, which this program never loads: for render a companion
    // replaces this process once the command line is read, before the command
    // starts, and runs it itself.
    hooks.startCompanion
        = [](QtNeed, char** companionArgv) { ExecCompanion(DrawingCompanion, companionArgv); };
    return RunCommandLine(argc, argv, hooks);
}
