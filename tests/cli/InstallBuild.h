#pragma once

// Installs this test build into a temporary prefix, as a user installs with
// --prefix. cmake --install writes its list of files into the build folder,
// where the list of a real installation, which undoing it needs, may lie: that
// one is put back. Tests that install run at the same time, so each holds a
// lock on the build folder's list while it installs.

#include "CliFiles.h"
#include "RunTool.h"

#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

struct Installed {
    CliResult install;
    std::string manifest; // the files the install wrote, one a line
};

inline Installed InstallBuild(const QString& prefix, const QString& folder)
{
    const QString manifest = QStringLiteral(VEXIL_BUILD_DIR "/install_manifest.txt");
    const int lock = ::open(VEXIL_BUILD_DIR "/install_manifest.lock", O_CREAT | O_RDWR, 0644);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    const bool hadManifest = QFileInfo::exists(manifest);
    const std::string listed = ReadBytes(manifest);
    Installed result;
    result.install = RunTool(QStringLiteral(VEXIL_CMAKE_COMMAND),
        { "--install", QStringLiteral(VEXIL_BUILD_DIR), "--prefix", prefix }, folder);
    result.manifest = ReadBytes(manifest);
    if (hadManifest)
        WriteBytes(manifest, listed);
    else
        QFile::remove(manifest);
    if (lock >= 0)
        ::close(lock);
    return result;
}
