#pragma once

// The editor is a window program on Windows, which starts without standard
// streams of its own; --help, --version and the usage message still belong in
// the console it was started from. Elsewhere the streams are always there.
#ifdef _WIN32
void UseParentConsole();
#else
inline void UseParentConsole()
{
}
#endif
