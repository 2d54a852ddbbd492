#pragma once

// The command line of vexilpad-cli and its companions. Everything here is plain
// C++: list, check, import, export and render to SVG run without loading Qt,
// so a build that calls them pays only for the work. A PNG needs Qt:
// vexilpad-cli's render hands the command line to a companion before it reads
// any file, and the companion runs it here with a hook that does the Qt part.

#include "Arguments.h"
#include "InputFiles.h"
#include "Messages.h"

#include <functional>
#include <string>

// What of Qt a command needs: nothing, or the drawing libraries for render.
enum class QtNeed { None, Drawing };

// What the program brings for the commands that need Qt. Empty in
// vexilpad-cli, which hands those to a companion.
struct CommandHooks {
    // Runs "render" with the full argument vector; returns the exit status.
    std::function<int(int argc, char** argv)> render;
    // Hands the whole command line to the companion that has what is needed;
    // returns only by throwing.
    std::function<void(QtNeed need, char** argv)> startCompanion;
};

// Runs the command line and returns the exit status: 0 success, 1 a file
// failed, 2 usage error; check returns 0 for nothing found, 1 for findings and
// 2 for a file it cannot read. Every error of a command ends here: a
// UsageError with 2, any other exception with 1.
int RunCommandLine(int argc, char** argv, const CommandHooks& hooks);
