// Every step of writing a file fails in turn (creating the temporary file, each
// write, the flush, the close, the rename) for the three kinds of file the
// windows write. Each time the old file must stay byte for byte, no temporary
// file may be left, the error box must name the file and the cause, and the
// window must show the state it had before the attempt.

#include "../FaultyFileOps.h"
#include "CSourceExportDlg.h"
#include "WidgetInput.h"
#include "file/FileAccess.h"
#include "test_main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QSpinBox>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vexil::test::FaultyFileOps;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry of the folder, hidden ones included: temporary files start with ".".
QStringList FolderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The steps a write must have passed through for the test to mean anything.
void ExpectEveryKindOfStep(const std::vector<std::string>& calls)
{
    const auto count
        = [&](const char* kind) { return std::count(calls.begin(), calls.end(), kind); };
    EXPECT_EQ(count("create"), 1);
    EXPECT_GE(count("write"), 3) << "the file should go out in several writes";
    EXPECT_EQ(count("flush"), 1);
    EXPECT_EQ(count("close"), 1);
    EXPECT_EQ(count("rename"), 1);
}

// Saves to target by the button with every call of ops failing in turn, then
// with none failing. After each failure, checkFailure gets the description of
// the failing step; the loop ends with the first attempt in which nothing
// failed, which must have passed every kind of step and shown no error.
template <class Click, class CheckFailure>
void FailEveryStepInTurn(FaultyFileOps& ops, ScriptedDialogs& dialogs, const QString& target,
    Click click, CheckFailure checkFailure)
{
    constexpr int Limit = 1000;
    for (int failAt = 0; failAt < Limit; ++failAt) {
        ops.reset(failAt);
        dialogs.errors.clear();
        dialogs.fileAnswers.push_back(target);
        click();
        if (ops.failedKind.empty()) {
            ExpectEveryKindOfStep(ops.calls);
            EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(" | ").toStdString();
            return;
        }
        const std::string step = "step " + std::to_string(failAt) + " (" + ops.failedKind + ", "
            + vexil::SystemErrorText(ops.failedError) + ")";
        SCOPED_TRACE(step);
        checkFailure(QString::fromStdString(vexil::SystemErrorText(ops.failedError)));
    }
    ADD_FAILURE() << "the write never succeeded";
}

void ExpectErrorNames(const QStringList& errors, const QString& cause, const QString& fileName)
{
    ASSERT_EQ(errors.size(), 1) << errors.join(" | ").toStdString();
    EXPECT_TRUE(errors.front().contains(cause)) << errors.front().toStdString();
    EXPECT_TRUE(errors.front().contains(fileName)) << errors.front().toStdString();
}

class CharsetSaveFaultTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    FaultyFileOps ops;
};

// The charset either holds unsaved changes or was just opened; a failed save
// must leave the flag and the label as they were in both cases.
TEST_P(CharsetSaveFaultTest, FailedSaveAsKeepsTheOldFileAndTheChangedFlag)
{
    const bool changed = GetParam();
    const QString target = folder.filePath("kept.chs");
    addCharacter("0x41", 0x0477);
    addCharacter("0x30", 0x3FFF);
    saveAs(target);
    const QByteArray old = ReadAll(target);
    ASSERT_EQ(old.size(), 39 + 14 * 2);

    addCharacter("$7A", 0x0001);
    addCharacter("200", 0x2AAA);
    addCharacter("0x01", 0x1555);
    if (!changed) {
        saveAs(folder.filePath("newer.chs"));
        open(folder.filePath("newer.chs"));
    }
    ASSERT_EQ(window->CharsetChanged(), changed);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(" | ").toStdString();
    const std::vector<vexil::TCharEntry> entries = charset.entries();
    const QString savedLabel = text("lab_saved");
    const QStringList entriesBefore = FolderEntries(folder.path());

    window->setFileOps(&ops);
    FailEveryStepInTurn(
        ops, dialogs, target, [&] { click("bbtn_saveAs"); },
        [&](const QString& cause) {
            EXPECT_EQ(ReadAll(target), old);
            EXPECT_EQ(FolderEntries(folder.path()), entriesBefore);
            ExpectErrorNames(dialogs.errors, cause, "kept.chs");
            EXPECT_EQ(window->CharsetChanged(), changed);
            EXPECT_EQ(text("lab_saved"), savedLabel);
            EXPECT_EQ(text("lab_characterCount"), "5");
            EXPECT_EQ(charset.entries(), entries);
        });

    // The attempt that failed nowhere replaces the file and clears the flag.
    EXPECT_EQ(ReadAll(target).size(), 39 + 14 * 5);
    EXPECT_EQ(FolderEntries(folder.path()), entriesBefore);
    EXPECT_FALSE(window->CharsetChanged());
    EXPECT_EQ(text("lab_saved"), "");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutUnsavedChanges, CharsetSaveFaultTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Unsaved" : "Saved"; });

// The export dialog on a charset, which no export touches.
class ExportDialogFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        charset.append({ 0x41, 0x0477 });
        charset.append({ 0x01, 0x0440 });
        charset.append({ 0xB0, 0x3FFF });
        dialog = std::make_unique<Tdlg_cSourceFileExport>(charset, dialogs);
        ShowActive(*dialog);
    }

    template <class T> T* child(const char* name) { return ChildNamed<T>(*dialog, name); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void clickWithAnswer(const char* name, const QString& path)
    {
        dialogs.fileAnswers.push_back(path);
        click(name);
    }
    QString assignmentName() { return child<QLabel>("lab_assignmentName")->text(); }

    QTemporaryDir folder;
    vexil::Charset charset;
    ScriptedDialogs dialogs;
    std::unique_ptr<Tdlg_cSourceFileExport> dialog;
    FaultyFileOps ops;
};

TEST_F(ExportDialogFaultTest, FailedExportKeepsTheOldSourceFile)
{
    const QString target = folder.filePath("table.c");
    clickWithAnswer("bbtn_startExport", target);
    const QByteArray old = ReadAll(target);
    ASSERT_GT(old.size(), 200);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(" | ").toStdString();
    // The next export writes something else: the other byte order.
    QTest::mouseClick(child<QCheckBox>("chbx_highByteFirst"), Qt::LeftButton, Qt::NoModifier,
        QPoint(8, child<QCheckBox>("chbx_highByteFirst")->height() / 2));
    const QStringList entriesBefore = FolderEntries(folder.path());

    dialog->setFileOps(&ops);
    FailEveryStepInTurn(
        ops, dialogs, target, [&] { click("bbtn_startExport"); },
        [&](const QString& cause) {
            EXPECT_EQ(ReadAll(target), old);
            EXPECT_EQ(FolderEntries(folder.path()), entriesBefore);
            ExpectErrorNames(dialogs.errors, cause, "table.c");
            EXPECT_EQ(charset.size(), 3u);
            EXPECT_TRUE(dialog->isVisible());
        });

    EXPECT_NE(ReadAll(target), old);
    EXPECT_EQ(FolderEntries(folder.path()), entriesBefore);
}

TEST_F(ExportDialogFaultTest, FailedAssignmentSaveKeepsTheOldFileAndTheLabel)
{
    const QString target = folder.filePath("bits.sea");
    clickWithAnswer("bbtn_assignmentSave", target);
    const QByteArray old = ReadAll(target);
    ASSERT_TRUE(old.startsWith("Vexil_SegmentAssignment_V1.0\r\na=0\r\n")) << old.toStdString();
    ASSERT_EQ(assignmentName(), "bits.sea");

    // A changed bit: the label falls back to "-" and a save would write new bytes.
    auto* spin = child<QSpinBox>("sed_segABit");
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    ASSERT_EQ(spin->value(), 1);
    ASSERT_EQ(assignmentName(), "-");
    const QStringList entriesBefore = FolderEntries(folder.path());

    dialog->setFileOps(&ops);
    FailEveryStepInTurn(
        ops, dialogs, target, [&] { click("bbtn_assignmentSave"); },
        [&](const QString& cause) {
            EXPECT_EQ(ReadAll(target), old);
            EXPECT_EQ(FolderEntries(folder.path()), entriesBefore);
            ExpectErrorNames(dialogs.errors, cause, "bits.sea");
            EXPECT_EQ(assignmentName(), "-");
        });

    EXPECT_TRUE(ReadAll(target).startsWith("Vexil_SegmentAssignment_V1.0\r\na=1\r\n"));
    EXPECT_EQ(FolderEntries(folder.path()), entriesBefore);
    EXPECT_EQ(assignmentName(), "bits.sea");
}

} // namespace
