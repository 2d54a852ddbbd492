// The output layer's part that is the same on every system; the system's own
// writes are in SystemIoPosix.cpp and SystemIoWindows.cpp.

#include "SystemIo.h"

#include "SystemIoPlatform.h"
#include "file/FileAccess.h"

namespace sysio {

Output::Output(int fd)
    : Output(fd, platform::IsConsole(fd))
{
}

Output::Output(int fd, bool console)
    : m_fd(fd)
    , m_console(console)
{
}

int Output::write(std::string_view bytes, OutputKind kind) const
{
    if (m_console && kind == OutputKind::Text)
        return writeConsoleText(bytes);
    return writeAllBytes(bytes);
}

int Output::writeAllBytes(std::string_view bytes) const
{
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int error = writeBytes(bytes.data(), bytes.size(), written);
        if (error == vexil::SystemError::Interrupted)
            continue;
        if (error != 0)
            return error;
        if (written == 0)
            return platform::NothingWrittenError();
        bytes.remove_prefix(written);
    }
    return 0;
}

int Output::writeBytes(const char* data, std::size_t size, std::size_t& written) const
{
    // The file layer's step, not the C runtime's, whose errno would turn a
    // closed pipe or a full disk into "Invalid argument" on Windows.
    vexil::FileOps system;
    return system.write(m_fd, data, size, written);
}

void WriteMessage(std::string_view utf8)
{
    // Nothing is left to tell the user of a message that cannot be written.
    static_cast<void>(Output(StandardError).write(utf8, OutputKind::Text));
}

} // namespace sysio
