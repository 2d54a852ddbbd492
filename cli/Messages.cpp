#include "Messages.h"

#include "Errors.h"
#include "SystemIo.h"
#include "Utilities.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

using namespace vexil;

void StandardOutput::write(std::string_view bytes)
{
    // Small pieces are gathered, large ones go out as they are.
    constexpr std::size_t PieceSize = 1 << 16;
    if (m_held.size() + bytes.size() < PieceSize) {
        m_held += bytes;
        return;
    }
    finish();
    if (bytes.size() >= PieceSize)
        writeThrough(bytes);
    else
        m_held = bytes;
}

void StandardOutput::finish()
{
    writeThrough(m_held);
    m_held.clear();
}

// A full disk or a closed pipe is a failure of the command, not a success with
// a shortened result.
void StandardOutput::writeThrough(std::string_view bytes)
{
    while (!bytes.empty()) {
        const long long count = sysio::WriteSome(sysio::StandardOutput, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            const int cause = count < 0 ? errno : EIO;
            throw IoError(
                "Cannot write to standard output: " + std::generic_category().message(cause));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void PrintMessage(std::string_view line)
{
    std::string text;
    for (const char byte : MessageTextUtf8(line)) {
        const auto code = static_cast<unsigned char>(byte);
        // C1 controls arrive as the UTF-8 pairs C2 80 to C2 9F.
        const bool c1 = !text.empty() && static_cast<unsigned char>(text.back()) == 0xC2
            && code >= 0x80 && code <= 0x9F;
        if (code >= 0x20 && code != 0x7F && !c1) {
            text += byte;
            continue;
        }
        if (c1)
            text.pop_back();
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
        text += escaped;
    }
    text += '\n';
    sysio::WriteMessage(text);
}

void ReportFailure(const std::string& message)
{
    PrintMessage(std::string(MessagePrefix) + UserMessage(message));
}

int Fail(const std::string& message)
{
    ReportFailure(message);
    return 1;
}

int Fail(const std::exception& error)
{
    return Fail(std::string(error.what()));
}
