#pragma once

// The code of the character being composed: the hex field with its rules, the
// decimal and ASCII fields that follow it, and the spin button beside it.

#include <QObject>
#include <QString>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

// Whether an undo or redo key belongs to the window's history rather than to the
// field's own typing, which has nothing left to take back or bring back: Ctrl+Z
// and the redo keys in a field undo its typing while it has any, then they are
// the Edit menu's, as everywhere else in the window.
bool PassesUndoKey(const QLineEdit& field, const QKeyEvent& key);

// Whether the focus leaves a field for another control of the window; opening a
// menu or switching to another window does not leave it.
bool LeavesForAControl(const QFocusEvent& event);

class CodeFields : public QObject {
    Q_OBJECT
public:
    // Takes the fields from the surface, where the panel created them; the hex
    // field starts at 0x00.
    explicit CodeFields(QWidget* surface);

    QString CodeText() const;
    // Sets the hex field as the program does; the other fields follow.
    void SetCodeText(const QString& text);
    // Brings the hex field back to a step of the history.
    void ShowCodeText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The undo and redo keys on the character typed into the ASCII field: the
    // code goes back to what it was before, or again to what was typed.
    bool AsciiTypingKey(const QKeyEvent& key, bool press);

    void labed_codeHexChange();
    void labed_codeHexExit();
    void labed_codeAsciiChange();
    void StepCode(int step);
    // The keys that step the code as the spin button does; false for others.
    bool StepKey(const QKeyEvent& key);

    QLineEdit* labed_codeHex;
    QLineEdit* labed_codeDec;
    QLineEdit* labed_codeAscii;
    // While set, a change of the ASCII field runs nothing: the hex field's rule is
    // writing it.
    bool m_asciiChangeSuspended = false;
    // The code the last character typed into the ASCII field replaced, and the
    // one it gave, as the field's own typing history: set by that character,
    // and ended by any other change of the code.
    enum class Typing { None, Typed, Undone };
    Typing m_asciiTyping = Typing::None;
    QString m_codeBeforeTyping;
    QString m_codeTyped;
    bool m_keepTyping = false;
};
