// The decimal point and the comma in the export dialog: their bit fields, which
// start at "-" (not exported), the export through them, the notice of what an
// export drops, and the assignment file that keeps them.

#include "../cli/CliFiles.h"
#include "CSourceExportDlg.h"
#include "ScopedEnvironment.h"
#include "ScriptedDialogs.h"
#include "WidgetInput.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string DefaultFile
    = "Vexil_SegmentAssignment_V1.0\r\na=0\r\nb=1\r\nc=2\r\nd=3\r\ne=4\r\n"
      "f=5\r\ng=6\r\nh=7\r\nj=8\r\nk=9\r\nm=10\r\nn=11\r\np=12\r\nr=13\r\n";

class ExportMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // '.' the point alone, 'A' segment a and the point, 'B' segment a and the comma.
        m_charset.append({ 0x2E, 0x4000 });
        m_charset.append({ 0x41, 0x4001 });
        m_charset.append({ 0x42, 0x8001 });
        m_dialog = std::make_unique<Tdlg_cSourceFileExport>(m_charset, m_dialogs);
        ShowActive(*m_dialog);
    }

    template <typename T> T* Child(const char* name) { return ChildNamed<T>(*m_dialog, name); }
    QSpinBox* Point() { return Child<QSpinBox>("sed_segDPBit"); }
    QSpinBox* Comma() { return Child<QSpinBox>("sed_segCommaBit"); }
    QString AssignmentLabel() { return Child<QLabel>("lab_assignmentName")->text(); }
    void Click(const char* name)
    {
        auto* button = Child<QAbstractButton>(name);
        const bool pushButton = qobject_cast<QPushButton*>(button) != nullptr;
        const QPoint point = pushButton ? button->rect().center() : QPoint(8, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, point);
    }
    // Types into a field and leaves it with Tab, as a user does.
    void Enter(QSpinBox* spin, const QString& typed)
    {
        QTest::mouseClick(spin, Qt::LeftButton);
        TypeInto(spin, typed);
        QTest::keyClick(spin, Qt::Key_Tab);
    }
    // The three words of a word array export, in order.
    std::vector<std::string> ExportedWords(const QString& fileName)
    {
        const QString path = m_dir.filePath(fileName);
        m_dialogs.fileAnswers.push_back(path);
        Click("bbtn_startExport");
        const auto lines = CrLfLines(ReadBytes(path));
        EXPECT_GT(lines.size(), 15u);
        if (lines.size() <= 15u)
            return {};
        return { lines[12], lines[13], lines[14] };
    }
    std::string Saved(const QString& fileName)
    {
        m_dialogs.fileAnswers.push_back(m_dir.filePath(fileName));
        Click("bbtn_assignmentSave");
        return ReadBytes(m_dir.filePath(fileName));
    }
    void Load(const QString& fileName)
    {
        m_dialogs.fileAnswers.push_back(m_dir.filePath(fileName));
        Click("bbtn_assignmentLoad");
    }

    ScopedEnvironment m_epoch { "SOURCE_DATE_EPOCH", "1268671267" };
    QTemporaryDir m_dir;
    vexil::Charset m_charset;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Tdlg_cSourceFileExport> m_dialog;
};

TEST_F(ExportMarks, ThePointFieldExportsThePointInTheBitChosenAndDropsAreSaidOnce)
{
    for (QSpinBox* spin : { Point(), Comma() }) {
        EXPECT_EQ(spin->cleanText(), "-");
        EXPECT_EQ(spin->maximum(), 15);
    }
    Click("rbtn_wordArrayWOCode");

    // Not exported: the words as ever, the file written, and one notice for all.
    EXPECT_EQ(ExportedWords("plain.c"),
        std::vector<std::string>({ "    0x0000,", "    0x0001,", "    0x0001 " }));
    ASSERT_EQ(m_dialogs.notices.size(), 1);
    EXPECT_EQ(m_dialogs.notices[0],
        "Entries 0, 1 and 2 (codes 0x2E, 0x41 and 0x42) have a decimal point or comma that the "
        "assignment does not export.");
    EXPECT_TRUE(m_dialogs.errors.isEmpty());

    Enter(Point(), "15");
    EXPECT_EQ(ExportedWords("point.c"),
        std::vector<std::string>({ "    0x8000,", "    0x8001,", "    0x0001 " }));
    ASSERT_EQ(m_dialogs.notices.size(), 2);
    EXPECT_EQ(m_dialogs.notices[1],
        "Entry 2 (code 0x42) has a comma that the assignment does not export.");

    // A mark may share a segment's bit, as two segments may.
    Enter(Comma(), "0");
    EXPECT_EQ(ExportedWords("both.c"),
        std::vector<std::string>({ "    0x8000,", "    0x8001,", "    0x0001 " }));
    Enter(Comma(), "$E");
    EXPECT_EQ(ExportedWords("both.c"),
        std::vector<std::string>({ "    0x8000,", "    0x8001,", "    0x4001 " }));
    EXPECT_EQ(m_dialogs.notices.size(), 2) << "nothing dropped, nothing said";
}

TEST_F(ExportMarks, TheAssignmentFileKeepsAnAssignedMarkAndALoadWithoutOneClearsIt)
{
    EXPECT_EQ(Saved("plain.sea"), DefaultFile) << "unassigned marks write no line";

    Enter(Point(), "14");
    EXPECT_EQ(AssignmentLabel(), "-");
    EXPECT_EQ(Saved("board.sea"), DefaultFile + "dp=14\r\n");
    EXPECT_EQ(AssignmentLabel(), "board.sea");
    Enter(Comma(), "7");
    EXPECT_EQ(Saved("both.sea"), DefaultFile + "dp=14\r\ncomma=7\r\n");

    // The board of a file without the comma has none.
    Enter(Point(), "3");
    Load("board.sea");
    EXPECT_EQ(Point()->cleanText(), "14");
    EXPECT_EQ(Comma()->cleanText(), "-");
    EXPECT_EQ(AssignmentLabel(), "board.sea");
    Load("both.sea");
    EXPECT_EQ(Point()->value(), 14);
    EXPECT_EQ(Comma()->value(), 7);
    Load("plain.sea");
    EXPECT_EQ(Point()->cleanText(), "-");
    EXPECT_EQ(Comma()->cleanText(), "-");
    EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

// As a segment's field, and "-" or anything below 0 for none.
TEST_F(ExportMarks, TypedMarkBitsSettleWhenTheFieldIsLeft)
{
    const struct {
        const char* typed;
        const char* shown;
        const char* line; // in a saved file, or nothing
    } cases[] = { { "9", "9", "dp=9" }, { "0x0F", "15", "dp=15" }, { "20", "15", "dp=15" },
        { "-", "-", nullptr }, { "-4", "-", nullptr }, { "0", "0", "dp=0" }, { "", "-", nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Enter(Point(), QString::fromLatin1(c.typed));
        EXPECT_EQ(Point()->cleanText(), QString::fromLatin1(c.shown));
        const std::string bytes = Saved("typed.sea");
        EXPECT_EQ(bytes, c.line ? DefaultFile + c.line + "\r\n" : DefaultFile);
    }
}

} // namespace
