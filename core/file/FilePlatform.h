#pragma once

// What the portable part of the file layer (FileAccess.cpp) asks of the
// system beyond the steps of FileOps: where a write lands and whether it may.
// Each system has one file per concern: RawSteps (FileReader, FileOps' own
// steps), WriteTargets (these), KeepAttributes (FileOps::keepAttributes) and
// SameFile, with the suffix Posix or Windows.

#include "file/FileAccess.h"

#include <filesystem>

namespace vexil::platform {

// "Cannot ACTION file "PATH": CAUSE" as an IoError.
[[noreturn]] void Fail(const char* action, const std::filesystem::path& path, int error);

// The folder a file is in, "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// Mixed into the names of temporary files, so that two processes differ.
unsigned ProcessId();

// Other is a device, a socket or an open descriptor named as a file
// (/dev/stdout); Pipe a FIFO, which waits for its reader when opened.
enum class TargetKind { Missing, Regular, Folder, Pipe, Other };

// Where a write lands: the file itself, or what its links lead to.
struct WriteTarget {
    std::filesystem::path path;
    TargetKind kind = TargetKind::Missing;
    OldFile old {};
};

// Follows symbolic links, in the folders of the path too; errors name the
// requested file.
WriteTarget ResolveWriteTarget(const std::filesystem::path& requested);

// 0 when the user may write the existing regular file: renaming over a file
// needs only the folder's permission, but a file that its owner made read-only
// is not written, as a shell redirect would not write it.
int MayWrite(const std::filesystem::path& path);

// A refusal of creating the temporary that is the folder's.
bool IsPermissionError(int error);

// A refusal of the rename that is the folder's: a sticky folder lets only the
// file's owner replace it. On Windows a refused rename is the file's (held open,
// read-only).
bool IsFolderRefusingReplace(int error, const std::filesystem::path& folder);

} // namespace vexil::platform
