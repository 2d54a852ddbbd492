#pragma once

// Runs vexilpad-cli as a separate process, as a shell or a build would, and
// captures what it prints and its exit status.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#ifndef _WIN32
#include "../ChildSignals.h"

#include <sys/resource.h>
#endif
#include <utility>
#include <vector>

struct CliResult {
    bool ended = false; // false when it was still running at the time limit
    int status = -1; // -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Starts the prepared process, its signals at their default actions, waits
// for its end (killing it at the time limit) and collects what it printed.
inline CliResult FinishCli(QProcess& process, int limitMs = 120000)
{
#ifndef _WIN32
    const std::function<void()> modifier = process.childProcessModifier();
    process.setChildProcessModifier([modifier] {
        vexil::test::RestoreDefaultSignals();
        if (modifier)
            modifier();
    });
#endif
    process.start();
    CliResult result;
    result.ended = process.waitForFinished(limitMs);
    if (!result.ended) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

// The environment is the test's own without SOURCE_DATE_EPOCH, plus the given
// variables; the working folder is the test's own unless one is given, and the
// program the one that was built unless another is.
inline void PrepareCli(QProcess& process, const QStringList& arguments,
    const std::vector<std::pair<QString, QString>>& environment = {},
    const QString& workingFolder = {}, const QString& program = QStringLiteral(VEXIL_CLI_PATH))
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(QStringLiteral("SOURCE_DATE_EPOCH"));
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    process.setProcessEnvironment(variables);
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
}

inline CliResult RunCli(const QStringList& arguments,
    const std::vector<std::pair<QString, QString>>& environment = {},
    const QString& workingFolder = {}, const QString& program = QStringLiteral(VEXIL_CLI_PATH))
{
    QProcess process;
    PrepareCli(process, arguments, environment, workingFolder, program);
    return FinishCli(process);
}

#ifndef _WIN32
// As RunCli, in an address space of the given size, as on a machine with that
// much memory. AddressSanitizer reserves far more address space than any such
// limit, so the tests that use it skip under it.
inline CliResult RunCliInAddressSpace(const QStringList& arguments, rlim_t bytes)
{
    QProcess process;
    PrepareCli(process, arguments);
    process.setChildProcessModifier([bytes] {
        const rlimit limit { bytes, bytes };
        ::setrlimit(RLIMIT_AS, &limit);
    });
    return FinishCli(process);
}
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VEXIL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXIL_UNDER_ASAN 1
#endif
#endif
#ifndef VEXIL_UNDER_ASAN
#define VEXIL_UNDER_ASAN 0
#endif
