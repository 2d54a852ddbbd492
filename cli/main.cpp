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
    // Windows tells its date formats without Qt: only render needs the companion.
    hooks.systemDateLine = WindowsDateLine;
#endif
    // Drawing and the system's date formats need Qt, which this program never
    // loads: for those commands a companion replaces this process once the
    // command line is read, before the command starts, and runs it itself.
    hooks.startCompanion = [](QtNeed need, char** companionArgv) {
        ExecCompanion(need == QtNeed::Core ? DateCompanion : DrawingCompanion, companionArgv);
    };
    return RunCommandLine(argc, argv, hooks);
}
