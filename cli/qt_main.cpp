// vexilpad-cli-qt: what of vexilpad-cli needs Qt, render's PNG. vexilpad-cli
// starts it with its own arguments.

#include "Commands.h"
#include "Render.h"
#include "SheetPng.h"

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
    hooks.render = [](int renderArgc, char** renderArgv) {
        return RunRender(renderArgc, renderArgv, MakePngSheetPainter);
    };
    return RunCommandLine(argc, argv, hooks);
}
