/*
 * Turns errors into the text a user reads, adding a full stop, a capital or the place in a file.
 */
#include "Errors.h"

#include "Utilities.h"

namespace vexil {

std::string UserMessage(const std::string& message)
{
    // Without the cast, a UTF-8 byte above 0x7F would compare as negative where char is signed,
    // and its message would get no full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

std::string SentenceStart(std::string message)
{
    if (!message.empty())
        message.front() = AsciiUpper(message.front());
    return message;
}

std::string LocatedMessage(const std::string& fileName, const VexilError& error)
{
    if (dynamic_cast<const IoError*>(&error))
        return error.what();
    std::string text = error.file.empty() ? fileName : error.file;
    if (error.line) {
        text += ':' + std::to_string(error.line);
        if (error.column)
            text += ':' + std::to_string(error.column);
    }
    return text + ": " + error.what();
}

} // namespace vexil
