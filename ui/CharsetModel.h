#pragma once

// The charset grid: a table model over the one Charset, a delegate that paints
// its cells and a header that paints the header row. The model is virtual:
// cells are made from the charset when the view asks for them, so painting costs
// only the visible rows whatever the size of the charset.

#include "CharsetUnit.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QHeaderView>

// Rows are the data rows of the grid (the header row is the view's horizontal
// header): max(1, number of entries), so an empty charset shows one empty row.
// Column 0 is the index column, drawn like the header and never selected.
class CharsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IndexColumn = 0, CodeColumn = 1, DataColumn = 2, PreviewColumn = 3 };
    // The segment word of an entry row; no value on an empty row.
    static constexpr int SegmentWordRole = Qt::UserRole + 1;
    // A row's height in the view: the cell and the grid line under it.
    static constexpr int RowHeight = 32 + 1;

    explicit CharsetModel(const vexil::Charset& charset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The document tells the model what it changed in the charset.
    // After entries were inserted or deleted: grows or shrinks the rows at the end
    // to the row count rule and redraws the remaining rows from the given row on.
    void updateRowCount(int firstChangedRow);
    // After entries were overwritten or exchanged in place.
    void entriesChanged(int firstRow, int lastRow);
    // After the whole charset was replaced.
    void reload();

private:
    int targetRows() const;

    const vexil::Charset& m_charset;
    int m_rows = 1;
};

// Paints one cell: the text at (left + 2, top + 2) over the cell's background,
// and in the preview column the entry's segments at a fifth of their size, black,
// or silver in the selected row; with the marks shown, the point and the comma
// too.
class CharsetDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void setMarksShown(bool shown) { m_marksShown = shown; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_marksShown = false;
};

// The header row, drawn like the index column: button face, text at (left + 2,
// top + 2) and the grid's lines.
class CharsetHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CharsetHeaderView(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
