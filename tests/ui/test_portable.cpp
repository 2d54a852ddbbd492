// The portable Windows folder: the board presets stand in boards\ beside the
// programs. scripts/test-windows runs this test from the unpacked zip; in the
// build folder there is no such folder and it is skipped.

#include "BoardPresets.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#ifdef _WIN32
TEST(PortableFolder, PresetsAreTheOnesBesideTheProgram)
{
    const QDir beside(QCoreApplication::applicationDirPath() + QStringLiteral("/boards"));
    if (!beside.exists())
        GTEST_SKIP() << "not run from the portable folder";
    const QList<BoardPreset> presets = BoardPresets();
    ASSERT_FALSE(presets.isEmpty());
    for (const BoardPreset& preset : presets) {
        EXPECT_EQ(QFileInfo(preset.path).absolutePath(), beside.absolutePath())
            << preset.path.toStdString();
    }
    EXPECT_EQ(presets.first().name, QStringLiteral("HT16K33 14-segment backpack"));
    EXPECT_EQ(QFileInfo(presets.first().path).fileName(), QStringLiteral("ht16k33-backpack.sea"));
}
#endif
