#include "CaptionInk.h"

#include "SmallWidgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How much of each device pixel the text covers, 0 to 1.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<float> cover;
    float at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return cover[static_cast<size_t>(y) * width + x];
    }
};

// The same picture with black text and with white text: what differs is the
// text, weighted by how much of each pixel it covers, whatever lies under it.
Ink Difference(const QImage& dark, const QImage& light, const QRect& area)
{
    Ink ink;
    ink.width = area.width();
    ink.height = area.height();
    ink.cover.assign(static_cast<size_t>(ink.width) * ink.height, 0);
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            const QRgb a = dark.pixel(area.x() + x, area.y() + y);
            const QRgb b = light.pixel(area.x() + x, area.y() + y);
            const int d = qRed(b) - qRed(a) + qGreen(b) - qGreen(a) + qBlue(b) - qBlue(a);
            ink.cover[static_cast<size_t>(y) * ink.width + x]
                = std::clamp(static_cast<float>(d) / (3 * 255), 0.0f, 1.0f);
        }
    }
    return ink;
}

// What a control shows as its caption: the text without its mnemonic marks,
// the underlined letter, the font and where in the control the text lies.
struct Caption {
    QString text;
    int underlined = -1;
    QFont font;
    QRect area;
    bool styleMayBold = false;
};

QString WithoutMnemonic(const QString& text, bool underline, int* underlined)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QLatin1Char('&') && *underlined < 0 && underline)
                *underlined = static_cast<int>(shown.size());
        }
        shown += text[i];
    }
    return shown;
}

// The caption of a control of a kind that has one; an empty text otherwise.
Caption CaptionOf(QWidget& control)
{
    Caption caption;
    caption.font = control.font();
    caption.area = control.rect();
    QString raw;
    bool mnemonic = true;
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))
            || label->wordWrap())
            return {};
        raw = label->text();
        mnemonic = label->buddy() != nullptr;
        caption.area = label->contentsRect();
    } else if (auto* box = qobject_cast<QGroupBox*>(&control)) {
        raw = box->title();
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = raw;
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect title = box->style()->subControlRect(
            QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The band along the top, the box's width: a title cut by it shows so.
        caption.area = QRect(0, 0, box->width(), std::min(box->height(), title.bottom() + 3));
        caption.styleMayBold = true;
    } else if (auto* box = qobject_cast<QComboBox*>(&control)) {
        if (box->isEditable())
            return {};
        QStyleOptionComboBox option;
        option.initFrom(box);
        caption.area = box->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        // A text too long for the box reads shortened in its middle.
        raw = box->fontMetrics().elidedText(
            box->currentText(), Qt::ElideMiddle, caption.area.width() - 2);
        mnemonic = false;
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        raw = button->text();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = raw;
        if (qobject_cast<QCheckBox*>(button))
            caption.area
                = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        else if (qobject_cast<QRadioButton*>(button))
            caption.area
                = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        else if (dynamic_cast<MenuArrowButton*>(button)) // not the arrow
            caption.area.setRight(caption.area.right() - 4
                - button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button));
    }
    if (raw.contains(QLatin1Char('\n')))
        return {};
    const bool underline
        = control.style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, &control);
    caption.text = mnemonic ? WithoutMnemonic(raw, underline, &caption.underlined) : raw;
    caption.area &= control.rect();
    return caption;
}

QImage Render(QWidget& control, const QColor& text, qreal scale)
{
    const QPalette kept = control.palette();
    QPalette palette = kept;
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::ButtonText, QPalette::Text, control.foregroundRole() })
        palette.setColor(role, text);
    control.setPalette(palette);
    QPixmap picture(QSize(std::ceil(control.width() * scale), std::ceil(control.height() * scale)));
    picture.setDevicePixelRatio(scale);
    picture.fill(kept.color(control.backgroundRole()));
    control.render(&picture, {}, {}, QWidget::DrawWindowBackground);
    control.setPalette(kept);
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

// The caption as the letters are alone: each drawn by itself where the advances
// of the ones before it end, with or without underlines. Starts gets each letter's first device
// column and the end of the last.
Ink Letters(const Caption& caption, const QFont& font, const QColor& background, qreal scale,
    QPointF origin, bool underlines, std::vector<double>& starts)
{
    const QFontMetricsF metrics(font);
    const QSizeF size(origin.x() * 2 + metrics.horizontalAdvance(caption.text) + metrics.height(),
        origin.y() * 2 + metrics.height() + 4);
    auto draw = [&](const QColor& color) {
        QPixmap picture(QSize(std::ceil(size.width() * scale), std::ceil(size.height() * scale)));
        picture.setDevicePixelRatio(scale);
        picture.fill(background);
        QPainter painter(&picture);
        painter.setPen(color);
        for (qsizetype i = 0; i < caption.text.size(); ++i) {
            QFont letterFont = font;
            letterFont.setUnderline(underlines && (font.underline() || i == caption.underlined));
            painter.setFont(letterFont);
            const double x = origin.x() + metrics.horizontalAdvance(caption.text.left(i));
            painter.drawText(QPointF(x, origin.y() + metrics.ascent()), caption.text.mid(i, 1));
        }
        painter.end();
        return picture.toImage().convertToFormat(QImage::Format_RGB32);
    };
    starts.clear();
    for (qsizetype i = 0; i <= caption.text.size(); ++i)
        starts.push_back((origin.x() + metrics.horizontalAdvance(caption.text.left(i))) * scale);
    const QImage dark = draw(Qt::black);
    return Difference(dark, draw(Qt::white), dark.rect());
}

std::vector<float> Columns(const Ink& ink, int top = 0, int bottom = -1)
{
    if (bottom < 0)
        bottom = ink.height;
    std::vector<float> sums(ink.width, 0);
    for (int y = std::max(top, 0); y < std::min(bottom, ink.height); ++y)
        for (int x = 0; x < ink.width; ++x)
            sums[x] += ink.at(x, y);
    return sums;
}

std::vector<float> Rows(const Ink& ink, int left, int right)
{
    std::vector<float> sums(ink.height, 0);
    for (int y = 0; y < ink.height; ++y)
        for (int x = std::max(left, 0); x < std::min(right, ink.width); ++x)
            sums[y] += ink.at(x, y);
    return sums;
}

float At(const std::vector<float>& values, int i)
{
    return i < 0 || i >= static_cast<int>(values.size()) ? 0 : values[i];
}

// The shift of shown against wanted that lines their ink up best: the most ink
// in common, so that ink of shown's own (an underline) draws nothing to it.
int BestShift(const std::vector<float>& wanted, const std::vector<float>& shown)
{
    int best = 0;
    double bestScore = -1;
    for (int shift = -static_cast<int>(wanted.size()); shift <= static_cast<int>(shown.size());
         ++shift) {
        double score = 0;
        for (size_t i = 0; i < wanted.size(); ++i)
            score += std::min(wanted[i], At(shown, static_cast<int>(i) + shift));
        if (score > bestScore) {
            bestScore = score;
            best = shift;
        }
    }
    return best;
}

struct Match {
    double error = 1e30;
    QString problem;
};

// The shown ink held against the letters' ink, lined up: each letter with its
// share of the ink, each row of the glyphs there, a gap at each space.
// Underlines stand where a layout rounds them: the rows are those of the
// letters without them.
Match Compare(const Ink& shown, const Ink& wanted, const Ink& plain,
    const std::vector<double>& starts, const QString& text)
{
    Match match;
    const std::vector<float> wantedColumns = Columns(wanted);
    int left = wanted.width, right = 0;
    for (int x = 0; x < wanted.width; ++x) {
        if (wantedColumns[x] > 0.05f) {
            left = std::min(left, x);
            right = x + 1;
        }
    }
    if (right <= left)
        return match; // nothing to see in this font
    const int dx = BestShift(wantedColumns, Columns(shown));
    const std::vector<float> wantedRows = Rows(plain, left, right);
    const std::vector<float> shownRows = Rows(shown, left + dx, right + dx);
    const int dy = BestShift(wantedRows, shownRows);
    const std::vector<float> shownColumns = Columns(shown, dy, dy + wanted.height);

    match.error = 0;
    for (int x = 0; x < wanted.width; ++x)
        match.error += std::abs(wantedColumns[x] - At(shownColumns, x + dx));
    for (int y = 0; y < wanted.height; ++y)
        match.error += std::abs(wantedRows[y] - At(shownRows, y + dy));

    auto inkOf = [](const std::vector<float>& columns, double from, double to, int shift) {
        double sum = 0;
        for (int x = static_cast<int>(std::lround(from)); x < std::lround(to); ++x)
            sum += At(columns, x + shift);
        return sum;
    };
    double total = 0;
    int letters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSpace()) {
            total += inkOf(wantedColumns, starts[i], starts[i + 1], 0);
            ++letters;
        }
    }
    const double mean = letters ? total / letters : 0;
    for (qsizetype i = 0; i < text.size() && match.problem.isEmpty(); ++i) {
        const double want = inkOf(wantedColumns, starts[i], starts[i + 1], 0);
        const double have = inkOf(shownColumns, starts[i], starts[i + 1], dx);
        const QString letter = QStringLiteral("'%1' (letter %2)").arg(text[i]).arg(i + 1);
        if (text[i].isSpace()) {
            // Between two words some column is (nearly) blank.
            if (i == 0 || i + 1 == text.size() || text[i - 1].isSpace())
                continue;
            float blankest = 1e30f;
            const float peak = *std::max_element(wantedColumns.begin(), wantedColumns.end());
            for (int x = static_cast<int>(std::lround(starts[i])); x < std::lround(starts[i + 1]);
                 ++x)
                blankest = std::min(blankest, At(shownColumns, x + dx));
            if (blankest > 0.2f * peak)
                match.problem = QStringLiteral("the words run together at %1").arg(letter);
        } else if (want >= 0.3 * mean) {
            if (have < 0.65 * want || have > 1.5 * want) {
                match.problem = QStringLiteral("%1 shows %2 % of its ink")
                                    .arg(letter)
                                    .arg(std::lround(100 * have / want));
            }
        } else if (std::abs(have - want) > 0.35 * mean) {
            match.problem = QStringLiteral("%1 shows %2 pixels of ink, alone %3")
                                .arg(letter)
                                .arg(have, 0, 'f', 1)
                                .arg(want, 0, 'f', 1);
        }
    }
    // Each letter's shape where the glyphs have rows of their own (not an
    // underline's): a ligature moves a dot and a bar, not the ink's amount.
    const std::vector<float> underlinedRows = Rows(wanted, left, right);
    std::vector<bool> glyphRow(wanted.height);
    for (int y = 0; y < wanted.height; ++y)
        glyphRow[y] = wantedRows[y] >= 0.5f && underlinedRows[y] <= 1.3f * wantedRows[y] + 0.5f;
    for (qsizetype i = 0; i < text.size() && match.problem.isEmpty(); ++i) {
        if (text[i].isSpace())
            continue;
        double letterInk = 0, differs = 0;
        for (int x = static_cast<int>(std::lround(starts[i])); x < std::lround(starts[i + 1]);
             ++x) {
            for (int y = 0; y < wanted.height; ++y) {
                if (!glyphRow[y])
                    continue;
                letterInk += wanted.at(x, y);
                differs += std::abs(shown.at(x + dx, y + dy) - wanted.at(x, y));
            }
        }
        if (letterInk >= 0.3 * mean && differs > 0.5 * letterInk) {
            match.problem
                = QStringLiteral("'%1' (letter %2) differs from the letter alone in %3 % of "
                                 "its ink")
                      .arg(text[i])
                      .arg(i + 1)
                      .arg(std::lround(100 * differs / letterInk));
        }
    }
    // Nothing beyond the letters, as a letter too many would be.
    double beyond = 0;
    for (int x = 0; x < shown.width; ++x) {
        if (x - dx < left - 1 || x - dx > right)
            beyond += At(shownColumns, x);
    }
    if (match.problem.isEmpty() && beyond > 0.25 * mean) {
        match.problem
            = QStringLiteral("%1 pixels of ink beyond its letters").arg(beyond, 0, 'f', 1);
    }
    const float rowPeak = *std::max_element(wantedRows.begin(), wantedRows.end());
    for (int y = 0; y < wanted.height && match.problem.isEmpty(); ++y) {
        if (wantedRows[y] >= std::max(1.0f, 0.05f * rowPeak)
            && At(shownRows, y + dy) < 0.5f * wantedRows[y]) {
            match.problem = QStringLiteral("row %1 of the glyphs shows %2 % of its ink (cut?)")
                                .arg(y)
                                .arg(std::lround(100 * At(shownRows, y + dy) / wantedRows[y]));
        }
    }
    return match;
}

} // namespace

QString CaptionProblem(QWidget& control, const QString& expected)
{
    Caption caption = CaptionOf(control);
    if (!expected.isEmpty())
        caption.text = expected;
    if (caption.text.trimmed().isEmpty())
        return {};
    const qreal scale = control.devicePixelRatioF();
    const QRect area(
        QPoint(std::floor(caption.area.x() * scale), std::floor(caption.area.y() * scale)),
        QPoint(std::ceil((caption.area.right() + 1) * scale) - 1,
            std::ceil((caption.area.bottom() + 1) * scale) - 1));
    const QImage dark = Render(control, Qt::black, scale);
    const Ink shown = Difference(dark, Render(control, Qt::white, scale), area & dark.rect());
    const QColor background = control.palette().color(control.backgroundRole());

    // Where a logical pixel is no whole number of device pixels the letters
    // fall on other pixel phases: the caption reads right if it matches the
    // letters at one of them.
    std::vector<QFont> fonts = { caption.font };
    if (caption.styleMayBold) {
        QFont bold = caption.font;
        bold.setBold(true);
        fonts.push_back(bold);
    }
    Match best;
    bool passes = false;
    // Glyphs may also stand at fractions of a device pixel across (centred
    // captions, fonts placed without hinting): quarters of one.
    const int rows = scale == std::floor(scale) ? 1 : 2;
    std::vector<double> starts;
    for (const QFont& font : fonts) {
        for (int px = 0; px < 4; ++px) {
            for (int py = 0; py < rows; ++py) {
                const QPointF origin(4 + px / (4 * scale), 4 + py);
                const Ink wanted = Letters(caption, font, background, scale, origin, true, starts);
                const Ink plain = Letters(caption, font, background, scale, origin, false, starts);
                Match match = Compare(shown, wanted, plain, starts, caption.text);
                passes = passes || match.problem.isEmpty();
                if (match.error < best.error)
                    best = match;
            }
        }
    }
    if (passes || best.problem.isEmpty())
        return {};
    return QStringLiteral("\"%1\": %2").arg(caption.text, best.problem);
}

QStringList CaptionProblems(QWidget& root)
{
    QStringList problems;
    for (QWidget* control : root.findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)
            && !qobject_cast<QGroupBox*>(control) && !qobject_cast<QComboBox*>(control))
            continue;
        const QString problem = CaptionProblem(*control);
        if (!problem.isEmpty())
            problems << control->objectName() + QStringLiteral(": ") + problem;
    }
    return problems;
}
