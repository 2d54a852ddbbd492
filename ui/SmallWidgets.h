#pragma once

// The small widgets of the windows: the paint box, the reference picture, the
// bit field of the assignment, the code box and the button with a menu at its
// arrow. The control tables create them by kind.

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

class QMenu;

// A surface its owner paints, reporting a click: a left press on it and a release
// over it. The second press of a double click makes no click.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void paint(QPainter& painter);
    // position: where the button was released, in the box's coordinates.
    void clicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// The reference picture, held as the one rendered for the density of the
// screen it is shown on. Shown itself in the export dialog; the editor keeps it
// hidden and paints it under the lit segments.
class ReferencePicture : public QLabel {
public:
    using QLabel::QLabel;
    // The picture for this density, rendered again when the density or the
    // choice of picture changed.
    QPixmap PictureAt(qreal devicePixelRatio);
    // The picture that also draws and labels the point and the comma, or the
    // plain one.
    void SetWithMarks(bool withMarks);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_withMarks = false;
};

// A bit field takes every form of the integer syntax while it is typed (decimal,
// "$" and "0x" hex), so that no keystroke is lost; leaving the field puts a
// number past either bound on the nearer bound, and the field then shows what
// the export uses. A text that is no number reads as the minimum; a field with a
// special value text (the "-" of a mark that is not exported) shows that text
// for its minimum.
class BitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    bool isSpecialText(const QString& text) const
    {
        return !specialValueText().isEmpty() && text == specialValueText();
    }
    QValidator::State validate(QString& text, int&) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A code box whose frame lines are filled pixels in the style's colour, not the
// style's pen: where a scale such as 1.5 puts the box's top between two device
// pixels, a pen's line there falls outside the box and the text area covers the
// bottom one.
class CodeBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent* event) override;
};

// A list whose frame lines are filled pixels, as a code box's are.
class FramedList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    bool event(QEvent* event) override;
};

// A button that also carries a menu at its arrow: a click on the arrow, or
// Alt+Down, opens the menu; a click anywhere else is a plain click, so that the
// button keeps what it did before it had the menu.
class MenuArrowButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    void setArrowMenu(QMenu* menu) { m_menu = menu; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The strip the style keeps for the arrow at the right end, with its margin.
    bool onArrow(QPoint point) const;
    void showMenu();

    QMenu* m_menu = nullptr;
};
