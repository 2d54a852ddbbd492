#pragma once

// What the system's half of the output layer, SystemIoPosix.cpp or
// SystemIoWindows.cpp, gives its portable part, SystemIo.cpp.

namespace sysio::platform {

// Whether fd is a console, which takes characters rather than bytes.
bool IsConsole(int fd);

// The error of a write that wrote nothing and reported no error.
int NothingWrittenError();

} // namespace sysio::platform
