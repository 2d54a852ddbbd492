#include "BoardPresets.h"

#include <QCoreApplication>
#include <QDir>

QList<BoardPreset> BoardPresets()
{
    // Installed beside the program's own folder as on a Linux desktop; the
    // source folder serves a program that was built but not installed.
    const QStringList folders = { QCoreApplication::applicationDirPath() + QStringLiteral("/")
            + QStringLiteral(VEXIL_BOARDS_RELATIVE_DIR),
        QStringLiteral(VEXIL_BOARDS_SOURCE_DIR) };
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        QList<BoardPreset> presets;
        for (const QFileInfo& file : dir.entryInfoList(
                 { QStringLiteral("*.sea") }, QDir::Files | QDir::Readable, QDir::Name))
            presets.append({ file.fileName(), file.filePath() });
        return presets;
    }
    return {};
}
