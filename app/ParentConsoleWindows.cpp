#include "ParentConsole.h"

#include <windows.h>

#include <cstdio>

namespace {

bool Present(DWORD which)
{
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

void UseParentConsole()
{
    // A stream that the starter redirected to a file or pipe is kept; the
    // missing ones go to the starter's console, when it has one. The C
    // runtime set its streams up before: they are opened anew on the console.
    const bool output = Present(STD_OUTPUT_HANDLE);
    const bool error = Present(STD_ERROR_HANDLE);
    if ((output && error) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!output && std::freopen("CONOUT$", "w", stdout))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!error && std::freopen("CONOUT$", "w", stderr))
        std::setvbuf(stderr, nullptr, _IONBF, 0);
}
