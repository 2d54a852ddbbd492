// vexilpad-cli-qt: the command of vexilpad-cli that needs Qt. vexilpad-cli
// starts it with its own arguments for render.

#include "Commands.h"
#include "Render.h"

#ifdef _WIN32
#include "WindowsSupport.h"
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The same arguments as vexilpad-cli's, in UTF-8.
    Utf8Arguments arguments;
    argc = arguments.count();
    argv = arguments.values();
#endif
    CommandHooks hooks;
    hooks.render = RunRender;
    return RunCommandLine(argc, argv, hooks);
}
