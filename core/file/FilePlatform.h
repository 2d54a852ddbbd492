#pragma once

// The steps of the file layer that differ between systems. FileAccess.cpp
// holds what is the same everywhere; FileAccessPosix.cpp or
// FileAccessWindows.cpp implements these, and FileReader, FileOps, SameFile
// and DisplayPath.

#include "file/FileAccess.h"

#include <cstddef>
#include <filesystem>
#include <optional>

namespace vexil::platform {

// "Cannot ACTION file "PATH": CAUSE" as an IoError.
[[noreturn]] void Fail(const char* action, const std::filesystem::path& path, int error);

// Mixed into the names of temporary files, so that two processes differ.
unsigned ProcessId();

// Other is a device, a socket or an open descriptor named as a file
// (/dev/stdout); Pipe a FIFO, which waits for its reader when opened.
enum class TargetKind { Missing, Regular, Folder, Pipe, Other };

// Where a write lands: the file itself, or what its links lead to.
struct WriteTarget {
    std::filesystem::path path;
    TargetKind kind = TargetKind::Missing;
    AtomicFileWriter::OldFile old {};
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

// Gives the complete temporary what the old file at target had (or what a new
// file gets); 0 or the error.
int SetFinalPermissions(int fd, const std::filesystem::path& target,
    const std::optional<AtomicFileWriter::OldFile>& old);

void RemoveFile(const std::filesystem::path& path);

// Makes the rename itself durable where the system needs a step for it.
void MakeRenameDurable(const std::filesystem::path& folder);

// Starts writing the bytes from..from+size to the disk while the rest is still
// being made; only a hint.
void StartWriteback(int fd, std::size_t from, std::size_t size);

} // namespace vexil::platform
