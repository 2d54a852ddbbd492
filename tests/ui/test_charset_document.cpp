// The document's signals: each edit tells the grid exactly what changed, the count
// and "not saved" follow it, and Qt's model tester finds no broken promise. Then
// the selected row and "not saved" through steps taken back and forth in the window.

#include "CharsetDocument.h"
#include "test_main_window.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the document emitted during one edit. Ranges are "first-last" rows.
struct Emitted {
    // The three row lists hold one string per signal, in the order the signals came, so two
    // signals for the same rows stay two entries. The order between lists is not recorded: a
    // removal and a data change in one edit look the same whichever came first.
    QStringList inserted;
    QStringList removed;
    QStringList changed;
    int resets = 0;
    QList<int> counts;
    QList<bool> unsaved;
};

// Listens to a document and its model from construction on, and gathers what they emit in emitted.
// It has to be created after the charset is filled and before the edit under test.
class Recorder {
public:
    explicit Recorder(CharsetDocument& document)
        : m_model(*document.model())
    {
        const CharsetModel* model = document.model();
        // Builds a slot that notes a row range in the given list. The list is captured by
        // reference, so it must outlive the connection; both callers pass members of emitted.
        const auto range = [](QStringList& into) {
            return [&into](const QModelIndex&, int first, int last) {
                into << QStringLiteral("%1-%2").arg(first).arg(last);
            };
        };
        QObject::connect(
            model, &QAbstractItemModel::rowsInserted, &m_context, range(emitted.inserted));
        QObject::connect(
            model, &QAbstractItemModel::rowsRemoved, &m_context, range(emitted.removed));
        // A data change must span the full width, from column 0 to the model's last column,
        // because a changed entry can alter the text of any cell in its row.
        QObject::connect(model, &QAbstractItemModel::dataChanged, &m_context,
            [this](const QModelIndex& from, const QModelIndex& to) {
                emitted.changed << QStringLiteral("%1-%2").arg(from.row()).arg(to.row());
                EXPECT_EQ(from.column(), 0);
                EXPECT_EQ(to.column(), m_model.columnCount() - 1);
            });
        QObject::connect(
            model, &QAbstractItemModel::modelReset, &m_context, [this] { ++emitted.resets; });
        // A move is expected to arrive as dataChanged on the two rows involved, so a rowsMoved
        // signal fails the test at once instead of being recorded.
        QObject::connect(model, &QAbstractItemModel::rowsMoved, &m_context,
            [] { ADD_FAILURE() << "moves change two rows' data, the rows stay"; });
        QObject::connect(&document, &CharsetDocument::countChanged, &m_context,
            [this](int count) { emitted.counts << count; });
        QObject::connect(&document, &CharsetDocument::unsavedChanged, &m_context,
            [this](bool unsaved) { emitted.unsaved << unsaved; });
    }
    Emitted emitted;

private:
    const CharsetModel& m_model;
    // The context object of the connections. Declared last, it is destroyed first, which
    // disconnects the slots before the members they write to are gone.
    QObject m_context;
};

// One edit on a fresh document. A list left empty in expected is a claim too: that signal must not
// have been emitted at all.
struct EditCase {
    const char* name;
    int entries; // the charset before, entries 0x40 + i, saved
    std::function<void(CharsetDocument&)> edit;
    Emitted expected;
    std::vector<vexil::TCharEntry> after; // empty: not checked
};

// Gives entries that differ in code and data, so a wrong order shows: 3 entries are { 0x40, 0 }, {
// 0x41, 1 }, { 0x42, 2 }. The code is a byte, so beyond 192 entries it would wrap around to 0x00.
void Fill(vexil::Charset& charset, int entries)
{
    for (int i = 0; i < entries; ++i)
        charset.append({ static_cast<std::uint8_t>(0x40 + i), static_cast<std::uint16_t>(i) });
}

TEST(CharsetDocument, EachEditEmitsWhatChanged)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("s.chs").toStdString();
    const vexil::TCharEntry x { 0x58, 0x3FFF };
    const vexil::TCharEntry y { 0x59, 0x0001 };
    const auto undo = [](CharsetDocument& d) { d.undoStack()->undo(); };
    // Expected values read inserted, removed, changed, resets, counts, unsaved. An empty charset
    // still shows one row, so the first append changes row 0 instead of inserting, and removing
    // the only entry changes row 0 instead of removing it. Removing entry 0 of 3 takes away the
    // last row, 2, and reports rows 0-1 as changed, since the later entries moved up into them.
    // Moves emit neither a count nor an unsaved signal.
    const EditCase cases[] = {
        { "append to empty", 0, [&](CharsetDocument& d) { d.append(x, 1); },
            { {}, {}, { "0-0" }, 0, { 1 }, { true } }, { x } },
        { "append", 2, [&](CharsetDocument& d) { d.append(x, 1); },
            { { "2-2" }, {}, {}, 0, { 3 }, { true } }, {} },
        { "overwrite", 3, [&](CharsetDocument& d) { d.overwrite(1, x, 2); },
            { {}, {}, { "1-1" }, 0, {}, { true } }, { { 0x40, 0 }, x, { 0x42, 2 } } },
        { "remove from the middle", 3, [](CharsetDocument& d) { d.remove(0, 1); },
            { {}, { "2-2" }, { "0-1" }, 0, { 2 }, { true } }, { { 0x41, 1 }, { 0x42, 2 } } },
        { "remove the last", 3, [](CharsetDocument& d) { d.remove(2, 3); },
            { {}, { "2-2" }, {}, 0, { 2 }, { true } }, {} },
        { "remove the only", 1, [](CharsetDocument& d) { d.remove(0, 1); },
            { {}, {}, { "0-0" }, 0, { 0 }, { true } }, {} },
        { "move up", 3, [](CharsetDocument& d) { d.moveUp(2, 3); },
            { {}, {}, { "1-2" }, 0, {}, {} }, { { 0x40, 0 }, { 0x42, 2 }, { 0x41, 1 } } },
        { "move down", 3, [](CharsetDocument& d) { d.moveDown(0, 1); },
            { {}, {}, { "0-1" }, 0, {}, {} }, { { 0x41, 1 }, { 0x40, 0 }, { 0x42, 2 } } },
        { "clear", 3, [](CharsetDocument& d) { d.clear(); }, { {}, {}, {}, 1, { 0 }, {} }, {} },
        { "open a missing file", 2,
            [&](CharsetDocument& d) { EXPECT_ANY_THROW(d.open(file + ".missing")); },
            { {}, {}, {}, 0, {}, {} }, { { 0x40, 0 }, { 0x41, 1 } } },
        { "undo append", 2,
            [&](CharsetDocument& d) {
                // Row 2 comes and goes again, the count runs 3, 2, and unsaved turns true and then
                // false, because the undo is back at the state the document started with.
                d.append(x, 1);
                undo(d);
            },
            { { "2-2" }, { "2-2" }, {}, 0, { 3, 2 }, { true, false } }, {} },
        { "undo remove", 3,
            [&](CharsetDocument& d) {
                // The undo mirrors the removal: row 2 is inserted at the end and rows 0-1 change
                // back, hence the same changed range twice.
                d.remove(0, 1);
                undo(d);
            },
            { { "2-2" }, { "2-2" }, { "0-1", "0-1" }, 0, { 2, 3 }, { true, false } },
            { { 0x40, 0 }, { 0x41, 1 }, { 0x42, 2 } } },
        // An import that adds to the charset: its rows in one notification, one
        // step for all of them.
        { "append entries", 2,
            [&](CharsetDocument& d) {
                // Three entries after two existing ones fill rows 2 to 4. The repeated x must be
                // kept, and the count jumps from 2 to 5 with a single signal.
                d.appendEntries({ x, y, x }, 1);
            },
            { { "2-4" }, {}, {}, 0, { 5 }, { true } }, { { 0x40, 0 }, { 0x41, 1 }, x, y, x } },
        { "append entries to empty", 0,
            [&](CharsetDocument& d) {
                // The row already shown for the empty charset takes x, so only row 1 for y is
                // inserted, although two entries were added.
                d.appendEntries({ x, y }, 1);
            },
            { { "1-1" }, {}, { "0-0" }, 0, { 2 }, { true } }, { x, y } },
        { "append no entries", 2, [&](CharsetDocument& d) { d.appendEntries({}, 1); },
            { {}, {}, {}, 0, {}, {} }, {} },
        { "undo append entries", 2,
            [&](CharsetDocument& d) {
                d.appendEntries({ x, y }, 1);
                undo(d);
                // One undo has to use up the history; were each entry its own step, one would
                // still be left here.
                EXPECT_FALSE(d.undoStack()->canUndo());
            },
            { { "2-3" }, { "2-3" }, {}, 0, { 4, 2 }, { true, false } },
            { { 0x40, 0 }, { 0x41, 1 } } },
        { "undo, redo append entries to empty", 0,
            [&](CharsetDocument& d) {
                // Going back to empty removes row 1 but keeps row 0, which changes to the empty
                // display. Row 0 therefore changes three times, once for each of the three steps.
                d.appendEntries({ x, y }, 1);
                undo(d);
                d.undoStack()->redo();
            },
            { { "1-1", "1-1" }, { "1-1" }, { "0-0", "0-0", "0-0" }, 0, { 2, 0, 2 },
                { true, false, true } },
            { x, y } },
        { "save then undo append", 1,
            [&](CharsetDocument& d) {
                // Saving moves the clean point to two entries. The undo then leaves one entry,
                // which differs from the file, so unsaved goes true, false, true.
                d.append(x, 1);
                d.saveAs(file);
                undo(d);
            },
            { { "1-1" }, { "1-1" }, {}, 0, { 2, 1 }, { true, false, true } }, {} },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        vexil::Charset charset;
        Fill(charset, c.entries);
        // The document is built on the filled charset, so the starting entries count as saved and
        // cause no recorded signals. It edits this same object, which is why charset can be
        // compared directly below.
        CharsetDocument document(charset);
        QAbstractItemModelTester tester(
            document.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        Recorder recorder(document);
        c.edit(document);
        const Emitted& got = recorder.emitted;
        EXPECT_EQ(got.inserted, c.expected.inserted);
        EXPECT_EQ(got.removed, c.expected.removed);
        EXPECT_EQ(got.changed, c.expected.changed);
        EXPECT_EQ(got.resets, c.expected.resets);
        EXPECT_EQ(got.counts, c.expected.counts);
        EXPECT_EQ(got.unsaved, c.expected.unsaved);
        // The model never has fewer than one row, even with no entries. This also ties the row
        // count to the charset itself, not just to the signals.
        EXPECT_EQ(document.model()->rowCount(), std::max<int>(1, static_cast<int>(charset.size())));
        // An empty list cannot express an expected empty charset; for those cases the count signal
        // of 0 and the row count of 1 stand in.
        if (!c.after.empty()) {
            EXPECT_EQ(charset.entries(), c.after);
        }
    }
}

// Qt's tester checks every signal against the model's answers; a broken promise
// ends the test program.
TEST(CharsetDocument, ModelTesterFollowsASessionOfEdits)
{
    // The charset starts empty, so undoing everything must end at no entries and at the saved
    // state.
    vexil::Charset charset;
    CharsetDocument document(charset);
    QAbstractItemModelTester tester(
        document.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 0; i < 5; ++i)
        document.append({ static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(i) }, 1);
    // The codes go from 0 1 2 3 4 to 0 1 2 4 3 here, then 1 0 2 4 3, 1 0 9 4 3, 1 9 4 3, 1 9 4 and
    // finally 1 9 4 7 8. In these indexed calls the second argument is the index plus one.
    document.moveUp(4, 5);
    document.moveDown(0, 1);
    document.overwrite(2, { 9, 9 }, 3);
    document.remove(1, 2);
    document.remove(3, 4);
    document.appendEntries({ { 7, 7 }, { 8, 8 } }, 2);
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    EXPECT_TRUE(charset.empty());
    EXPECT_FALSE(document.isUnsaved());
    while (document.undoStack()->canRedo())
        document.undoStack()->redo();
    // Five appended, two removed, two appended together: 5 - 2 + 2 = 5.
    EXPECT_EQ(charset.size(), 5u);
    EXPECT_TRUE(document.isUnsaved());
    // Clearing drops the history instead of adding a step to it, and leaves the single row of an
    // empty charset.
    document.clear();
    EXPECT_FALSE(document.undoStack()->canUndo());
    EXPECT_EQ(document.model()->rowCount(), 1);
}

// One step a user takes and what the window shows afterwards: the selected row,
// the codes of the entries in order, and the "not saved" label.
struct Step {
    const char* take;
    // Counted from 1, unlike the rows of the grid's model.
    int row;
    const char* codes;
    // The label's exact text; an empty string means the charset counts as saved.
    const char* saved;
};

struct StepCase {
    const char* name;
    const char* codes; // the opened file's entries, saved
    int selected;
    std::vector<Step> steps;
};

class DocumentSteps : public MainWindowTest {
protected:
    // Performs a step through the window's own buttons and menu actions, so their wiring is tested
    // along with the document. A misspelt step fails instead of silently doing nothing.
    void take(const std::string& step)
    {
        if (step == "delete")
            click("bbtn_deleteCharacter");
        else if (step == "up")
            click("bbtn_moveUp");
        else if (step == "down")
            click("bbtn_moveDown");
        else if (step == "add")
            click("bbtn_AddCharacter");
        else if (step == "undo")
            action("act_EditUndo")->trigger();
        else if (step == "redo")
            action("act_EditRedo")->trigger();
        else if (step == "save")
            action("act_FileSave")->trigger();
        else
            ADD_FAILURE() << "no step " << step;
    }
    // Reads the charset, not the grid, and writes two upper-case hex digits per entry, such as "41
    // 42 58". An empty charset gives an empty string.
    QString codes() const
    {
        QStringList codes;
        for (const vexil::TCharEntry& entry : charset.entries())
            codes << QString::asprintf("%.2X", entry.Code);
        return codes.join(' ');
    }
};

TEST_F(DocumentSteps, SelectedRowAndNotSavedFollowEveryStepBackAndForth)
{
    // Deleting row 3 of 3 selects row 2, the new last one, and undo returns to row 3. A move alone
    // leaves the label empty, since order does not count as a change to save.
    const StepCase cases[] = {
        { "delete in the middle, undo, redo", "41 42 43", 2,
            { { "delete", 2, "41 43", "not saved" }, { "undo", 2, "41 42 43", "" },
                { "redo", 2, "41 43", "not saved" }, { "undo", 2, "41 42 43", "" } } },
        { "delete the last row, undo, redo", "41 42 43", 3,
            { { "delete", 2, "41 42", "not saved" }, { "undo", 3, "41 42 43", "" },
                { "redo", 2, "41 42", "not saved" } } },
        { "delete the first row, undo", "41 42 43", 1,
            { { "delete", 1, "42 43", "not saved" }, { "undo", 1, "41 42 43", "" } } },
        { "delete the only entry, undo", "41", 1,
            { { "delete", 1, "", "not saved" }, { "undo", 1, "41", "" } } },
        // The saved state leaves the history with the step undone after Save:
        // what is left stays not saved, and a move cannot change that.
        { "add, save, undo, move", "41 42", 1,
            { { "add", 1, "41 42 58", "not saved" }, { "save", 1, "41 42 58", "" },
                { "undo", 1, "41 42", "not saved" }, { "down", 2, "42 41", "not saved" },
                { "undo", 1, "41 42", "not saved" } } },
        // Undoing a move after Save keeps the saved entries, so a move then
        // leaves them saved in all but order.
        { "move, save, undo, move", "41 42 43", 1,
            { { "down", 2, "42 41 43", "" }, { "save", 2, "42 41 43", "" },
                { "undo", 1, "41 42 43", "" }, { "down", 2, "42 41 43", "" } } },
        { "move down on the last row", "41 42 43", 3,
            { { "down", 3, "41 42 43", "" }, { "undo", 3, "41 42 43", "" } } },
        { "move up on the first row", "41 42", 1, { { "up", 1, "41 42", "" } } },
    };
    // Typed once for all cases: "add" then appends 0x58, so the field must keep its text while
    // files are opened and cells clicked.
    typeInto("labed_codeHex", "0x58");
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = "VexilCharsetFile_V1.0\r\n[START]\r\n";
        for (const QString& code : QString::fromLatin1(c.codes).split(' '))
            file += "0x" + code.toLatin1() + ", 0x0001\r\n";
        openAnyway(writeFile("steps.chs", file + "[END]\r\n"));
        clickCell(c.selected - 1, 1);
        ASSERT_EQ(window->SelectedRow(), c.selected);
        // Opening must leave no history, or the "undo" of this case could reach into the steps of
        // the one before.
        ASSERT_FALSE(action("act_EditUndo")->isEnabled());
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.take);
            take(step.take);
            EXPECT_EQ(window->SelectedRow(), step.row);
            EXPECT_TRUE(grid()->selectionModel()->isRowSelected(step.row - 1));
            EXPECT_EQ(codes(), QLatin1String(step.codes));
            EXPECT_EQ(text("lab_saved"), QLatin1String(step.saved));
            // A non-empty label text has a first character other than 0, so the window's own
            // answer is held to the same expectation as the label.
            EXPECT_EQ(window->CharsetChanged(), *step.saved != 0);
        }
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(" | ").toStdString();
    }
}

} // namespace
