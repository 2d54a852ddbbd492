#pragma once

// The one owner of every edit of the charset: each edit changes the entries, tells
// the grid through its model and keeps the count, the file and the "not saved"
// state, whose rules live here alone. Edits of the charset and of the character
// being composed go through one undo stack; New, Open and Import start a fresh
// history.

#include "CharsetModel.h"
#include "cimport/CTableImport.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vexil {
class FileOps;
}

// What the editor shows beside the charset: the code text and the segment word,
// from which its other fields follow.
struct EditorFields {
    QString codeText;
    vexil::SegmentWord data = 0;
};

// The editor as the history sees it: read before and after each step, and shown
// again as it was when a step is undone or redone.
class EditorState {
public:
    virtual EditorFields editorFields() const = 0;
    virtual void showEditorFields(const EditorFields& fields) = 0;

protected:
    ~EditorState() = default;
};

class CharsetDocument;

// A step of the history. undo() and redo() do the step's own work, then bring
// the editor's fields back as they were before or after it, so that text typed
// into them since is replaced by what they held at that step.
class HistoryStep : public QUndoCommand {
public:
    HistoryStep(CharsetDocument& document, const QString& text);
    // A step whose work is done already: before holds the fields as they were.
    HistoryStep(CharsetDocument& document, const QString& text, const EditorFields& before);
    void undo() final;
    void redo() final;

protected:
    virtual void undoStep() = 0;
    // Also the first time, when the step is pushed.
    virtual void redoStep() = 0;

private:
    CharsetDocument& m_document;
    EditorFields m_before;
    std::optional<EditorFields> m_after;
};

class CharsetDocument : public QObject {
    Q_OBJECT
public:
    explicit CharsetDocument(vexil::Charset& charset, QObject* parent = nullptr);
    ~CharsetDocument() override;

    const vexil::Charset& charset() const { return m_charset; }
    // The grid's model of the charset.
    CharsetModel* model() { return &m_model; }
    QUndoStack* undoStack() { return &m_undoStack; }
    bool isUnsaved() const { return m_unsaved; }
    // The file Save writes to: the one last opened or saved; empty when the
    // entries came from no charset file (New, Import, a failed Open).
    const std::filesystem::path& fileName() const { return m_fileName; }

    // The steps Save writes its file with; nullptr means the system's.
    void setFileOps(vexil::FileOps* ops) { m_fileOps = ops; }

    // The undoable commands. row: the grid row (1 = first entry) selected when the
    // command ran, which an undo selects again. Positions are checked by callers.
    // Throws what the charset throws (too many entries), with nothing changed.
    void append(vexil::TCharEntry entry, int row);
    // Adds the entries at the end as one step, which one undo takes back whole;
    // nothing for none.
    void appendEntries(std::vector<vexil::TCharEntry> entries, int row);
    void overwrite(std::size_t position, vexil::TCharEntry entry, int row);
    void remove(std::size_t position, int row);
    void moveUp(std::size_t position, int row);
    void moveDown(std::size_t position, int row);

    // An empty charset, saved, in no file, with a fresh history.
    void clear();
    // Reads a charset file in place of the entries, with a fresh history. On
    // any error nothing changes: the entries, the file, "not saved" and the
    // history stay as they were. A FIFO is refused before it is opened.
    void open(const std::filesystem::path& path);
    // Writes the charset atomically; on success this state becomes the saved one
    // and the file the document's.
    void saveAs(const std::filesystem::path& path);

    // Takes the entries of a C table in place of the current ones, with a fresh
    // history; returns the import's notes. No charset file holds the entries, so
    // they count as not saved until a Save, which asks for a name. Errors in the
    // table name the file, line and column; on any error nothing changes.
    std::vector<std::string> importTable(
        const std::filesystem::path& path, const vexil::CTableSettings& settings);

    // Adds the entries of a C table at the end of the current ones as one step
    // (appendEntries); the file and the history stay. Returns the import's
    // notes; errors as importTable, and on any error nothing changes.
    std::vector<std::string> appendTable(
        const std::filesystem::path& path, const vexil::CTableSettings& settings, int row);

    // Records a change of the editor that was just made, which leaves the charset
    // as it is: before holds its fields as they were. Undo and redo restore the
    // fields as they were before and after it.
    void pushEditorStep(const EditorFields& before, const QString& text);

    // The editor whose fields every step keeps; it lives as long as the document.
    void setEditor(EditorState* editor) { m_editor = editor; }
    EditorFields editorFields() const;
    void showEditorFields(const EditorFields& fields);

    // For the commands: the raw edits with their model signals.
    void insertEntry(std::size_t position, vexil::TCharEntry entry);
    void removeEntry(std::size_t position);
    void appendEntriesAtEnd(const std::vector<vexil::TCharEntry>& entries);
    void removeEntriesAtEnd(std::size_t count);
    void setEntry(std::size_t position, vexil::TCharEntry entry);
    void exchangeEntries(std::size_t first);
    void requestRow(int row) { emit rowRequested(row); }

signals:
    void countChanged(int count);
    void unsavedChanged(bool unsaved);
    // The file Save writes to is another one, or none.
    void fileNameChanged();
    // An edit, its undo or its redo asks the grid to select this row.
    void rowRequested(int row);

private:
    // unsaved: the new state is held by no file, and no undo makes it saved.
    void startHistory(bool unsaved = false);
    void setFileName(const std::filesystem::path& path);
    void updateUnsaved();
    void setUnsaved(bool unsaved);
    void updateCount();

    vexil::Charset& m_charset;
    CharsetModel m_model;
    QUndoStack m_undoStack;
    vexil::FileOps* m_fileOps = nullptr;
    EditorState* m_editor = nullptr;
    std::filesystem::path m_fileName;
    int m_count;
    bool m_unsaved = false;
    // Once the saved state is no longer in the history, the state counts as not
    // saved if it was so then or a later step changed entries.
    bool m_savedStateLost = false;
    bool m_unsavedWhenLost = false;
};
