#include "CodeFields.h"

#include "CharsetUnit.h"
#include "ControlTable.h"
#include "Icons.h"
#include "Utilities.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int SpinDelay = 400;
constexpr int SpinInterval = 100;
constexpr int PageStep = 16;

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Sets a flag for its lifetime and clears it however the scope is left.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

CodeFields::CodeFields(QWidget* surface)
    : QObject(surface)
    , labed_codeHex(Control<QLineEdit>(surface, "labed_codeHex"))
    , labed_codeDec(Control<QLineEdit>(surface, "labed_codeDec"))
    , labed_codeAscii(Control<QLineEdit>(surface, "labed_codeAscii"))
{
    labed_codeAscii->setMaxLength(1);
    labed_codeHex->installEventFilter(this);
    labed_codeAscii->installEventFilter(this);
    const struct {
        const char* name;
        const char* glyph;
        int step;
    } spinHalves[] = { { "spbtn_codeUp", "glyphs/spin-up", +1 },
        { "spbtn_codeDown", "glyphs/spin-down", -1 } };
    for (const auto& half : spinHalves) {
        auto* button = Control<QToolButton>(surface, half.name);
        button->setIcon(PrerenderedIcon(QLatin1String(half.glyph)));
        button->setIconSize(QSize(7, 4));
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(SpinDelay);
        button->setAutoRepeatInterval(SpinInterval);
        button->setFocusPolicy(Qt::NoFocus);
        const int step = half.step;
        connect(button, &QToolButton::clicked, this, [this, step] { StepCode(step); });
    }
    connect(labed_codeHex, &QLineEdit::textChanged, this, &CodeFields::labed_codeHexChange);
    connect(labed_codeAscii, &QLineEdit::textChanged, this, &CodeFields::labed_codeAsciiChange);

    // The code field starts at 0x00; its change rule fills the other two fields.
    labed_codeHex->setText(QStringLiteral("0x00"));
}

QString CodeFields::CodeText() const
{
    return labed_codeHex->text();
}

void CodeFields::SetCodeText(const QString& text)
{
    m_asciiTyping = Typing::None;
    labed_codeHex->setText(text);
}

void CodeFields::ShowCodeText(const QString& text)
{
    // Set also when the text is the same: the fields' own typing history ends
    // here, so that the undo keys go on with the window's history.
    m_asciiTyping = Typing::None;
    labed_codeHex->setText(text);
    // Left alone it shows the beginning, as after leaving it; in use, the caret
    // stays at the end to type on.
    if (!labed_codeHex->hasFocus())
        labed_codeHex->setCursorPosition(0);
}

bool PassesUndoKey(const QLineEdit& field, const QKeyEvent& key)
{
    return (key.matches(QKeySequence::Undo) && !field.isUndoAvailable())
        || (key.matches(QKeySequence::Redo) && !field.isRedoAvailable());
}

bool CodeFields::AsciiTypingKey(const QKeyEvent& key, bool press)
{
    const bool undo = key.matches(QKeySequence::Undo) && m_asciiTyping == Typing::Typed;
    const bool redo = key.matches(QKeySequence::Redo) && m_asciiTyping == Typing::Undone;
    if (!undo && !redo)
        return false;
    if (press) {
        const FlagGuard keep(m_keepTyping);
        labed_codeHex->setText(undo ? m_codeBeforeTyping : m_codeTyped);
        m_asciiTyping = undo ? Typing::Undone : Typing::Typed;
    }
    return true;
}

bool CodeFields::eventFilter(QObject* watched, QEvent* event)
{
    // The field's own history of the typed character: it takes the keys.
    if (watched == labed_codeAscii
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && AsciiTypingKey(*static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress)) {
        event->accept();
        return true;
    }
    // Refusing the override leaves the keys to the window's shortcuts.
    if ((watched == labed_codeHex || watched == labed_codeAscii)
        && event->type() == QEvent::ShortcutOverride
        && PassesUndoKey(*static_cast<QLineEdit*>(watched), *static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    if (watched == labed_codeHex && event->type() == QEvent::KeyPress
        && StepKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == labed_codeHex && event->type() == QEvent::FocusOut
        && LeavesForAControl(*static_cast<QFocusEvent*>(event)))
        labed_codeHexExit();
    return QObject::eventFilter(watched, event);
}

bool LeavesForAControl(const QFocusEvent& event)
{
    const Qt::FocusReason reason = event.reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
        && reason != Qt::MenuBarFocusReason;
}

// Up and Down step by one as the arrows do; Page Up and Page Down by a row of a
// code table, sixteen.
bool CodeFields::StepKey(const QKeyEvent& key)
{
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    const struct {
        int key;
        int step;
    } steps[] = { { Qt::Key_Up, +1 }, { Qt::Key_Down, -1 }, { Qt::Key_PageUp, +PageStep },
        { Qt::Key_PageDown, -PageStep } };
    for (const auto& step : steps) {
        if (key.key() == step.key) {
            StepCode(step.step);
            return true;
        }
    }
    return false;
}

void CodeFields::labed_codeHexChange()
{
    if (!m_keepTyping)
        m_asciiTyping = Typing::None;
    const auto value = vexil::TryParseInteger(labed_codeHex->text().toStdString());
    const FlagGuard suspend(m_asciiChangeSuspended);
    if (!value) {
        labed_codeAscii->clear();
        labed_codeDec->clear();
        return;
    }
    const auto code = static_cast<std::uint8_t>(*value);
    labed_codeAscii->setText(
        vexil::IsPrintableChar(code) ? FromUtf8(vexil::Cp1252CharUtf8(code)) : QString());
    labed_codeDec->setText(QString::number(*value));
    // A number longer than the field shows its beginning.
    labed_codeDec->setCursorPosition(0);
}

void CodeFields::labed_codeHexExit()
{
    const auto value = vexil::TryParseInteger(labed_codeHex->text().toStdString());
    if (value)
        labed_codeHex->setText(FromUtf8(vexil::CodeHexText(*value)));
    // A number longer than the field shows its beginning, as the decimal field does.
    labed_codeHex->setCursorPosition(0);
}

void CodeFields::labed_codeAsciiChange()
{
    if (m_asciiChangeSuspended)
        return;
    const QString text = labed_codeAscii->text();
    if (text.isEmpty())
        return;
    const QList<uint> characters = text.toUcs4();
    const auto code = characters.isEmpty()
        ? std::nullopt
        : vexil::UnicodeToCp1252(static_cast<char32_t>(characters.first()));
    if (!code) {
        // A character the 8-bit set lacks has no code; the field refuses it.
        labed_codeAscii->clear();
        return;
    }
    const QString before = labed_codeHex->text();
    {
        const FlagGuard keep(m_keepTyping);
        labed_codeHex->setText(FromUtf8(vexil::CodeHexText(*code)));
    }
    // Setting the character again cleared the field's own history: this one
    // stands for it.
    if (labed_codeHex->text() != before) {
        m_codeBeforeTyping = before;
        m_codeTyped = labed_codeHex->text();
        m_asciiTyping = Typing::Typed;
    }
}

void CodeFields::StepCode(int step)
{
    const auto value = vexil::TryParseInteger(labed_codeHex->text().toStdString());
    if (!value)
        return;
    const long long stepped = std::max(0LL, std::min(255LL, static_cast<long long>(*value) + step));
    labed_codeHex->setText(FromUtf8(vexil::CodeHexText(static_cast<std::int32_t>(stepped))));
}
