#include "StandardInput.h"

#include "Errors.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

std::size_t StandardInput::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, size);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR) {
            throw vexil::IoError(
                "Cannot read standard input: " + std::generic_category().message(errno));
        }
    }
}
