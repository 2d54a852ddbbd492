#pragma once

// The companion programs: vexilpad-cli-qt draws pictures; vexilpad-cli-date,
// which loads Qt Core alone, dates an export in the system's formats. They are
// started only for the commands that need them, so that list, check and
// reproducible exports load no Qt at all.

#include <filesystem>
#include <vector>

// The companion's file name on this system.
inline constexpr const char* DrawingCompanion = VEXIL_COMPANION_PREFIX "qt" VEXIL_COMPANION_SUFFIX;
inline constexpr const char* DateCompanion = VEXIL_COMPANION_PREFIX "date" VEXIL_COMPANION_SUFFIX;

// Where the companion named name may be: beside this program (the build
// folder) and in the private program folder of an installation.
std::vector<std::filesystem::path> CompanionCandidates(
    const std::filesystem::path& self, const char* name);

// Replaces this process with the companion named name, given the same
// arguments. Returns only by throwing a VexilError that names the program and
// the cause.
[[noreturn]] void ExecCompanion(const char* name, char** argv);
