/*
 * Replaces the running process with a helper program located relative to its own executable. The
 * program's path yields a short list of candidates, and the first one that may be executed is
 * started with the unchanged arguments. Control comes back only on failure, which is thrown as a
 * VexilError.
 */
#include "Companion.h"

#include "Errors.h"
#include "file/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace {

// The running program's own file, to find its companion whatever the
// working folder and PATH are.
std::filesystem::path SelfPath(const char* argv0)
{
    std::error_code error;
#ifdef __APPLE__
    char buffer[4096];
    std::uint32_t size = sizeof buffer;
    if (_NSGetExecutablePath(buffer, &size) == 0)
        return std::filesystem::weakly_canonical(buffer, error);
#else
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self;
#endif
    // Fallback when the system does not tell the path; a null argv0 counts as empty.
    return std::filesystem::absolute(argv0 ? argv0 : "", error);
}

} // namespace

std::vector<std::filesystem::path> CompanionCandidates(
    const std::filesystem::path& self, const char* name)
{
    const std::filesystem::path folder = self.parent_path();
    return { folder / name, folder / ".." / VEXIL_COMPANION_LIBEXEC / "vexilpad" / name };
}

void ExecCompanion(const char* name, char** argv)
{
    const auto candidates = CompanionCandidates(SelfPath(argv[0]), name);
    // A successful execv discards unwritten stdio buffers, so they are flushed first.
    std::fflush(stdout);
    std::fflush(stderr);
    // Remains the cause when no candidate passes the access test.
    int cause = ENOENT;
    for (const auto& candidate : candidates) {
        if (::access(candidate.c_str(), X_OK) != 0)
            continue;
        ::execv(candidate.c_str(), argv);
        cause = errno;
        break;
    }
    // Built step by step: GCC 12 warns falsely about one long concatenation.
    std::string message = "Cannot run \"";
    message += vexil::DisplayPath(candidates.front().lexically_normal());
    message += "\": ";
    message += std::generic_category().message(cause);
    throw vexil::VexilError(message);
}
