/*
 * Makes one read of standard input per call and returns its count, which is zero at the end of the
 * input.
 */
#include "StandardInput.h"

#include "Errors.h"
#include "SystemIo.h"

#include <cerrno>
#include <system_error>

std::size_t StandardInput::read(char* buffer, std::size_t size)
{
    for (;;) {
        const long long count = sysio::ReadSome(sysio::StandardInput, buffer, size);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        // A read interrupted by a signal is tried again.
        if (errno != EINTR) {
            throw vexil::IoError(
                "Cannot read standard input: " + std::generic_category().message(errno));
        }
    }
}
