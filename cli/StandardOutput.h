#pragma once

// Standard output of the commands, for their results.

#include "SystemIo.h"

#include <string>
#include <string_view>

// Standard output, written in large pieces straight to its descriptor; text
// shows as characters on a Windows console (sysio::Output). The first failure
// stops all writing and throws an IoError that names the real cause ("No space
// left on device", "Broken pipe", ...). With SIGPIPE at its default a reader
// that has gone ends the program, as for any other tool.
class StandardOutput {
public:
    // Text for a person (a list, findings, help), in UTF-8.
    void write(std::string_view text);
    // The bytes of a file, such as an export to standard output.
    void writeBytes(std::string_view bytes);
    // Writes out what is still held; a command succeeds only after this.
    void finish();

private:
    void put(std::string_view bytes, sysio::OutputKind kind);
    void writeThrough(std::string_view bytes);

    sysio::Output m_output { sysio::StandardOutput };
    sysio::OutputKind m_kind = sysio::OutputKind::Text;
    std::string m_held;
};
