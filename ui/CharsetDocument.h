#pragma once

// The one owner of every edit of the charset: each edit changes the entries, tells
// the grid through the model's own signals and keeps the count and the "not saved"
// state, whose rules live here alone. Edits of the charset and of the character
// being composed go through one undo stack; New and Open start a fresh history.

#include "CharsetModel.h"

#include <QUndoStack>

#include <filesystem>

namespace vexil {
class FileOps;
}

class CharsetDocument : public CharsetModel {
    Q_OBJECT
public:
    explicit CharsetDocument(vexil::Charset& charset, QObject* parent = nullptr);
    ~CharsetDocument() override;

    const vexil::Charset& charset() const { return m_charset; }
    QUndoStack* undoStack() { return &m_undoStack; }
    bool isUnsaved() const { return m_unsaved; }

    // The undoable commands. row: the grid row (1 = first entry) selected when the
    // command ran, which an undo selects again. Positions are checked by callers.
    // Throws what the charset throws (too many entries), with nothing changed.
    void append(vexil::TCharEntry entry, int row);
    void overwrite(std::size_t position, vexil::TCharEntry entry, int row);
    void remove(std::size_t position, int row);
    void moveUp(std::size_t position, int row);
    void moveDown(std::size_t position, int row);

    // An empty charset, saved, with a fresh history.
    void clear();
    // Reads a charset file in place of the entries; the grid and the count show
    // what was read also when reading failed, then the error is thrown. A fresh
    // history either way.
    void open(const std::filesystem::path& path);
    // Takes the entries of a charset read from another kind of file in place of
    // the current ones, with a fresh history. No charset file holds them, so
    // they count as not saved until a Save.
    void replace(vexil::Charset&& charset);
    // Writes the charset atomically; on success this state becomes the saved one.
    void saveAs(const std::filesystem::path& path, vexil::FileOps& ops);

    // Pushes a command of the editor, which leaves the charset as it is.
    void pushEditorStep(QUndoCommand* command);

    // For the commands: the raw edits with their model signals.
    void insertEntry(std::size_t position, vexil::TCharEntry entry);
    void removeEntry(std::size_t position);
    void setEntry(std::size_t position, vexil::TCharEntry entry);
    void exchangeEntries(std::size_t first);
    void requestRow(int row) { emit rowRequested(row); }

signals:
    void countChanged(int count);
    void unsavedChanged(bool unsaved);
    // An undo or redo asks the grid to select this row again.
    void rowRequested(int row);

private:
    // unsaved: the new state is held by no file, and no undo makes it saved.
    void startHistory(bool unsaved = false);
    void entriesInserted(std::size_t position);
    void updateUnsaved();
    void setUnsaved(bool unsaved);
    void updateCount();

    vexil::Charset& m_charset;
    QUndoStack m_undoStack;
    int m_count;
    bool m_unsaved;
    // Once the saved state is no longer in the history, the state counts as not
    // saved if it was so then or a later step changed entries.
    bool m_savedStateLost = false;
    bool m_unsavedWhenLost = false;
};
