// The document's signals: each edit tells the grid exactly what changed, the count
// and "not saved" follow it, and Qt's model tester finds no broken promise.

#include "CharsetDocument.h"
#include "FileAccess.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the document emitted during one edit. Ranges are "first-last" rows.
struct Emitted {
    QStringList inserted;
    QStringList removed;
    QStringList changed;
    int resets = 0;
    QList<int> counts;
    QList<bool> unsaved;
};

class Recorder {
public:
    explicit Recorder(CharsetDocument& document)
        : m_document(document)
    {
        const auto range = [](QStringList& into) {
            return [&into](const QModelIndex&, int first, int last) {
                into << QStringLiteral("%1-%2").arg(first).arg(last);
            };
        };
        QObject::connect(
            &document, &QAbstractItemModel::rowsInserted, &m_context, range(emitted.inserted));
        QObject::connect(
            &document, &QAbstractItemModel::rowsRemoved, &m_context, range(emitted.removed));
        QObject::connect(&document, &QAbstractItemModel::dataChanged, &m_context,
            [this](const QModelIndex& from, const QModelIndex& to) {
                emitted.changed << QStringLiteral("%1-%2").arg(from.row()).arg(to.row());
                EXPECT_EQ(from.column(), 0);
                EXPECT_EQ(to.column(), m_document.columnCount() - 1);
            });
        QObject::connect(
            &document, &QAbstractItemModel::modelReset, &m_context, [this] { ++emitted.resets; });
        QObject::connect(&document, &QAbstractItemModel::rowsMoved, &m_context,
            [] { ADD_FAILURE() << "moves change two rows' data, the rows stay"; });
        QObject::connect(&document, &CharsetDocument::countChanged, &m_context,
            [this](int count) { emitted.counts << count; });
        QObject::connect(&document, &CharsetDocument::unsavedChanged, &m_context,
            [this](bool unsaved) { emitted.unsaved << unsaved; });
    }
    Emitted emitted;

private:
    CharsetDocument& m_document;
    QObject m_context;
};

struct EditCase {
    const char* name;
    int entries; // the charset before, entries 0x40 + i, saved
    std::function<void(CharsetDocument&)> edit;
    Emitted expected;
    std::vector<vexil::TCharEntry> after; // empty: not checked
};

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
    const auto undo = [](CharsetDocument& d) { d.undoStack()->undo(); };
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
            { {}, {}, {}, 1, { 0 }, {} }, {} },
        { "undo append", 2,
            [&](CharsetDocument& d) {
                d.append(x, 1);
                undo(d);
            },
            { { "2-2" }, { "2-2" }, {}, 0, { 3, 2 }, { true, false } }, {} },
        { "undo remove", 3,
            [&](CharsetDocument& d) {
                d.remove(0, 1);
                undo(d);
            },
            { { "2-2" }, { "2-2" }, { "0-1", "0-1" }, 0, { 2, 3 }, { true, false } },
            { { 0x40, 0 }, { 0x41, 1 }, { 0x42, 2 } } },
        { "save then undo append", 1,
            [&](CharsetDocument& d) {
                d.append(x, 1);
                vexil::FileOps ops;
                d.saveAs(file, ops);
                undo(d);
            },
            { { "1-1" }, { "1-1" }, {}, 0, { 2, 1 }, { true, false, true } }, {} },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        vexil::Charset charset;
        Fill(charset, c.entries);
        CharsetDocument document(charset);
        QAbstractItemModelTester tester(
            &document, QAbstractItemModelTester::FailureReportingMode::Fatal);
        Recorder recorder(document);
        c.edit(document);
        const Emitted& got = recorder.emitted;
        EXPECT_EQ(got.inserted, c.expected.inserted);
        EXPECT_EQ(got.removed, c.expected.removed);
        EXPECT_EQ(got.changed, c.expected.changed);
        EXPECT_EQ(got.resets, c.expected.resets);
        EXPECT_EQ(got.counts, c.expected.counts);
        EXPECT_EQ(got.unsaved, c.expected.unsaved);
        EXPECT_EQ(charset.charsetChanged(), document.isUnsaved());
        EXPECT_EQ(document.rowCount(), std::max<int>(1, static_cast<int>(charset.size())));
        if (!c.after.empty()) {
            EXPECT_EQ(charset.entries(), c.after);
        }
    }
}

// Qt's tester checks every signal against the model's answers; a broken promise
// ends the test program.
TEST(CharsetDocument, ModelTesterFollowsASessionOfEdits)
{
    vexil::Charset charset;
    CharsetDocument document(charset);
    QAbstractItemModelTester tester(
        &document, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 0; i < 5; ++i)
        document.append({ static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(i) }, 1);
    document.moveUp(4, 5);
    document.moveDown(0, 1);
    document.overwrite(2, { 9, 9 }, 3);
    document.remove(1, 2);
    document.remove(3, 4);
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    EXPECT_TRUE(charset.empty());
    EXPECT_FALSE(document.isUnsaved());
    while (document.undoStack()->canRedo())
        document.undoStack()->redo();
    EXPECT_EQ(charset.size(), 3u);
    EXPECT_TRUE(document.isUnsaved());
    document.clear();
    EXPECT_FALSE(document.undoStack()->canUndo());
    EXPECT_EQ(document.rowCount(), 1);
}

} // namespace
