#pragma once

// The companion program vexilpad-cli-qt draws pictures. It is started only
// for render, so that list, check, import and export load no Qt at all.

#include <filesystem>
#include <vector>

// The companion's file name on this system.
inline constexpr const char* DrawingCompanion = VEXIL_COMPANION_PREFIX "qt" VEXIL_COMPANION_SUFFIX;

// Where the companion named name may be: beside this program (the build
// folder) and in the private program folder of an installation.
std::vector<std::filesystem::path> CompanionCandidates(
    const std::filesystem::path& self, const char* name);

// Replaces this process with the companion named name, given the same
// arguments. Returns only by throwing a VexilError that names the program and
// the cause.
[[noreturn]] void ExecCompanion(const char* name, char** argv);
