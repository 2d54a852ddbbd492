#include "CharsetDocument.h"

#include "CharsetFile.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// A step of the charset. The document makes the edit before pushing the step, so
// that a refused edit leaves no step behind; the push's own redo then does nothing.
class CharsetStep : public QUndoCommand {
public:
    CharsetStep(CharsetDocument& document, const QString& text, bool marksUnsaved, int rowBefore,
        int rowAfter)
        : QUndoCommand(text)
        , m_document(document)
        , m_marksUnsaved(marksUnsaved)
        , m_rowBefore(rowBefore)
        , m_rowAfter(rowAfter)
    {
    }
    bool marksUnsaved() const { return m_marksUnsaved; }

    void undo() override
    {
        revert();
        m_document.requestRow(m_rowBefore);
    }
    void redo() override
    {
        if (std::exchange(m_pushed, false))
            return;
        apply();
        m_document.requestRow(m_rowAfter);
    }

protected:
    virtual void apply() = 0;
    virtual void revert() = 0;
    CharsetDocument& m_document;

private:
    bool m_pushed = true;
    bool m_marksUnsaved;
    int m_rowBefore;
    int m_rowAfter;
};

class InsertStep : public CharsetStep {
public:
    InsertStep(CharsetDocument& document, const QString& text, std::size_t position,
        vexil::TCharEntry entry, bool inserts, int rowBefore, int rowAfter)
        : CharsetStep(document, text, true, rowBefore, rowAfter)
        , m_position(position)
        , m_entry(entry)
        , m_inserts(inserts)
    {
    }

protected:
    // An Add inserts on redo; a Delete inserts on undo.
    void apply() override { m_inserts ? insert() : erase(); }
    void revert() override { m_inserts ? erase() : insert(); }

private:
    void insert() { m_document.insertEntry(m_position, m_entry); }
    void erase() { m_document.removeEntry(m_position); }
    std::size_t m_position;
    vexil::TCharEntry m_entry;
    bool m_inserts;
};

class OverwriteStep : public CharsetStep {
public:
    OverwriteStep(CharsetDocument& document, std::size_t position, vexil::TCharEntry before,
        vexil::TCharEntry after, int row)
        : CharsetStep(document, QStringLiteral("Change"), true, row, row)
        , m_position(position)
        , m_before(before)
        , m_after(after)
    {
    }

protected:
    void apply() override { m_document.setEntry(m_position, m_after); }
    void revert() override { m_document.setEntry(m_position, m_before); }

private:
    std::size_t m_position;
    vexil::TCharEntry m_before;
    vexil::TCharEntry m_after;
};

// Moves exchange neighbours and never mark the charset as not saved.
class ExchangeStep : public CharsetStep {
public:
    ExchangeStep(CharsetDocument& document, const QString& text, std::size_t first, int rowBefore,
        int rowAfter)
        : CharsetStep(document, text, false, rowBefore, rowAfter)
        , m_first(first)
    {
    }

protected:
    void apply() override { m_document.exchangeEntries(m_first); }
    void revert() override { m_document.exchangeEntries(m_first); }

private:
    std::size_t m_first;
};

bool MarksUnsaved(const QUndoCommand* command)
{
    const auto* step = dynamic_cast<const CharsetStep*>(command);
    return step && step->marksUnsaved();
}

} // namespace

CharsetDocument::CharsetDocument(vexil::Charset& charset, QObject* parent)
    : CharsetModel(charset, parent)
    , m_charset(charset)
    , m_count(static_cast<int>(charset.size()))
    , m_unsaved(charset.charsetChanged())
{
    connect(&m_undoStack, &QUndoStack::indexChanged, this, &CharsetDocument::updateUnsaved);
}

// The history is cleared as it goes; the charset keeps its flag.
CharsetDocument::~CharsetDocument()
{
    m_undoStack.disconnect(this);
}

void CharsetDocument::append(vexil::TCharEntry entry, int row)
{
    const std::size_t position = m_charset.size();
    m_charset.append(entry);
    entriesInserted(position);
    m_undoStack.push(new InsertStep(*this, QStringLiteral("Add"), position, entry, true, row, row));
}

void CharsetDocument::overwrite(std::size_t position, vexil::TCharEntry entry, int row)
{
    const vexil::TCharEntry before = m_charset[position];
    setEntry(position, entry);
    m_undoStack.push(new OverwriteStep(*this, position, before, entry, row));
}

void CharsetDocument::remove(std::size_t position, int row)
{
    const vexil::TCharEntry entry = m_charset[position];
    removeEntry(position);
    const int rowAfter = std::clamp(row, 1, rowCount());
    m_undoStack.push(
        new InsertStep(*this, QStringLiteral("Delete"), position, entry, false, row, rowAfter));
}

void CharsetDocument::moveUp(std::size_t position, int row)
{
    exchangeEntries(position - 1);
    m_undoStack.push(
        new ExchangeStep(*this, QStringLiteral("Move up"), position - 1, row, row - 1));
}

void CharsetDocument::moveDown(std::size_t position, int row)
{
    exchangeEntries(position);
    m_undoStack.push(new ExchangeStep(*this, QStringLiteral("Move down"), position, row, row + 1));
}

void CharsetDocument::pushEditorStep(QUndoCommand* command)
{
    m_undoStack.push(command);
}

void CharsetDocument::clear()
{
    vexil::ClearCharset(m_charset);
    startHistory();
}

void CharsetDocument::open(const std::filesystem::path& path)
{
    std::exception_ptr failure;
    try {
        vexil::ReadCharsetFile(path, m_charset);
    } catch (...) {
        failure = std::current_exception();
    }
    startHistory();
    if (failure)
        std::rethrow_exception(failure);
}

void CharsetDocument::replace(vexil::Charset&& charset)
{
    m_charset = std::move(charset);
    startHistory(true);
}

void CharsetDocument::saveAs(const std::filesystem::path& path, vexil::FileOps& ops)
{
    vexil::WriteCharsetFile(path, m_charset, ops);
    m_savedStateLost = false;
    m_undoStack.setClean();
    updateUnsaved();
}

void CharsetDocument::startHistory(bool unsaved)
{
    reload();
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

void CharsetDocument::insertEntry(std::size_t position, vexil::TCharEntry entry)
{
    // The charset appends only: the new entry travels from the end to its place.
    m_charset.append(entry);
    for (std::size_t at = m_charset.size() - 1; at > position; --at)
        m_charset.moveUp(at);
    entriesInserted(position);
}

void CharsetDocument::entriesInserted(std::size_t position)
{
    updateRowCount(static_cast<int>(position));
    updateCount();
}

void CharsetDocument::removeEntry(std::size_t position)
{
    m_charset.remove(position);
    updateRowCount(static_cast<int>(position));
    updateCount();
}

void CharsetDocument::setEntry(std::size_t position, vexil::TCharEntry entry)
{
    m_charset.overwrite(position, entry);
    entriesChanged(static_cast<int>(position), static_cast<int>(position));
}

void CharsetDocument::exchangeEntries(std::size_t first)
{
    m_charset.moveDown(first);
    entriesChanged(static_cast<int>(first), static_cast<int>(first) + 1);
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
    m_charset.setCharsetChanged(unsaved);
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
