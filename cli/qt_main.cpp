// vexilpad-cli-qt: the commands of vexilpad-cli that need Qt. vexilpad-cli
// starts it with its own arguments for render, and for an export whose date
// line comes from the system's formats.

#include "Commands.h"
#include "DateLine.h"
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
    hooks.systemDateLine = CurrentExportDateLine;
    return RunCommandLine(argc, argv, hooks);
}
