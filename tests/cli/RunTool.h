#pragma once

// Runs a build tool (make, cmake, git, a compiled program) in a folder, as a
// person would in a shell, without the variables that would change what the
// firmware recipes do.

#include "RunCli.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

inline CliResult RunTool(const QString& program, const QStringList& arguments,
    const QString& folder, const std::vector<std::pair<QString, QString>>& environment = {},
    int limitMs = 300000)
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "SOURCE_DATE_EPOCH", "VEXILPAD_CLI", "CFLAGS", "CXXFLAGS",
             "MAKEFLAGS", "CMAKE_PREFIX_PATH", "CMAKE_GENERATOR" })
        variables.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    process.setProcessEnvironment(variables);
    process.setWorkingDirectory(folder);
    process.setProgram(program);
    process.setArguments(arguments);
    return FinishCli(process, limitMs);
}
