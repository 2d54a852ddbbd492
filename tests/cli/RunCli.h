#pragma once

// Runs vexilpad-cli as a separate process, as a shell or a build would, and
// captures what it prints and its exit status.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct CliResult {
    int status = -1; // -1 when the program did not end normally
    std::string out;
    std::string err;
};

// The environment is the test's own without SOURCE_DATE_EPOCH, plus the given
// variables; the working folder is the test's own unless one is given, and the
// program the one that was built unless another is. childSetup runs in the new
// process before the program starts (async-signal-safe calls only).
inline CliResult RunCli(const QStringList& arguments,
    const std::vector<std::pair<QString, QString>>& environment = {},
    const QString& workingFolder = {}, const QString& program = QStringLiteral(VEXIL_CLI_PATH),
    const std::function<void()>& childSetup = {})
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(QStringLiteral("SOURCE_DATE_EPOCH"));
    for (const auto& [name, value] : environment)
        variables.insert(name, value);

    QProcess process;
    process.setProcessEnvironment(variables);
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start();
    CliResult result;
    if (!process.waitForFinished(120000)) {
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

// The program run with its address space limited to the given bytes, as a
// user's ulimit -v does: a program that needs more fails to allocate it.
// Sanitizers reserve far more address space than this, so such runs are only
// possible without them.
inline CliResult RunCliWithinMemory(std::uint64_t bytes, const QStringList& arguments)
{
    return RunCli(arguments, {}, {}, QStringLiteral(VEXIL_CLI_PATH), [bytes] {
        const rlimit limit { bytes, bytes };
        ::setrlimit(RLIMIT_AS, &limit);
    });
}
