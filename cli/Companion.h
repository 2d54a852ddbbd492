#pragma once

// vexilpad-cli-qt, the companion program that draws pictures and knows the
// system's date formats. It is started only for the commands that need Qt, so
// that list, check and reproducible exports never load it.

#include <filesystem>
#include <vector>

// Where the companion may be: beside this program (the build folder) and in
// the private program folder of an installation.
std::vector<std::filesystem::path> CompanionCandidates(const std::filesystem::path& self);

// Replaces this process with the companion, given the same arguments. Returns
// only by throwing a VexilError that names the program and the cause.
[[noreturn]] void ExecCompanion(char** argv);
