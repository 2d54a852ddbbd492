/*
 * Implements the painting and input handling of the small widgets. The bit field's four overrides
 * share one integer parser and the same bounds, so typing, reading and leaving the field agree on
 * a value. The code box and the list share one frame painter, which steps aside for the style
 * where it finds no solid line colour. The picture label renders lazily, at paint time.
 */
#include "SmallWidgets.h"

#include "Icons.h"
#include "Utilities.h"

#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>

#include <algorithm>

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    emit paint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held also clears this, so that release makes
    // no click.
    m_pressed = event->button() == Qt::LeftButton;
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent*)
{
    // QWidget's own handler would pass the event on to mousePressEvent, and the second release
    // would then count as a click.
    m_pressed = false;
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked(event->position().toPoint());
}

QPixmap ReferencePicture::PictureAt(qreal devicePixelRatio)
{
    // The held pixmap's own ratio is the cache key, so ReferencePixmap has to return one marked
    // with the ratio asked for, or each paint would render again.
    if (pixmap().isNull() || pixmap().devicePixelRatio() != devicePixelRatio)
        setPixmap(ReferencePixmap(devicePixelRatio, m_withMarks));
    return pixmap();
}

void ReferencePicture::SetWithMarks(bool withMarks)
{
    if (withMarks == m_withMarks)
        return;
    m_withMarks = withMarks;
    // Read again at the next paint, for the screen it is then shown on.
    setPixmap(QPixmap());
}

void ReferencePicture::paintEvent(QPaintEvent* event)
{
    // Has to come first, since QLabel paints whatever pixmap it holds.
    PictureAt(devicePixelRatioF());
    QLabel::paintEvent(event);
}

QValidator::State BitSpinBox::validate(QString& text, int&) const
{
    if (isSpecialText(text))
        return QValidator::Acceptable;
    const std::string typed = text.toStdString();
    // A number out of range is Intermediate because Invalid would make the spin box refuse the
    // keystroke. With bounds 0 and 63, "99" can be typed and is corrected later.
    if (const auto value = vexil::TryParseInteger(typed))
        return *value >= minimum() && *value <= maximum() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
    return vexil::IsIntegerStart(typed) ? QValidator::Intermediate : QValidator::Invalid;
}

int BitSpinBox::valueFromText(const QString& text) const
{
    if (isSpecialText(text))
        return minimum();
    // With bounds 0 and 63, "$50" is 80 and reads as 63.
    return std::clamp(
        vexil::TryParseInteger(text.toStdString()).value_or(minimum()), minimum(), maximum());
}

void BitSpinBox::fixup(QString& input) const
{
    // The replacement is decimal even for hex input; a text that does not parse is left as it is.
    if (const auto value = vexil::TryParseInteger(input.toStdString()))
        input = QString::number(std::clamp(*value, minimum(), maximum()));
}

void BitSpinBox::focusOutEvent(QFocusEvent* event)
{
    // Settled before the base class handles the loss of focus. Text that is neither a number nor
    // empty is left to QSpinBox.
    if (const auto value = vexil::TryParseInteger(cleanText().toStdString()))
        setValue(std::clamp(*value, minimum(), maximum()));
    else if (cleanText().isEmpty())
        setValue(minimum()); // a cleared field reads as its minimum, and then shows it

    QSpinBox::focusOutEvent(event);
}

namespace {

// The colour the style outlines such a frame with, as it draws it at the
// ordinary density.
QColor FrameColour(const QFrame& frame)
{
    // The style draws a tiny frame on a transparent image at ratio 1, so the screen's scale cannot
    // blur the line being sampled.
    QImage sample(8, 8, QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    QStyleOptionFrame option;
    option.initFrom(&frame);
    option.rect = sample.rect();
    option.lineWidth = frame.lineWidth();
    option.midLineWidth = frame.midLineWidth();
    option.frameShape = frame.frameShape();
    QPainter painter(&sample);
    frame.style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, &frame);
    painter.end();
    // The middle of the top edge, away from corners a style may round. A pixel that is not opaque
    // gives an invalid colour, which leaves the frame to the style.
    const QColor colour = sample.pixelColor(4, 0);
    return colour.alpha() == 255 ? colour : QColor();
}

// Paints a frame's lines as filled pixels in place of the style's paint; false
// where the style's own paint stays.
bool PaintFrameLines(QFrame& frame, const QEvent& event)
{
    if (event.type() != QEvent::Paint || frame.frameShape() == QFrame::NoFrame)
        return false;
    const QColor line = FrameColour(frame);
    if (!line.isValid())
        return false;
    QPainter painter(&frame);
    const int w = frame.width();
    const int h = frame.height();
    for (const QRect& edge :
        { QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h) })
        painter.fillRect(edge, line);
    return true;
}

} // namespace

bool CodeBox::event(QEvent* event)
{
    // Only the frame's own paint arrives here; the text is painted in the viewport, so answering
    // true does not suppress it.
    return PaintFrameLines(*this, *event) || QPlainTextEdit::event(event);
}

bool FramedList::event(QEvent* event)
{
    return PaintFrameLines(*this, *event) || QListWidget::event(event);
}

void MenuArrowButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Set by hand because the menu is not given to QPushButton::setMenu, which would open it on a
    // click anywhere.
    option.features |= QStyleOptionButton::HasMenu;
    painter.drawControl(QStyle::CE_PushButton, option);
}

void MenuArrowButton::mousePressEvent(QMouseEvent* event)
{
    // Returning before the base class sees the press keeps the button from emitting clicked.
    if (m_menu && event->button() == Qt::LeftButton && onArrow(event->position().toPoint())) {
        showMenu();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void MenuArrowButton::keyPressEvent(QKeyEvent* event)
{
    if (m_menu && event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        showMenu();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool MenuArrowButton::onArrow(QPoint point) const
{
    const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
    // With a width of 100 and an indicator of 12, the arrow's strip starts at x = 84.
    return point.x() >= width() - arrow - 4;
}

void MenuArrowButton::showMenu()
{
    // exec returns only once the menu has closed, so the button looks pressed for as long as it is
    // open. Callers check m_menu first.
    setDown(true);
    m_menu->exec(mapToGlobal(QPoint(0, height())));
    setDown(false);
}
