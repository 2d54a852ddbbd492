/*
 * Turns a message into one line of UTF-8 that cannot control the terminal. Both forms of Fail end
 * in ReportFailure, which adds the prefix and hands over to PrintMessage.
 */
#include "Messages.h"

#include "Errors.h"
#include "SystemIo.h"
#include "Utilities.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

using namespace vexil;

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
        // The C2 is already in the text and must go: C2 9B is shown as \x9B alone.
        if (c1)
            text.pop_back();
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
        text += escaped;
    }
    // Added after the loop, which would show it as \x0A.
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
