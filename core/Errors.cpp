#include "Errors.h"

namespace vexil {

std::string UserMessage(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

std::string LocatedMessage(const std::string& fileName, const VexilError& error)
{
    if (dynamic_cast<const IoError*>(&error))
        return error.what();
    std::string location = fileName;
    if (error.line)
        location += ':' + std::to_string(error.line);
    if (error.line && error.column)
        location += ':' + std::to_string(error.column);
    return location + ": " + error.what();
}

} // namespace vexil
