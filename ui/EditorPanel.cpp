#include "EditorPanel.h"

#include "CharsetDocument.h"
#include "CodeFields.h"
#include "ControlTable.h"
#include "ExportWindow.h"
#include "Icons.h"
#include "SegmentPainter.h"
#include "Utilities.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>

namespace {

constexpr int ZoomStep = 10;
constexpr int ZoomMin = 10;
constexpr int ZoomMax = 100;

using C = ControlPlace;
const ControlPlace EditorControls[] = {
    { C::Frame, "PaintPanel", "Panel1", { 13, 14, 105, 153 }, "", "" },
    { C::PaintBox, "PaintBox", "PaintPanel", { 1, 1, 103, 151 }, "", "Edit your character here!" },
    { C::Picture, "Image", "PaintPanel", { 3, 4, vexil::ReferenceWidth, vexil::ReferenceHeight },
        "", "" },
    { C::Button, "bbtn_fill", "Panel1", { 13, 176, 33, 25 }, "fill", "Set all segments on" },
    { C::Button, "bbtn_clear", "Panel1", { 49, 176, 33, 25 }, "clear", "Set all segments off" },
    { C::Button, "bbtn_invert", "Panel1", { 85, 176, 33, 25 }, "inv.",
        "Invert current state of the segments" },
    { C::GroupBox, "brbx_preview", "Panel1", { 128, 0, 153, 169 }, "Preview", "" },
    { C::PaintBox, "pbox_preview", "brbx_preview", { 8, 16, 137, 145 }, "",
        "Preview of the character" },
    { C::Button, "bbtn_decZoom", "Panel1", { 136, 176, 25, 25 }, "-", "Decrease preview size" },
    { C::Label, "lab_zoom", "Panel1", { 168, 182, 73, 13 }, "100%", "" },
    { C::Button, "bbtn_incZoom", "Panel1", { 248, 176, 25, 25 }, "+", "Increase preview size" },
    { C::GroupBox, "grbx_data", "Panel1", { 288, 0, 193, 169 }, "Data", "" },
    { C::Field, "labed_dataHex", "grbx_data", { 8, 32, 49, 21 }, "hex", "" },
    { C::ReadOnlyField, "labed_dataBin", "grbx_data", { 64, 32, 121, 21 }, "bin", "" },
    { C::Field, "labed_codeHex", "grbx_data", { 8, 88, 57, 21 }, "Code (hex)",
        "Enter hex (0x or $) or decimal value for code here" },
    { C::Box, "spbtn_code", "grbx_data", { 66, 88, 15, 20 }, "", "" },
    { C::Spin, "spbtn_codeUp", "spbtn_code", { 0, 0, 15, 10 }, "", "" },
    { C::Spin, "spbtn_codeDown", "spbtn_code", { 0, 10, 15, 10 }, "", "" },
    { C::ReadOnlyField, "labed_codeDec", "grbx_data", { 96, 88, 33, 21 }, "(dec)",
        "Displays decimal representation of hex and ASCII value of code" },
    { C::Field, "labed_codeAscii", "grbx_data", { 144, 88, 41, 21 }, "(ASCII)",
        "Enter ASCII character for code here" },
    // Bound to the Add and Change commands by the window.
    { C::Button, "bbtn_AddCharacter", "grbx_data", { 8, 137, 85, 25 }, "", "" },
    { C::Button, "bbtn_changeCharacter", "grbx_data", { 100, 136, 85, 25 }, "", "" },
};

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The keys of the picture, in one table: each segment's letter, then each
// mark's key, with the bit each toggles.
struct PartKey {
    char key;
    int bit;
    bool mark;
};
constexpr auto PartKeys = [] {
    std::array<PartKey, vexil::SegmentCount + vexil::MarkCount> keys {};
    for (int i = 0; i < vexil::SegmentCount; ++i)
        keys[static_cast<std::size_t>(i)]
            = { vexil::SegmentLetters[static_cast<std::size_t>(i)], i, false };
    for (int m = 0; m < vexil::MarkCount; ++m) {
        const auto mark = static_cast<std::size_t>(m);
        keys[vexil::SegmentCount + mark]
            = { vexil::MarkKeys[mark], std::countr_zero(vexil::MarkMasks[mark]), true };
    }
    return keys;
}();

// The part a typed text toggles: one character, a letter in either case.
const PartKey* FindPartKey(const QString& text)
{
    if (text.size() != 1 || text[0].unicode() > 0x7F)
        return nullptr;
    const char typed = static_cast<char>(text[0].toLower().unicode());
    const auto found = std::find_if(
        PartKeys.begin(), PartKeys.end(), [typed](const PartKey& key) { return key.key == typed; });
    return found == PartKeys.end() ? nullptr : &*found;
}

// Narrows the letter spacing of a field until its longest text fits, for fonts
// wider than the field was made for. Fonts that fit keep their spacing.
void FitText(QLineEdit* edit, const QString& longest)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels free on either side of its text.
    const int available
        = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
        - margins.left() - margins.right() - 4;
    edit->setFont(NarrowedFont(edit->font(), [&longest, available](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(longest) <= available;
    }));
}

// The region of an outline at full size and without offset.
QRegion HitRegion(std::span<const std::int32_t> outline)
{
    const vexil::TPointArray points = vexil::ScalePolygon(outline, 1.0);
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const vexil::TPoint& point : points)
        polygon.append(QPoint(point.X, point.Y));
    return QRegion(polygon, Qt::OddEvenFill);
}

} // namespace

EditorPanel::EditorPanel(QWidget* surface, CharsetDocument& document)
    : QObject(surface)
    , m_document(document)
{
    BuildControls(surface, EditorControls);
    PaintPanel = Control<QFrame>(surface, "PaintPanel");
    PaintBox = Control<TPaintBox>(surface, "PaintBox");
    Image = Control<ReferencePicture>(surface, "Image");
    brbx_preview = Control<QGroupBox>(surface, "brbx_preview");
    pbox_preview = Control<TPaintBox>(surface, "pbox_preview");
    lab_zoom = Control<QLabel>(surface, "lab_zoom");
    labed_dataHex = Control<QLineEdit>(surface, "labed_dataHex");
    labed_dataBin = Control<QLineEdit>(surface, "labed_dataBin");

    PaintPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PaintPanel->setLineWidth(1);
    // Its picture is rendered at the first paint, for the screen it is shown on.
    Image->hide();
    lab_zoom->setAlignment(Qt::AlignCenter);
    // A click gives the picture the keyboard for the segments' letters; Tab keeps
    // to the window's order, where the hex data field composes a whole word.
    PaintBox->setFocusPolicy(Qt::ClickFocus);
    PaintBox->installEventFilter(this);
    labed_dataHex->installEventFilter(this);
    UpdateDataDisplay();
    FitText(labed_dataHex, labed_dataHex->text());
    FitText(labed_dataBin, labed_dataBin->text());
    m_codeFields = new CodeFields(surface);

    connect(PaintBox, &TPaintBox::paint, this, &EditorPanel::PaintBoxPaint);
    connect(PaintBox, &TPaintBox::clicked, this, &EditorPanel::PaintBoxClick);
    connect(pbox_preview, &TPaintBox::paint, this, &EditorPanel::pbox_previewPaint);
    connect(labed_dataHex, &QLineEdit::returnPressed, this, &EditorPanel::labed_dataHexAccept);
    const struct {
        const char* name;
        vexil::SegmentWord (*change)(vexil::SegmentWord);
        const char* step;
    } changes[] = {
        { "bbtn_fill", [](vexil::SegmentWord) { return vexil::FillSegments(); }, "Fill" },
        { "bbtn_clear", [](vexil::SegmentWord) { return vexil::ClearSegments(); }, "Clear" },
        { "bbtn_invert", vexil::InvertSegments, "Invert" },
    };
    for (const auto& change : changes) {
        const auto rule = change.change;
        const QString step = QLatin1String(change.step);
        connect(Control<QPushButton>(surface, change.name), &QPushButton::clicked, this,
            [this, rule, step] { ChangeData(rule(m_currentData), step); });
    }
    connect(Control<QPushButton>(surface, "bbtn_decZoom"), &QPushButton::clicked, this,
        &EditorPanel::bbtn_decZoomClick);
    connect(Control<QPushButton>(surface, "bbtn_incZoom"), &QPushButton::clicked, this,
        &EditorPanel::bbtn_incZoomClick);
    m_document.setEditor(this);
    // The editing surface is the picture plus the bevel; the paint box inside it
    // then has the picture's coordinates.
    const int bevel = PaintPanel->frameWidth();
    PaintPanel->resize(vexil::ReferenceWidth + bevel, vexil::ReferenceHeight + bevel);
    PaintBox->setGeometry(PaintPanel->contentsRect());
    // The hit-test regions, at full size and without offset.
    for (int i = 0; i < vexil::SegmentCount; ++i)
        SegmentRegions[i] = HitRegion(vexil::SegmentPolygons[i]);
    for (int m = 0; m < vexil::MarkCount; ++m)
        MarkRegions[m] = HitRegion(vexil::MarkPolygons[m]);
}

QString EditorPanel::CodeText() const
{
    return m_codeFields->CodeText();
}

void EditorPanel::LoadEntry(vexil::TCharEntry entry)
{
    m_codeFields->SetCodeText(FromUtf8(vexil::CodeHexText4(entry.Code)));
    SetCurrentData(entry.Data);
}

void EditorPanel::ChangeData(vexil::SegmentWord data, const QString& step)
{
    if (data == m_currentData) {
        SetCurrentData(data);
        return;
    }
    // The history keeps the fields before and after the change and restores them.
    const EditorFields before = editorFields();
    SetCurrentData(data);
    m_document.pushEditorStep(before, step);
}

void EditorPanel::PaintBoxPaint(QPainter& painter)
{
    const QPixmap picture = Image->PictureAt(PaintBox->devicePixelRatioF());
    painter.fillRect(PaintBox->rect(), Qt::white);
    painter.drawPixmap(0, 0, picture);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    // The canvas's default pen: solid, black, one pixel.
    painter.setPen(QPen(Qt::black, 1));
    DrawSegments(painter, m_currentData, 0, 0, 1.0, m_marksShown);
    if (PaintBox->hasFocus()) {
        // The keyboard's frame along the edges, which show only the picture's
        // background; filled pixels, so that it lies inside the box at any scale.
        const int w = PaintBox->width();
        const int h = PaintBox->height();
        const QColor frame = PaintBox->palette().color(QPalette::Active, QPalette::Highlight);
        for (const QRect& line :
            { QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h) })
            painter.fillRect(line, frame);
    }
}

void EditorPanel::PaintBoxClick(QPoint position)
{
    vexil::SegmentWord data = m_currentData;
    for (int i = 0; i < vexil::SegmentCount; ++i) {
        if (SegmentRegions[i].contains(position))
            data = vexil::ToggleSegment(data, i);
    }
    for (int m = 0; m < vexil::MarkCount && m_marksShown; ++m) {
        if (MarkRegions[m].contains(position))
            data = static_cast<vexil::SegmentWord>(data ^ vexil::MarkMasks[m]);
    }
    ChangeData(data, QStringLiteral("Segment"));
}

bool EditorPanel::PaintBoxKey(const QKeyEvent& key)
{
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const PartKey* part = FindPartKey(key.text());
    if (!part)
        return false;
    if (part->mark)
        return ToggleMark(part->bit - vexil::SegmentCount);
    // The step a click on that part makes.
    ChangeData(vexil::ToggleSegment(m_currentData, part->bit), QStringLiteral("Segment"));
    return true;
}

// A word of the integer syntax that fits 16 bits; any other text gives the
// field back its word.
void EditorPanel::labed_dataHexAccept()
{
    if (!labed_dataHex->isModified())
        return;
    const auto value = vexil::TryParseInteger(labed_dataHex->text().toStdString());
    if (!value || *value < 0 || *value > 0xFFFF) {
        UpdateDataDisplay();
        return;
    }
    // The same word as before makes no step; the field shows it in its own form.
    ChangeData(static_cast<vexil::SegmentWord>(*value), QStringLiteral("Segment word"));
}

bool EditorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PaintBox) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            PaintBox->update();
        else if (event->type() == QEvent::KeyPress && PaintBoxKey(*static_cast<QKeyEvent*>(event)))
            return true;
    } else if (watched == labed_dataHex) {
        if (event->type() == QEvent::ShortcutOverride
            && PassesUndoKey(*labed_dataHex, *static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            UpdateDataDisplay();
            return true;
        }
        if (event->type() == QEvent::FocusOut
            && LeavesForAControl(*static_cast<QFocusEvent*>(event)))
            labed_dataHexAccept();
    }
    return QObject::eventFilter(watched, event);
}

bool EditorPanel::ToggleMark(int mark)
{
    if (!m_marksShown || mark < 0 || mark >= vexil::MarkCount)
        return false;
    ChangeData(static_cast<vexil::SegmentWord>(m_currentData ^ vexil::MarkMasks[mark]),
        QStringLiteral("Segment"));
    return true;
}

void EditorPanel::SetMarksShown(bool shown)
{
    m_marksShown = shown;
    Image->SetWithMarks(shown);
    PaintBox->update();
    pbox_preview->update();
}

void EditorPanel::pbox_previewPaint(QPainter& painter)
{
    // The frame's far lines lie on the second-last column and row; the last ones
    // keep the box's background. Lines are filled pixels, not a pen: at a scale
    // such as 1.5 a pen's line on the edge falls outside the box.
    const int w = pbox_preview->width();
    const int h = pbox_preview->height();
    painter.fillRect(
        QRect(1, 1, w - 3, h - 3), brbx_preview->palette().brush(brbx_preview->backgroundRole()));
    for (const QRect& line : { QRect(0, 0, w - 1, 1), QRect(0, h - 2, w - 1, 1),
             QRect(0, 0, 1, h - 1), QRect(w - 2, 0, 1, h - 1) })
        painter.fillRect(line, Qt::black);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    DrawSegments(painter, m_currentData, 0, 0, m_previewZoom / 100.0, m_marksShown);
}

void EditorPanel::bbtn_decZoomClick()
{
    // At the limit the value is set again unchanged: 20 goes to 10, and 10 stays. As steps and
    // limits are multiples of ten, a zoom that is one too cannot overshoot.
    SetZoom(m_previewZoom > ZoomMin ? m_previewZoom - ZoomStep : m_previewZoom);
}

void EditorPanel::bbtn_incZoomClick()
{
    SetZoom(m_previewZoom < ZoomMax ? m_previewZoom + ZoomStep : m_previewZoom);
}

void EditorPanel::SetZoom(int zoom)
{
    // Does not check the range itself; both callers stop at the limits.
    m_previewZoom = zoom;
    lab_zoom->setText(QString::asprintf("%d%%", m_previewZoom));
    pbox_preview->update();
}

// Edits, undo, redo and loading all set the word here, so the drawings and the fields cannot fall
// out of step with it. It records nothing for undo, which is why the undo step itself may call it.
void EditorPanel::SetCurrentData(vexil::SegmentWord data)
{
    m_currentData = data;
    PaintBox->update();
    pbox_preview->update();
    UpdateDataDisplay();
}

void EditorPanel::UpdateDataDisplay()
{
    labed_dataHex->setText(FromUtf8(vexil::SegmentWordHex(m_currentData)));
    labed_dataBin->setText(FromUtf8(vexil::SegmentWordBinary(m_currentData)));
}

EditorFields EditorPanel::editorFields() const
{
    return { m_codeFields->CodeText(), m_currentData };
}

void EditorPanel::showEditorFields(const EditorFields& fields)
{
    m_codeFields->ShowCodeText(fields.codeText);
    SetCurrentData(fields.data);
}
