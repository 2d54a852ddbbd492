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
    labed_codeHex->setText(text);
}

void CodeFields::ShowCodeText(const QString& text)
{
    // Set also when the text is the same: the field's own typing history ends
    // here, so that the undo keys go on with the window's history.
    labed_codeHex->setText(text);
    // Left alone it shows the beginning, as after leaving it; in use, the caret
    // stays at the end to type on.
    if (!labed_codeHex->hasFocus())
        labed_codeHex->setCursorPosition(0);
}

bool CodeFields::PassesUndoKeyOn(const QLineEdit* field, const QKeyEvent& key)
{
    return (key.matches(QKeySequence::Undo) && !field->isUndoAvailable())
        || (key.matches(QKeySequence::Redo) && !field->isRedoAvailable());
}

bool CodeFields::eventFilter(QObject* watched, QEvent* event)
{
    // Refusing the override leaves the keys to the window's shortcuts.
    if ((watched == labed_codeHex || watched == labed_codeAscii)
        && event->type() == QEvent::ShortcutOverride
        && PassesUndoKeyOn(static_cast<QLineEdit*>(watched), *static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    if (watched == labed_codeHex && event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window leaves the field; opening a
        // menu or switching to another window does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason)
            labed_codeHexExit();
    }
    return QObject::eventFilter(watched, event);
}
void CodeFields::labed_codeHexChange()
{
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
    labed_codeHex->setText(FromUtf8(vexil::CodeHexText(*code)));
}

void CodeFields::StepCode(int step)
{
    const auto value = vexil::TryParseInteger(labed_codeHex->text().toStdString());
    if (!value)
        return;
    const long long stepped = std::max(0LL, std::min(255LL, static_cast<long long>(*value) + step));
    labed_codeHex->setText(FromUtf8(vexil::CodeHexText(static_cast<std::int32_t>(stepped))));
}
