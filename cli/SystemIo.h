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

// What a program writes: text for a person in UTF-8 (a list, findings, help,
// messages), or the bytes of a file (an export to standard output).
enum class OutputKind { Text, Bytes };

// Standard output or error. Text on a Windows console is written as UTF-16,
// which shows every character whatever the console's code page; everything
// else, and everything on other systems, goes out as the bytes it is, so a
// redirect gets UTF-8.
class Output {
public:
    // Whether fd is a console is asked here, once.
    explicit Output(int fd);
    virtual ~Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool console() const { return m_console; }

    // Writes all of it. Returns 0 or the system's code of the failure, as
    // vexil::SystemErrorText names it: errno on POSIX, the Win32 error of the
    // failing write on Windows (a closed pipe, a full disk).
    int write(std::string_view bytes, OutputKind kind) const;

protected:
    // For tests: a descriptor taken for a console or not, whatever it is.
    Output(int fd, bool console);

    // One write of bytes, or of UTF-16 characters to a console; each returns
    // 0 or the error, and how much it wrote.
    virtual int writeBytes(const char* data, std::size_t size, std::size_t& written) const;
    virtual int writeCharacters(const wchar_t* text, std::size_t size, std::size_t& written) const;

private:
    // All of the bytes, one write after another.
    int writeAllBytes(std::string_view bytes) const;
    // Text for a console: as UTF-16 characters on Windows, as its bytes
    // elsewhere.
    int writeConsoleText(std::string_view utf8) const;

    int m_fd;
    bool m_console;
};

// A line of UTF-8 for the user on standard error, written as Output writes
// text.
void WriteMessage(std::string_view utf8);

} // namespace sysio
