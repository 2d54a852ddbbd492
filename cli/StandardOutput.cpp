#include "StandardOutput.h"

#include "Errors.h"
#include "file/FileAccess.h"

using vexil::IoError;
using vexil::SystemErrorText;

void StandardOutput::write(std::string_view text)
{
    put(text, sysio::OutputKind::Text);
}

void StandardOutput::writeBytes(std::string_view bytes)
{
    put(bytes, sysio::OutputKind::Bytes);
}

void StandardOutput::put(std::string_view bytes, sysio::OutputKind kind)
{
    if (kind != m_kind) {
        finish();
        m_kind = kind;
    }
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
    if (const int cause = m_output.write(bytes, m_kind); cause != 0)
        throw IoError("Cannot write to standard output: " + SystemErrorText(cause));
}
