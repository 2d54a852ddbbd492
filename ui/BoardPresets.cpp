#include "BoardPresets.h"

#include "formats/AssignmentFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// A preset's name lies near its top; a stray large file is not read whole.
constexpr qint64 NameSearchBytes = 4096;

QString PresetName(const QFileInfo& file)
{
    QFile in(file.filePath());
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray top = in.read(NameSearchBytes);
        const std::string name
            = vexil::AssignmentBoardName(std::string_view(top.constData(), top.size()));
        if (!name.empty())
            return QString::fromStdString(vexil::MessageTextUtf8(name));
    }
    return file.fileName();
}

} // namespace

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
            presets.append({ PresetName(file), file.filePath() });
        std::sort(presets.begin(), presets.end(), [](const BoardPreset& a, const BoardPreset& b) {
            return a.name.localeAwareCompare(b.name) < 0;
        });
        return presets;
    }
    return {};
}
