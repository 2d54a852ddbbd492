#include "TextPreviewWindow.h"

#include "CharsetDocument.h"
#include "ExportWindow.h"
#include "SegmentPainter.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int Margin = 6;
// A digit's cell: the reference picture's width less its blank edges.
const int DigitPitch = static_cast<int>(std::lround(90 * TDigitRow::DigitFactor));
const int DigitHeight
    = static_cast<int>(std::lround(vexil::ReferenceHeight * TDigitRow::DigitFactor));
// The segments start this far into the picture.
const int SegmentsLeft = static_cast<int>(std::lround(10 * TDigitRow::DigitFactor));
// Room for this many digits before the row scrolls.
constexpr int ShownDigits = 10;

} // namespace

TDigitRow::TDigitRow(const vexil::Charset& charset, QWidget* parent)
    : QWidget(parent)
    , m_charset(charset)
{
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint TDigitRow::DigitOrigin(int index)
{
    return { Margin - SegmentsLeft + index * DigitPitch, Margin };
}

QSize TDigitRow::sizeHint() const
{
    return { 2 * Margin + DigitCount() * DigitPitch, 2 * Margin + DigitHeight };
}

void TDigitRow::SetText(const QString& text)
{
    m_text = text.toStdString();
    UpdateDigits();
    updateGeometry();
    update();
}

void TDigitRow::CharsetChanged()
{
    m_entriesOld = true;
    update();
}

void TDigitRow::SetMarksShown(bool shown)
{
    m_marksShown = shown;
    update();
}

void TDigitRow::SetJoinDots(bool join)
{
    m_joinDots = join;
    UpdateDigits();
    updateGeometry();
    update();
}

void TDigitRow::UpdateDigits()
{
    if (std::exchange(m_entriesOld, false))
        m_entries = vexil::FirstEntryOfEachCode(m_charset);
    m_digits = vexil::TextDigits(m_entries, m_text,
        m_joinDots ? vexil::DotPlacement::JoinPrevious : vexil::DotPlacement::OwnDigit);
}

void TDigitRow::paintEvent(QPaintEvent* event)
{
    if (m_entriesOld)
        UpdateDigits();
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, Qt::white);
    // As the command line draws its pictures: antialiased, on pixel centres.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);
    // Only the digits in view: a long text scrolls.
    const int first = std::max(0, (exposed.left() - Margin) / DigitPitch - 1);
    const int last = std::min(DigitCount() - 1, (exposed.right() - Margin) / DigitPitch + 1);
    for (int i = first; i <= last; ++i) {
        const auto& entry = m_digits[static_cast<std::size_t>(i)];
        const QPoint origin = DigitOrigin(i);
        // A joined dot is a mark, which only a digit drawn with its marks shows.
        DrawDisplayDigit(painter, entry ? std::optional(entry->Data) : std::nullopt, origin.x(),
            origin.y(), DigitFactor,
            m_marksShown || m_joinDots ? DigitMarks::All : DigitMarks::None);
    }
}

TTextPreviewWindow::TTextPreviewWindow(CharsetDocument& document, QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("TextPreview"));
    setWindowTitle(QStringLiteral("Preview text"));
    UseDialogLook(*this);

    auto* label = new QLabel(QStringLiteral("&Text:"), this);
    labed_previewText = new QLineEdit(this);
    labed_previewText->setObjectName(QStringLiteral("labed_previewText"));
    label->setBuddy(labed_previewText);
    // Off at first: each character takes a digit, its dots too. The window lives
    // for the run, and the choice with it.
    chbx_joinDots = new QCheckBox(QStringLiteral("&Dots join the previous digit"), this);
    chbx_joinDots->setObjectName(QStringLiteral("chbx_joinDots"));

    pbox_previewDigits = new TDigitRow(document.charset());
    pbox_previewDigits->setObjectName(QStringLiteral("pbox_previewDigits"));
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(pbox_previewDigits);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setBackgroundRole(QPalette::Base);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the bar below the digits, shown only for a text longer than the row.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int frame = 2 * ScrollBox1->frameWidth();
    ScrollBox1->setFixedHeight(pbox_previewDigits->sizeHint().height() + frame
        + ScrollBox1->horizontalScrollBar()->sizeHint().height());
    ScrollBox1->setMinimumWidth(2 * Margin + DigitPitch + frame);

    auto* textLine = new QHBoxLayout;
    textLine->addWidget(label);
    textLine->addWidget(labed_previewText, 1);
    textLine->addWidget(chbx_joinDots);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textLine);
    layout->addWidget(ScrollBox1);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    resize(2 * Margin + ShownDigits * DigitPitch + frame + 2 * layout->contentsMargins().left(),
        sizeHint().height());

    connect(labed_previewText, &QLineEdit::textChanged, pbox_previewDigits, &TDigitRow::SetText);
    connect(chbx_joinDots, &QCheckBox::toggled, pbox_previewDigits, &TDigitRow::SetJoinDots);
    // Any edit, undo or redo, Open, Import or New: the rows the grid's model reports.
    QAbstractItemModel* model = document.model();
    const auto changed = [this] { pbox_previewDigits->CharsetChanged(); };
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
}

void TTextPreviewWindow::ShowBeside(const QWidget& mainWindow)
{
    if (!std::exchange(m_placed, true))
        PlaceBeside(mainWindow);
    show();
    raise();
    activateWindow();
    labed_previewText->setFocus();
}

void TTextPreviewWindow::SetMarksShown(bool shown)
{
    pbox_previewDigits->SetMarksShown(shown);
}

QRect BesidePlace(const QRect& anchor, QSize outer, int minimumWidth, const QRect& available)
{
    const int right = available.right() + 1;
    const int bottom = available.bottom() + 1;
    const int level = std::clamp(
        anchor.top(), available.top(), std::max(available.top(), bottom - outer.height()));
    // Above or below: as wide as the screen allows, under the anchor's left edge.
    const int across = std::min(outer.width(), available.width());
    const int acrossX = std::clamp(anchor.left(), available.left(), right - across);
    const int besideRight = right - (anchor.right() + 1);
    const int besideLeft = anchor.left() - available.left();
    if (outer.width() <= besideRight)
        return { QPoint(anchor.right() + 1, level), outer };
    if (outer.width() <= besideLeft)
        return { QPoint(anchor.left() - outer.width(), level), outer };
    if (across >= minimumWidth && anchor.bottom() + 1 + outer.height() <= bottom)
        return { acrossX, anchor.bottom() + 1, across, outer.height() };
    const int narrowed = std::max(besideRight, besideLeft);
    if (narrowed >= minimumWidth) {
        const int x = besideRight >= besideLeft ? anchor.right() + 1 : available.left();
        return { x, level, narrowed, outer.height() };
    }
    if (across >= minimumWidth && anchor.top() - outer.height() >= available.top())
        return { acrossX, anchor.top() - outer.height(), across, outer.height() };
    return { QPoint(std::max(available.left(), right - outer.width()), level), outer };
}

void TTextPreviewWindow::PlaceBeside(const QWidget& mainWindow)
{
    const QScreen* screen
        = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Not yet shown, the window has no frame: take the main window's.
    const QRect anchor = mainWindow.frameGeometry();
    const QSize frame = anchor.size() - mainWindow.geometry().size();
    const QRect place = BesidePlace(anchor, size() + frame,
        std::max(minimumWidth(), minimumSizeHint().width()) + frame.width(),
        screen->availableGeometry());
    resize(place.size() - frame);
    move(place.topLeft());
}

// Escape closes the window, as it would a dialog; the text stays for the next opening.
void TTextPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
