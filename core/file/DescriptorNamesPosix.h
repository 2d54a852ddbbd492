#pragma once

// Names of open descriptors (/dev/fd/3, /proc/self/fd/3, /proc/1234/fd/1), which
// the write targets and FileOps::open both recognise. Defined in
// WriteTargetsPosix.cpp.

#include <filesystem>
#include <optional>

namespace vexil::platform {

// The process whose descriptors a folder such as /proc/1234/fd or
// /proc/1234/task/1235/fd lists; /dev/fd and /proc/self/fd lead there.
std::optional<long> DescriptorFolderOf(const std::filesystem::path& folder);

// The descriptor of this process that a name leads to, such as
// /proc/1234/fd/1 for /dev/stdout: it is already open, as the shell or
// the parent opened it, and is written into as it is.
std::optional<int> OwnDescriptor(const std::filesystem::path& path);

} // namespace vexil::platform
