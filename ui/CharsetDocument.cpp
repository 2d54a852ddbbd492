#include "CharsetDocument.h"

#include "EditorFileOps.h"
#include "Errors.h"
#include "file/FileAccess.h"
#include "formats/CharsetFile.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A step of the charset: redoStep() makes the edit, also the first time, when
// the document pushes it; undoStep() takes it back. Each selects its row afterwards.
class CharsetStep : public HistoryStep {
public:
    CharsetStep(CharsetDocument& document, const QString& text, bool marksUnsaved, int rowBefore)
        : HistoryStep(document, text)
        , m_document(document)
        , m_marksUnsaved(marksUnsaved)
        , m_rowBefore(rowBefore)
    {
    }
    bool marksUnsaved() const { return m_marksUnsaved; }

protected:
    void undoStep() override
    {
        revert();
        m_document.requestRow(m_rowBefore);
    }
    void redoStep() override { m_document.requestRow(apply()); }

    // Both return the row to select.
    virtual int apply() = 0;
    virtual void revert() = 0;
    int rowBefore() const { return m_rowBefore; }
    CharsetDocument& m_document;

private:
    bool m_marksUnsaved;
    int m_rowBefore;
};

// An Add inserts on redo, a Delete on undo.
class InsertStep : public CharsetStep {
public:
    InsertStep(CharsetDocument& document, const QString& text, std::size_t position,
        vexil::TCharEntry entry, bool inserts, int rowBefore)
        : CharsetStep(document, text, true, rowBefore)
        , m_position(position)
        , m_entry(entry)
        , m_inserts(inserts)
    {
    }

protected:
    int apply() override
    {
        m_inserts ? insert() : erase();
        // After a Delete the same row, or the last one when the last row went.
        return std::clamp(rowBefore(), 1, m_document.model()->rowCount());
    }
    void revert() override { m_inserts ? erase() : insert(); }

private:
    void insert() { m_document.insertEntry(m_position, m_entry); }
    void erase() { m_document.removeEntry(m_position); }
    std::size_t m_position;
    vexil::TCharEntry m_entry;
    bool m_inserts;
};

// Entries added at the end in one step, as an import that adds to the charset
// gives them; the selection stays where it was.
class AppendStep : public CharsetStep {
public:
    AppendStep(CharsetDocument& document, const QString& text,
        std::vector<vexil::TCharEntry> entries, int rowBefore)
        : CharsetStep(document, text, true, rowBefore)
        , m_entries(std::move(entries))
    {
    }

protected:
    int apply() override
    {
        m_document.appendEntriesAtEnd(m_entries);
        return rowBefore();
    }
    void revert() override { m_document.removeEntriesAtEnd(m_entries.size()); }

private:
    std::vector<vexil::TCharEntry> m_entries;
};

class OverwriteStep : public CharsetStep {
public:
    OverwriteStep(CharsetDocument& document, std::size_t position, vexil::TCharEntry before,
        vexil::TCharEntry after, int row)
        : CharsetStep(document, QStringLiteral("Change"), true, row)
        , m_position(position)
        , m_before(before)
        , m_after(after)
    {
    }

protected:
    int apply() override
    {
        m_document.setEntry(m_position, m_after);
        return rowBefore();
    }
    void revert() override { m_document.setEntry(m_position, m_before); }

private:
    std::size_t m_position;
    vexil::TCharEntry m_before;
    vexil::TCharEntry m_after;
};

// Moves exchange neighbours, the selection follows the entry, and they never
// mark the charset as not saved.
class ExchangeStep : public CharsetStep {
public:
    ExchangeStep(CharsetDocument& document, const QString& text, std::size_t first, int rowBefore,
        int rowAfter)
        : CharsetStep(document, text, false, rowBefore)
        , m_first(first)
        , m_rowAfter(rowAfter)
    {
    }

protected:
    int apply() override
    {
        m_document.exchangeEntries(m_first);
        return m_rowAfter;
    }
    void revert() override { m_document.exchangeEntries(m_first); }

private:
    std::size_t m_first;
    int m_rowAfter;
};

bool MarksUnsaved(const QUndoCommand* command)
{
    const auto* step = dynamic_cast<const CharsetStep*>(command);
    return step && step->marksUnsaved();
}

} // namespace

HistoryStep::HistoryStep(CharsetDocument& document, const QString& text)
    : HistoryStep(document, text, document.editorFields())
{
}

HistoryStep::HistoryStep(CharsetDocument& document, const QString& text, const EditorFields& before)
    : QUndoCommand(text)
    , m_document(document)
    , m_before(before)
{
}

void HistoryStep::undo()
{
    undoStep();
    m_document.showEditorFields(m_before);
}

void HistoryStep::redo()
{
    redoStep();
    if (m_after)
        m_document.showEditorFields(*m_after);
    else
        m_after = m_document.editorFields();
}

CharsetDocument::CharsetDocument(vexil::Charset& charset, QObject* parent)
    : QObject(parent)
    , m_charset(charset)
    , m_model(charset)
    , m_count(static_cast<int>(charset.size()))
{
    connect(&m_undoStack, &QUndoStack::indexChanged, this, &CharsetDocument::updateUnsaved);
}

// The history is cleared as it goes, which must not count as edits.
CharsetDocument::~CharsetDocument()
{
    m_undoStack.disconnect(this);
}

void CharsetDocument::append(vexil::TCharEntry entry, int row)
{
    // The one step that needs memory: taken first, so that a refused Add leaves
    // neither an entry nor a step behind.
    m_charset.reserveOneMore();
    m_undoStack.push(
        new InsertStep(*this, QStringLiteral("Add"), m_charset.size(), entry, true, row));
}

void CharsetDocument::appendEntries(std::vector<vexil::TCharEntry> entries, int row)
{
    if (entries.empty())
        return;
    // The memory is taken before the step, so that a refused append leaves
    // neither entries nor a step behind, and a redo never needs more.
    if (entries.size() > vexil::Charset::MaxEntries - m_charset.size())
        vexil::Charset::ThrowTooManyEntries();
    m_charset.reserve(m_charset.size() + entries.size());
    m_undoStack.push(new AppendStep(*this, QStringLiteral("Import"), std::move(entries), row));
}

void CharsetDocument::overwrite(std::size_t position, vexil::TCharEntry entry, int row)
{
    m_undoStack.push(new OverwriteStep(*this, position, m_charset[position], entry, row));
}

void CharsetDocument::remove(std::size_t position, int row)
{
    m_undoStack.push(
        new InsertStep(*this, QStringLiteral("Delete"), position, m_charset[position], false, row));
}

void CharsetDocument::moveUp(std::size_t position, int row)
{
    m_undoStack.push(
        new ExchangeStep(*this, QStringLiteral("Move up"), position - 1, row, row - 1));
}

void CharsetDocument::moveDown(std::size_t position, int row)
{
    m_undoStack.push(new ExchangeStep(*this, QStringLiteral("Move down"), position, row, row + 1));
}

void CharsetDocument::pushEditorStep(const EditorFields& before, const QString& text)
{
    // The fields are the whole step: the history restores them.
    class EditorStep : public HistoryStep {
    public:
        using HistoryStep::HistoryStep;

    protected:
        void undoStep() override { }
        void redoStep() override { }
    };
    m_undoStack.push(new EditorStep(*this, text, before));
}

EditorFields CharsetDocument::editorFields() const
{
    return m_editor ? m_editor->editorFields() : EditorFields();
}

void CharsetDocument::showEditorFields(const EditorFields& fields)
{
    if (m_editor)
        m_editor->showEditorFields(fields);
}

void CharsetDocument::clear()
{
    vexil::ClearCharset(m_charset);
    setFileName({});
    startHistory();
}

void CharsetDocument::open(const std::filesystem::path& path)
{
    // Read apart and taken whole: a file that breaks off costs nothing of the
    // charset, its file, its changes or its history.
    vexil::RefuseFifo(path, vexil::FileUse::Read);
    vexil::Charset read;
    vexil::ReadCharsetFile(path, read);
    m_charset = std::move(read);
    setFileName(path);
    startHistory();
}

void CharsetDocument::saveAs(const std::filesystem::path& path)
{
    EditorFileOps systemOps;
    vexil::WriteCharsetFile(path, m_charset, m_fileOps ? *m_fileOps : systemOps);
    setFileName(path);
    m_savedStateLost = false;
    m_undoStack.setClean();
    updateUnsaved();
}

namespace {

// Errors in the table name it as the command line does; the others, such as
// those of the settings, are their own.
template <class Read> auto ReadTable(const std::filesystem::path& path, Read read)
{
    try {
        return read();
    } catch (const vexil::VexilError& error) {
        throw vexil::VexilError(vexil::LocatedMessage(vexil::DisplayPath(path), error));
    }
}

} // namespace

std::vector<std::string> CharsetDocument::importTable(
    const std::filesystem::path& path, const vexil::CTableSettings& settings)
{
    vexil::CTableImport imported
        = ReadTable(path, [&] { return vexil::ImportCTable(path, settings); });
    m_charset = std::move(imported.charset);
    setFileName({});
    startHistory(true);
    return std::move(imported.notes);
}

std::vector<std::string> CharsetDocument::appendTable(
    const std::filesystem::path& path, const vexil::CTableSettings& settings, int row)
{
    vexil::CTableImport imported
        = ReadTable(path, [&] { return vexil::ImportCTable(path, settings); });
    appendEntries(imported.charset.entries(), row);
    return std::move(imported.notes);
}

void CharsetDocument::startHistory(bool unsaved)
{
    m_model.reload();
    m_undoStack.clear();
    // Without a clean index the saved state counts as lost, and the state then
    // stays as unsaved as it was when it was lost.
    m_savedStateLost = unsaved;
    m_unsavedWhenLost = unsaved;
    if (unsaved)
        m_undoStack.resetClean();
    updateUnsaved();
    updateCount();
}

void CharsetDocument::setFileName(const std::filesystem::path& path)
{
    if (path == m_fileName)
        return;
    m_fileName = path;
    emit fileNameChanged();
}

void CharsetDocument::insertEntry(std::size_t position, vexil::TCharEntry entry)
{
    m_charset.insert(position, entry);
    m_model.updateRowCount(static_cast<int>(position));
    updateCount();
}

void CharsetDocument::appendEntriesAtEnd(const std::vector<vexil::TCharEntry>& entries)
{
    const std::size_t first = m_charset.size();
    for (const vexil::TCharEntry& entry : entries)
        m_charset.append(entry);
    m_model.updateRowCount(static_cast<int>(first));
    updateCount();
}

void CharsetDocument::removeEntriesAtEnd(std::size_t count)
{
    const std::size_t first = m_charset.size() - std::min(count, m_charset.size());
    while (m_charset.size() > first)
        m_charset.remove(m_charset.size() - 1);
    m_model.updateRowCount(static_cast<int>(first));
    updateCount();
}

void CharsetDocument::removeEntry(std::size_t position)
{
    m_charset.remove(position);
    m_model.updateRowCount(static_cast<int>(position));
    updateCount();
}

void CharsetDocument::setEntry(std::size_t position, vexil::TCharEntry entry)
{
    m_charset.overwrite(position, entry);
    m_model.entriesChanged(static_cast<int>(position), static_cast<int>(position));
}

void CharsetDocument::exchangeEntries(std::size_t first)
{
    m_charset.moveDown(first);
    m_model.entriesChanged(static_cast<int>(first), static_cast<int>(first) + 1);
}

// Not saved: some step between this state and the saved one changed entries (moves
// do not). Without the saved state in the history, the state stays not saved if it
// was so when the saved state was lost or a step since changed entries.
void CharsetDocument::updateUnsaved()
{
    const int clean = m_undoStack.cleanIndex();
    const int index = m_undoStack.index();
    if (clean < 0 && !m_savedStateLost) {
        m_savedStateLost = true;
        m_unsavedWhenLost = m_unsaved;
    }
    const auto marksBetween = [this](int from, int to) {
        for (int i = from; i < to; ++i)
            if (MarksUnsaved(m_undoStack.command(i)))
                return true;
        return false;
    };
    setUnsaved(clean >= 0 ? marksBetween(std::min(clean, index), std::max(clean, index))
                          : m_unsavedWhenLost || marksBetween(0, index));
}

void CharsetDocument::setUnsaved(bool unsaved)
{
    if (unsaved == m_unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged(unsaved);
}

void CharsetDocument::updateCount()
{
    const int count = static_cast<int>(m_charset.size());
    if (count == m_count)
        return;
    m_count = count;
    emit countChanged(count);
}
