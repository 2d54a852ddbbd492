// The editor's messages name files as the system writes them: backslashes on
// Windows, though Qt and its file dialogs hand over forward slashes.

#include "test_main_window.h"

#include <QDir>

namespace {

TEST_F(MainWindowTest, MessagesNameFilesAsTheSystemWritesThem)
{
    const struct {
        const char* command;
        QString file;
    } cases[] = {
        { "open", folder.filePath("missing.chs") },
        { "save as", folder.filePath("no/such/folder/font.chs") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        dialogs.errors.clear();
        if (QLatin1String(c.command) == QLatin1String("open"))
            open(c.file);
        else
            saveAs(c.file);
        ASSERT_EQ(dialogs.errors.size(), 1);
        const QString shown = '"' + QDir::toNativeSeparators(c.file) + '"';
        EXPECT_TRUE(dialogs.errors[0].contains(shown)) << dialogs.errors[0].toStdString();
#ifdef _WIN32
        EXPECT_FALSE(dialogs.errors[0].contains(u'/')) << dialogs.errors[0].toStdString();
#endif
    }
}

} // namespace
