#include "CharsetPanel.h"

#include "CharsetDocument.h"
#include "ControlTable.h"
#include "UserDialogs.h"
#include "Utilities.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace {

const QString InvalidCodeNotice
    = QStringLiteral("Code (hex) is no valid number.\nValid range is 0x00 to 0xFF.");
const QString NotSaved = QStringLiteral("not saved");

// Grid sections hold a cell and the grid line after it.
constexpr int GridColumnWidth = 64 + 1;
constexpr int GridHeaderHeight = 16 + 1;

using C = ControlPlace;
// The group box comes first because BuildControls finds each parent by name among the controls
// that already exist. Rectangles are relative to the parent, and the names must match those looked
// up in the constructor.
const ControlPlace CharsetControls[] = {
    { C::GroupBox, "grbx_Charset", "Panel1", { 8, 216, 473, 257 }, "Charset", "" },
    { C::Grid, "DrawGrid", "grbx_Charset", { 8, 16, 273, 217 }, "",
        "Current charset. Double-click a line to edit data of the appropriate character." },
    // Sized to their text below.
    { C::Label, "Label1", "grbx_Charset", { 8, 237, 0, 0 }, "Character count:", "" },
    { C::Label, "lab_characterCount", "grbx_Charset", { 96, 237, 0, 0 }, "0", "" },
    { C::Label, "lab_saved", "grbx_Charset", { 232, 236, 47, 13 }, "not saved", "" },
    // Bound to their commands by the window.
    { C::Button, "bbtn_moveUp", "grbx_Charset", { 320, 16, 113, 25 }, "", "" },
    { C::Button, "bbtn_moveDown", "grbx_Charset", { 320, 40, 113, 25 }, "", "" },
    { C::Button, "bbtn_deleteCharacter", "grbx_Charset", { 320, 88, 113, 25 }, "", "" },
    { C::Button, "bbtn_saveAs", "grbx_Charset", { 320, 176, 113, 25 }, "", "" },
    { C::Button, "bbtn_export", "grbx_Charset", { 320, 208, 113, 25 }, "", "" },
};

// Where the room beyond the layout's size goes: the grid and its box take it;
// the buttons beside the grid keep to its right edge, the labels under it to its
// bottom.
const struct {
    const char* name;
    bool grows;
    bool followsRight;
    bool followsBottom;
} Stretches[] = {
    { "grbx_Charset", true, false, false },
    { "DrawGrid", true, false, false },
    { "Label1", false, false, true },
    { "lab_characterCount", false, false, true },
    { "lab_saved", false, true, true },
    { "bbtn_moveUp", false, true, false },
    { "bbtn_moveDown", false, true, false },
    { "bbtn_deleteCharacter", false, true, false },
    { "bbtn_saveAs", false, true, false },
    { "bbtn_export", false, true, false },
};

} // namespace

CharsetPanel::CharsetPanel(QWidget* surface, CharsetDocument& document, UserDialogs& dialogs)
    : QObject(surface)
    , m_surface(surface)
    , m_document(document)
    , m_dialogs(dialogs)
{
    BuildControls(surface, CharsetControls);
    DrawGrid = Control<QTableView>(surface, "DrawGrid");
    lab_characterCount = Control<QLabel>(surface, "lab_characterCount");
    lab_saved = Control<QLabel>(surface, "lab_saved");

    auto* header = new CharsetHeaderView(DrawGrid);
    header->setObjectName(QStringLiteral("DrawGrid_header"));
    DrawGrid->setHorizontalHeader(header);
    DrawGrid->setModel(m_document.model());
    m_delegate = new CharsetDelegate(DrawGrid);
    DrawGrid->setItemDelegate(m_delegate);
    // Fixed sizes everywhere, so the view never measures its rows.
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(GridColumnWidth);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setFixedHeight(GridHeaderHeight);
    QHeaderView* rows = DrawGrid->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(CharsetModel::RowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The columns fit beside the vertical scroll bar but for the preview's empty
    // right edge; a horizontal bar would only hide part of the last row.
    DrawGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setTabKeyNavigation(false);
    DrawGrid->setCornerButtonEnabled(false);
    DrawGrid->setWordWrap(false);
    DrawGrid->setShowGrid(true);
    DrawGrid->setGridStyle(Qt::SolidLine);
    DrawGrid->installEventFilter(this);
    DrawGrid->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);
    SelectRow(1);
    connect(DrawGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &CharsetPanel::KeepRowSelected);
    connect(&m_document, &CharsetDocument::rowRequested, this, &CharsetPanel::SelectRow);
    // New, Open and Import replace the charset: the selected row keeps its number
    // where it can.
    connect(m_document.model(), &QAbstractItemModel::modelAboutToBeReset, this,
        [this] { m_rowBeforeReset = SelectedRow(); });
    connect(m_document.model(), &QAbstractItemModel::modelReset, this,
        [this] { SelectRow(m_rowBeforeReset); });

    auto* Label1 = Control<QLabel>(surface, "Label1");
    Label1->adjustSize();
    lab_characterCount->adjustSize();
    // The count follows its caption, however wide the font makes the caption.
    lab_characterCount->move(std::max(96, Label1->geometry().right() + 1 + 4), 237);
    lab_saved->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Right-aligned: a wider caption grows to the left.
    const QSize savedSize = lab_saved->sizeHint().expandedTo(lab_saved->size());
    lab_saved->setGeometry(lab_saved->geometry().right() + 1 - savedSize.width(), lab_saved->y(),
        savedSize.width(), savedSize.height());

    // The labels follow the document.
    const auto showCount = [this](int count) {
        lab_characterCount->setText(QString::number(count));
        lab_characterCount->adjustSize();
    };
    const auto showUnsaved
        = [this](bool unsaved) { lab_saved->setText(unsaved ? NotSaved : QString()); };
    connect(&m_document, &CharsetDocument::countChanged, this, showCount);
    connect(&m_document, &CharsetDocument::unsavedChanged, this, showUnsaved);
    showCount(static_cast<int>(m_document.charset().size()));
    showUnsaved(m_document.isUnsaved());

    for (const auto& stretch : Stretches)
        m_layoutPlaces.append(
            surface->findChild<QWidget*>(QLatin1String(stretch.name))->geometry());
    surface->installEventFilter(this);
}

// The surface's least size is the layout's; what it has beyond that goes to the grid.
void CharsetPanel::FollowSurface()
{
    const QSize least = m_surface->minimumSize();
    if (least.isEmpty())
        return;
    const int dx = std::max(0, m_surface->width() - least.width());
    const int dy = std::max(0, m_surface->height() - least.height());
    for (std::size_t i = 0; i < std::size(Stretches); ++i) {
        const auto& stretch = Stretches[i];
        auto* control = m_surface->findChild<QWidget*>(QLatin1String(stretch.name));
        const QRect& place = m_layoutPlaces[static_cast<qsizetype>(i)];
        if (stretch.grows)
            control->setGeometry(place.adjusted(0, 0, dx, dy));
        else
            control->move(place.topLeft()
                + QPoint(stretch.followsRight ? dx : 0, stretch.followsBottom ? dy : 0));
    }
}

int CharsetPanel::SelectedRow() const
{
    // Reads the current index, not the selection, so the row is still known in the moment after it
    // has been deselected.
    const QModelIndex current = DrawGrid->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void CharsetPanel::SetMarksShown(bool shown)
{
    m_delegate->setMarksShown(shown);
    DrawGrid->viewport()->update();
}

void CharsetPanel::SelectRow(int row)
{
    // The model has at least one row, so the clamp's bounds are in order, and an empty charset
    // selects its empty row. The current cell is put in the code column because the index column
    // cannot be selected; the Rows flag extends the selection over the row.
    const int target = std::clamp(row, 1, m_document.model()->rowCount());
    DrawGrid->selectionModel()->setCurrentIndex(
        m_document.model()->index(target - 1, CharsetModel::CodeColumn),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The grid always shows one selected row, as a row can be moved away from but
// never deselected.
void CharsetPanel::KeepRowSelected()
{
    // Selecting raises selectionChanged again, but then there is a selection and the second call
    // does nothing.
    if (!DrawGrid->selectionModel()->hasSelection())
        SelectRow(SelectedRow());
}

bool CharsetPanel::IsEntryRow(int row) const
{
    // Row 1 of an empty charset can be selected but holds no entry, which is what the commands
    // test for here.
    return row >= 1 && static_cast<std::size_t>(row) <= m_document.charset().size();
}

bool CharsetPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::Resize)
        FollowSurface();
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == DrawGrid->viewport() || watched == DrawGrid->horizontalHeader()->viewport())
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        DrawGridDblClick();
    } else if (watched == DrawGrid && event->type() == QEvent::KeyPress) {
        // Home and End go to the first and last entry, as Ctrl+Home and Ctrl+End do.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End)
            && key->modifiers() == Qt::NoModifier) {
            SelectRow(key->key() == Qt::Key_Home ? 1 : m_document.model()->rowCount());
            DrawGrid->scrollTo(DrawGrid->currentIndex());
            return true;
        }
        // Enter loads the selected row into the editor, as a double click does.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            DrawGridDblClick();
            return true;
        }
    } else if (watched == DrawGrid
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The selected row shows whether the grid has the keyboard.
        DrawGrid->viewport()->update();
    }
    return QObject::eventFilter(watched, event);
}

void CharsetPanel::DrawGridDblClick()
{
    const int row = SelectedRow();
    if (IsEntryRow(row))
        emit entryActivated(m_document.charset()[static_cast<std::size_t>(row - 1)]);
}

// Needs no entry row, unlike the other commands, so it also works on an empty charset. Text that
// does not parse brings the notice and leaves the charset as it was.
void CharsetPanel::Add(const QString& codeText, vexil::SegmentWord data)
{
    const std::string text = codeText.toStdString();
    if (!vexil::TryParseInteger(text)) {
        m_dialogs.showNotice(m_surface, InvalidCodeNotice);
        return;
    }
    const auto code = static_cast<std::uint8_t>(vexil::ParseInteger(text));
    m_document.append({ code, data }, SelectedRow());
}

void CharsetPanel::Change(const QString& codeText, vexil::SegmentWord data)
{
    const int row = SelectedRow();
    if (!IsEntryRow(row))
        return;
    const auto code = static_cast<std::uint8_t>(vexil::ParseInteger(codeText.toStdString()));
    m_document.overwrite(static_cast<std::size_t>(row - 1), { code, data }, row);
}

void CharsetPanel::Delete()
{
    const int row = SelectedRow();
    if (!IsEntryRow(row))
        return;
    m_document.remove(static_cast<std::size_t>(row - 1), row);
}

void CharsetPanel::MoveUp()
{
    const int row = SelectedRow();
    // The first entry has no row above it to change places with, and the empty row has no entry to
    // move.
    if (row <= 1 || !IsEntryRow(row))
        return;
    m_document.moveUp(static_cast<std::size_t>(row - 1), row);
}

void CharsetPanel::MoveDown()
{
    const int row = SelectedRow();
    // The last entry has nowhere to go: in a charset of 5, row 5 stops here while row 4 passes on
    // index 3.
    if (!IsEntryRow(row) || static_cast<std::size_t>(row) >= m_document.charset().size())
        return;
    m_document.moveDown(static_cast<std::size_t>(row - 1), row);
}
