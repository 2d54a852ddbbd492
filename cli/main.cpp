// vexilpad-cli: lists, exports, renders and checks charset files without a
// window, so firmware builds can regenerate their tables.

#include "Commands.h"
#include "Companion.h"

int main(int argc, char** argv)
{
    cli::CommandHooks hooks;
    // Drawing and the system's date formats need Qt: the companion takes over.
    hooks.render = [argv](int, char**) -> int { cli::ExecCompanion(argv); };
    hooks.systemDateLine = [argv]() -> std::string { cli::ExecCompanion(argv); };
    return cli::RunCommandLine(argc, argv, hooks);
}
