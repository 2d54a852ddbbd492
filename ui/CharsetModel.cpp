/*
 * Serves the charset to a table view on demand and paints the cells and the header row. The model
 * copies no entries: data() reads the charset at each call, and the row count is the one thing
 * kept, since the view has to be told before and after it changes. The charset is therefore edited
 * first, and then updateRowCount(), entriesChanged() or reload() brings the count and the view
 * into line. The delegate gets a cell's text through the display role and the preview's segments
 * through SegmentWordRole. Cells and header sections share one text helper.
 */
#include "CharsetModel.h"

#include "SegmentPainter.h"
#include "SegmentsUnit.h"
#include "Utilities.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// The view places its rows at int pixel offsets: past that range it draws nothing.
static_assert(vexil::Charset::MaxEntries * CharsetModel::RowHeight
        <= static_cast<std::size_t>(std::numeric_limits<int>::max()),
    "the largest charset's rows must fit the view's height");

constexpr int TextMargin = 2;
constexpr double PreviewFactor = 0.2;
const QColor Silver(192, 192, 192);

QColor gridLineColor(const QWidget* widget, const QStyleOption* option)
{
    const QStyle* style = widget ? widget->style() : nullptr;
    if (!style)
        return QColor(Qt::lightGray);
    // The hint arrives as an int holding a packed ARGB colour, so it is cast back to QRgb before
    // it is unpacked.
    return QColor::fromRgba(
        static_cast<QRgb>(style->styleHint(QStyle::SH_Table_GridLineColor, option, widget)));
}

void drawCellText(QPainter& painter, const QRect& cell, const QString& text)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setClipRect(cell);
    painter.drawText(cell.adjusted(TextMargin, TextMargin, 0, 0),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

// The keyboard's frame around the selected row, drawn cell by cell inside the
// row's edges: filled pixels, which stay inside the cell at any scale.
void drawFocusFrame(QPainter& painter, const QRect& cell, int column, const QColor& colour)
{
    // The preview cell is still clipped when this runs; the caller's restore() brings its own clip
    // back.
    painter.setClipping(false);
    const int x = cell.left();
    const int y = cell.top();
    const int w = cell.width();
    const int h = cell.height();
    painter.fillRect(QRect(x, y, w, 1), colour);
    // The last pixel row inside the cell: with y = 33 and h = 32 it is 64, while 65 belongs to the
    // grid line.
    painter.fillRect(QRect(x, y + h - 1, w, 1), colour);
    // The index column is never selected, so the row's left edge falls to the code cell and its
    // right edge to the preview cell; the data cell between them gets only top and bottom.
    if (column == CharsetModel::CodeColumn)
        painter.fillRect(QRect(x, y, 1, h), colour);
    if (column == CharsetModel::PreviewColumn)
        painter.fillRect(QRect(x + w - 1, y, 1, h), colour);
}

} // namespace

CharsetModel::CharsetModel(const vexil::Charset& charset, QObject* parent)
    : QAbstractTableModel(parent)
    , m_charset(charset)
    , m_rows(targetRows())
{
}

int CharsetModel::targetRows() const
{
    const auto entries = m_charset.size();
    Q_ASSERT(entries <= vexil::Charset::MaxEntries);
    // No entries and one entry both give 1 row, five give 5. The cast cannot overflow, since the
    // assertion on MaxEntries * RowHeight above keeps MaxEntries within int.
    return static_cast<int>(std::max<std::size_t>(1, entries));
}

int CharsetModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so any valid parent answers 0.
    return parent.isValid() ? 0 : m_rows;
}

int CharsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant CharsetModel::data(const QModelIndex& index, int role) const
{
    // Checked against the charset, not m_rows: the single row of an empty charset exists in the
    // view but has no entry behind it.
    if (!index.isValid() || index.row() < 0
        || static_cast<std::size_t>(index.row()) >= m_charset.size())
        return {};
    const vexil::TCharEntry& entry = m_charset[static_cast<std::size_t>(index.row())];
    // Answered before the column is looked at, so every cell of an entry's row can supply the
    // word.
    if (role == SegmentWordRole)
        return QVariant::fromValue<uint>(entry.Data);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case IndexColumn:
        return QString::number(index.row());
    case CodeColumn:
        return QString::fromStdString(vexil::CodeCellText(entry.Code));
    case DataColumn:
        return QString::fromStdString(vexil::SegmentWordHex(entry.Data));
    default:
        return {};
    }
}

QVariant CharsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case IndexColumn:
        return QStringLiteral("Index");
    case CodeColumn:
        return QStringLiteral("Code");
    case DataColumn:
        return QStringLiteral("Data");
    case PreviewColumn:
        return QStringLiteral("Preview");
    default:
        return {};
    }
}

Qt::ItemFlags CharsetModel::flags(const QModelIndex& index) const
{
    // The index column takes no clicks, so a click on it leaves the selection alone.
    if (!index.isValid() || index.column() == IndexColumn)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CharsetModel::updateRowCount(int firstChangedRow)
{
    const int target = targetRows();
    // The last row present both before and after the change, taken before m_rows is updated.
    // Deleting entry 1 of 5 gives target 4 and lastKept 3: row 4 is removed and rows 1 to 3 are
    // redrawn. Appending to 5 entries gives lastKept 4 and firstChangedRow 5, so nothing is
    // redrawn. The first entry of an empty charset changes no row count and only redraws row 0.
    const int lastKept = std::min(target, m_rows) - 1;
    // Rows come and go at the end, so the selected row keeps its number and only
    // moves when its row disappears. The index column numbers the rows, so a row
    // taken out of the middle is the last row gone and the ones after it changed.
    if (target > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, target - 1);
        // The count has to change between the begin and end calls, because the view may ask for
        // rowCount() on either side of them.
        m_rows = target;
        endInsertRows();
    } else if (target < m_rows) {
        beginRemoveRows(QModelIndex(), target, m_rows - 1);
        m_rows = target;
        endRemoveRows();
    }
    if (firstChangedRow <= lastKept)
        entriesChanged(std::max(firstChangedRow, 0), lastKept);
}

void CharsetModel::entriesChanged(int firstRow, int lastRow)
{
    // Both rows must lie below m_rows, as index() gives an invalid index for a row outside the
    // table.
    emit dataChanged(index(firstRow, 0), index(lastRow, columnCount() - 1));
}

void CharsetModel::reload()
{
    // A reset makes attached views drop their selection and current index, so a row to be selected
    // has to be requested afterwards.
    beginResetModel();
    m_rows = targetRows();
    endResetModel();
}

void CharsetDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The index column takes no clicks and so counts as disabled; it is drawn in
    // the colours of the window's state all the same.
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(
        (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive);
    const bool fixed = index.column() == CharsetModel::IndexColumn;
    const bool selected = !fixed && (option.state & QStyle::State_Selected);
    const QRect& cell = option.rect;

    painter->save();
    const QColor background = fixed ? palette.color(QPalette::Button)
        : selected                  ? palette.color(QPalette::Highlight)
                                    : palette.color(QPalette::Base);
    const QColor foreground = fixed ? palette.color(QPalette::ButtonText)
        : selected                  ? palette.color(QPalette::HighlightedText)
                                    : palette.color(QPalette::Text);
    painter->fillRect(cell, background);
    painter->setPen(foreground);
    painter->setFont(option.font);

    if (index.column() == CharsetModel::PreviewColumn) {
        const QVariant word = index.data(CharsetModel::SegmentWordRole);
        // Invalid on the empty charset's row, which then shows only its background.
        if (word.isValid()) {
            const QColor colour = selected ? Silver : QColor(Qt::black);
            painter->setBrush(QBrush(colour, Qt::SolidPattern));
            painter->setPen(colour);
            painter->setClipRect(cell);
            DrawSegments(*painter, static_cast<vexil::SegmentWord>(word.toUInt()),
                cell.left() + TextMargin, cell.top() + TextMargin, PreviewFactor, m_marksShown);
        }
    } else {
        // A missing value turns into an empty string, for which drawCellText() draws nothing.
        drawCellText(*painter, cell, index.data(Qt::DisplayRole).toString());
    }
    // Drawn last, so that the frame lies over the cell's background and contents.
    if (selected && option.widget && option.widget->hasFocus())
        drawFocusFrame(*painter, cell, index.column(), palette.color(QPalette::HighlightedText));
    painter->restore();
}

QSize CharsetDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The height is RowHeight without the grid line's pixel.
    return QSize(64, 32);
}

CharsetHeaderView::CharsetHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
}

void CharsetHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    const QPalette& pal = palette();
    painter->fillRect(rect, pal.color(QPalette::Button));
    painter->setPen(pal.color(QPalette::ButtonText));
    painter->setFont(font());
    // The last pixel column and row are the grid's lines, as between the cells.
    const QRect cell(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
    const QString text = model()
        ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
        : QString();
    drawCellText(*painter, cell, text);
    QStyleOptionHeader option;
    initStyleOption(&option);
    painter->setPen(gridLineColor(parentWidget(), &option));
    // QRect's right and bottom are inclusive: a section at left 0 with width 64 has its line at x
    // = 63, the column left out of the text's cell.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
