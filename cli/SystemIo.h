#pragma once

// The standard streams of vexilpad-cli the same way on every system: raw
// descriptor I/O on POSIX, the C runtime's on Windows with standard input and
// output in binary mode, since the C source carries its CR LF already and a
// text-mode translation would make CR CR LF of it.

#include <cstddef>
#include <string_view>

namespace sysio {

inline constexpr int StandardInput = 0;
inline constexpr int StandardOutput = 1;
inline constexpr int StandardError = 2;

// Before anything is read or written.
void PrepareStandardStreams();

// As write(2) and read(2): the count, or -1 with errno set.
long long WriteSome(int fd, const char* data, std::size_t size);
long long ReadSome(int fd, char* data, std::size_t size);

// A line of UTF-8 for the user on standard error. On a Windows console it is
// written as UTF-16, which shows every character whatever the console's code
// page; elsewhere the bytes go out as they are.
void WriteMessage(std::string_view utf8);

} // namespace sysio
