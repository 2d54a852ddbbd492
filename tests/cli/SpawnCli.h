#pragma once

// Starts vexilpad-cli as a child of its own, for tests that need what QProcess
// hides: the process id while it runs, the signal that ended it, and changes
// made in the child just before the program starts (closed or redirected
// descriptors, signal actions, memory limits).

#include "../ChildSignals.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs vexilpad-cli with the arguments, standard error sent to errorFile, and
// SOURCE_DATE_EPOCH set so that an export needs no companion program. In
// the child, after the signals are reset to their defaults and unblocked, setup
// runs: only async-signal-safe calls (open, dup2, close, signal, setrlimit).
// Returns the process id, or -1.
inline pid_t StartCli(
    const QStringList& arguments, const QString& errorFile, const std::function<void()>& setup = {})
{
    std::vector<std::string> texts { VEXIL_CLI_PATH };
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const std::string errorPath = errorFile.toStdString();
    std::vector<std::string> variables { "SOURCE_DATE_EPOCH=0" };
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("SOURCE_DATE_EPOCH="))
            variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    vexil::test::RestoreDefaultSignals();
    const int error = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(error, STDERR_FILENO);
    ::close(error);
    if (setup)
        setup();
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

// The wait status once the child has ended; it is killed after two minutes.
inline int WaitForCli(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "vexilpad-cli did not end; killed";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status;
}

// True when the child has ended; its wait status then goes to status.
inline bool Ended(pid_t pid, int& status)
{
    return ::waitpid(pid, &status, WNOHANG) == pid;
}
