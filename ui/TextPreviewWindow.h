#pragma once

// A tool window beside the main one: a text and the row of digits that shows it
// as the display would with the charset as it stands, redrawn as entries change.

#include "CharsetUnit.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class CharsetDocument;
class QCheckBox;
class QLineEdit;
class QScrollArea;

// One digit per character of the text: the entry its code shows, or an unlit
// digit where the charset has none. A change of the charset only marks the code
// lookup as old; it is rebuilt once, when the row is next drawn.
class TDigitRow : public QWidget {
    Q_OBJECT
public:
    // The digits' size against the reference picture.
    static constexpr double DigitFactor = 0.5;

    explicit TDigitRow(const vexil::Charset& charset, QWidget* parent = nullptr);

    void SetText(const QString& text);
    void CharsetChanged();
    // The point and the comma drawn in every digit, as the editor shows them.
    void SetMarksShown(bool shown);
    // A '.' or ',' right after a character lights that digit's point or comma
    // instead of taking a digit of its own; the marks are then drawn.
    void SetJoinDots(bool join);
    int DigitCount() const { return static_cast<int>(m_digits.size()); }
    // Where digit index places the origin of its reference picture.
    static QPoint DigitOrigin(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateDigits();

    const vexil::Charset& m_charset;
    std::string m_text;
    vexil::EntryOfCode m_entries;
    bool m_entriesOld = true;
    std::vector<std::optional<vexil::TCharEntry>> m_digits;
    bool m_marksShown = false;
    bool m_joinDots = false;
};

// Where a window whose frame has the size outer goes beside the frame anchor,
// within available, never over it: right of it where it fits, else left of it,
// else below it; else beside it on the wider side, narrowed to the room there
// down to minimumWidth; else above it. Level with the anchor's top beside it,
// with its left edge above or below it, as far as the screen allows. Only where
// none of these fits does it go as far right as the screen allows.
QRect BesidePlace(const QRect& anchor, QSize outer, int minimumWidth, const QRect& available);

class TTextPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // A tool window of parent, which it stays above.
    TTextPreviewWindow(CharsetDocument& document, QWidget* parent);

    // Shows the window with the keyboard in its text field and brings it to the
    // front. The first time it opens beside mainWindow, on the side where it fits;
    // later it opens where it was left.
    void ShowBeside(const QWidget& mainWindow);
    // The editor's choice to show the point and the comma.
    void SetMarksShown(bool shown);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceBeside(const QWidget& mainWindow);

    QLineEdit* labed_previewText = nullptr;
    QCheckBox* chbx_joinDots = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TDigitRow* pbox_previewDigits = nullptr;
    bool m_placed = false;
};
