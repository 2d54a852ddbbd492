#pragma once

// The code of the character being composed: the hex field with its rules, the
// decimal and ASCII fields that follow it, and the spin button beside it.

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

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
    // Ctrl+Z and the redo keys in a code field undo its typing while it has any
    // to undo; then they are the Edit menu's, as everywhere else in the window.
    static bool PassesUndoKeyOn(const QLineEdit* field, const QKeyEvent& key);

    void labed_codeHexChange();
    void labed_codeHexExit();
    void labed_codeAsciiChange();
    void StepCode(int step);

    QLineEdit* labed_codeHex;
    QLineEdit* labed_codeDec;
    QLineEdit* labed_codeAscii;
    // While set, a change of the ASCII field runs nothing: the hex field's rule is
    // writing it.
    bool m_asciiChangeSuspended = false;
};
