// vexilpad-cli-qt: the commands of vexilpad-cli that need Qt. vexilpad-cli
// starts it with its own arguments for render, and for an export whose date
// line comes from the system's formats.

#include "Commands.h"
#include "DateLine.h"
#include "Render.h"

int main(int argc, char** argv)
{
    CommandHooks hooks;
    hooks.render = RunRender;
    hooks.systemDateLine = CurrentExportDateLine;
    return RunCommandLine(argc, argv, hooks);
}
