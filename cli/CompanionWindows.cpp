// The companion on Windows: started as a child with the same command line, as
// Windows has no exec; this program waits for it and ends with its status.

#include "Companion.h"

#include "Errors.h"
#include "file/FileAccess.h"

#include <cstdio>
#include <windows.h>

std::vector<std::filesystem::path> CompanionCandidates(
    const std::filesystem::path& self, const char* name)
{
    // A Windows installation keeps the programs in one folder.
    return { self.parent_path() / name };
}

void ExecCompanion(const char* name, char**)
{
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size
            = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (size < self.size()) {
            self.resize(size);
            break;
        }
        self.resize(self.size() * 2);
    }
    const std::filesystem::path companion = CompanionCandidates(self, name).front();
    std::fflush(stdout);
    std::fflush(stderr);
    // The command line as it came, quoting and all: the companion parses it
    // the same way.
    std::wstring commandLine = ::GetCommandLineW();
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    // Started by a program without a console (an IDE, a build server), a
    // console program would get a console window of its own: it writes into
    // this one's standard handles instead.
    DWORD flags = 0;
    if (::GetConsoleCP() == 0) {
        flags = CREATE_NO_WINDOW;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process {};
    if (::CreateProcessW(companion.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
            nullptr, nullptr, &startup, &process)) {
        ::CloseHandle(process.hThread);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 1;
        ::GetExitCodeProcess(process.hProcess, &status);
        ::ExitProcess(status);
    }
    const int cause = static_cast<int>(::GetLastError());
    std::string message = "Cannot run \"";
    message += vexil::DisplayPath(companion);
    message += "\": ";
    message += vexil::SystemErrorText(cause);
#ifndef VEXIL_WITH_COMPANION
    message += " (this build has no Qt: render needs the editor's build)";
#endif
    throw vexil::VexilError(message);
}
