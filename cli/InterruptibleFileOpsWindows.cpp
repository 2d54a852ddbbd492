#include "InterruptibleFileOps.h"

#include <atomic>
#include <windows.h>

namespace {

// Set by the console handler, which Windows runs on a thread of its own: the
// one piece of state a handler may share, kept to a flag.
std::atomic<bool>& CtrlCPending()
{
    static std::atomic<bool> pending { false };
    return pending;
}

BOOL WINAPI HoldCtrlC(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    CtrlCPending() = true;
    return TRUE;
}

} // namespace

InterruptibleFileOps::InterruptibleFileOps()
{
    CtrlCPending() = false;
    ::SetConsoleCtrlHandler(HoldCtrlC, TRUE);
}

InterruptibleFileOps::~InterruptibleFileOps()
{
    ::SetConsoleCtrlHandler(HoldCtrlC, FALSE);
    // The status a program ended by Ctrl-C has on Windows.
    if (CtrlCPending())
        ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

bool InterruptibleFileOps::interrupted() const
{
    return CtrlCPending();
}

int InterruptibleFileOps::open(const std::filesystem::path& path, int& fd)
{
    // A device or pipe is written into: nothing to remove, so Ctrl-C acts at once.
    ::SetConsoleCtrlHandler(HoldCtrlC, FALSE);
    return FileOps::open(path, fd);
}
