#include "file/InterruptibleFileOps.h"

#include <atomic>
#include <windows.h>

// Holding back Ctrl-C and Ctrl-Break; the steps that check them are in
// InterruptibleFileOps.cpp.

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

// The one console event that the handler stands for while it is set.
constexpr int ConsoleEvent = 1;

} // namespace

InterruptibleFileOps::InterruptibleFileOps()
{
    CtrlCPending() = false;
    if (::SetConsoleCtrlHandler(HoldCtrlC, TRUE))
        m_caught.push_back(ConsoleEvent);
}

void InterruptibleFileOps::release()
{
    if (m_caught.empty())
        return;
    ::SetConsoleCtrlHandler(HoldCtrlC, FALSE);
    m_caught.clear();
    // The status a program ended by Ctrl-C has on Windows.
    if (CtrlCPending())
        ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

bool InterruptibleFileOps::interrupted() const
{
    return !m_caught.empty() && CtrlCPending();
}

void InterruptibleFileOps::forgiveSignalOf(int)
{
    // No error of a write stands for a console event.
}
