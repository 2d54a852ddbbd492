// vexilpad-cli: lists, exports, renders and checks charset files without a
// window, so firmware builds can regenerate their tables.

#include "Commands.h"
#include "Companion.h"

#include <exception>

int main(int argc, char** argv)
{
    // Drawing and the system's date formats need Qt, which this program never
    // loads: for those commands a companion replaces this process here, before
    // any command has started, and runs the whole command line itself.
    if (const QtNeed need = CommandNeedsQt(argc, argv); need != QtNeed::None) {
        try {
            ExecCompanion(need == QtNeed::Core ? DateCompanion : DrawingCompanion, argv);
        } catch (const std::exception& error) {
            return Fail(error);
        }
    }
    return RunCommandLine(argc, argv, {});
}
