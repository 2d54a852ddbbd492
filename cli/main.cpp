// vexilpad-cli: lists, exports, renders and checks charset files without a
// window, so firmware builds can regenerate their tables.

#include "Commands.h"
#include "Companion.h"

#include <exception>

#ifdef _WIN32
#include "WindowsSupport.h"

#include <string_view>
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
    const QtNeed needs
        = argc > 1 && std::string_view(argv[1]) == "render" ? QtNeed::Drawing : QtNeed::None;
#else
    const QtNeed needs = CommandNeedsQt(argc, argv);
#endif
    // Drawing and the system's date formats need Qt, which this program never
    // loads: for those commands a companion replaces this process here, before
    // any command has started, and runs the whole command line itself.
    if (needs != QtNeed::None) {
        try {
            ExecCompanion(needs == QtNeed::Core ? DateCompanion : DrawingCompanion, argv);
        } catch (const std::exception& error) {
            return Fail(error);
        }
    }
    return RunCommandLine(argc, argv, hooks);
}
