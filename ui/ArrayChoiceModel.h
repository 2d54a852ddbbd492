#pragma once

// The choices of the import dialog's array list.

#include "ExportText.h"
#include "ImportArrayList.h"
#include "cimport/CArrayList.h"
#include "formats/CLayouts.h"

#include <QAbstractListModel>
#include <QString>

#include <algorithm>
#include <optional>
#include <string_view>

namespace import_detail {

// The choices of the array list for the chosen layout, viewed in the list as
// it grows: rows are only appended while the file is read, so the box never
// copies the names and keeps its choice.
class ArrayChoiceModel : public QAbstractListModel, public ArrayChoices {
public:
    ArrayChoiceModel(const vexil::CArrayList& arrays, QObject* parent)
        : QAbstractListModel(parent)
        , m_arrays(arrays)
    {
    }

    void setFormat(vexil::TExportFormat format)
    {
        beginResetModel();
        m_format = format;
        m_shown = m_arrays.choiceCount(format);
        endResetModel();
    }

    // The list grew, or the reading ended. True when the rows were replaced.
    bool update(bool listing)
    {
        const std::size_t count = m_arrays.choiceCount(m_format);
        if (m_shown == 0 && (count > 0 || listing != m_listing)) {
            beginResetModel();
            m_shown = count;
            m_listing = listing;
            endResetModel();
            return true;
        }
        m_listing = listing;
        if (count > m_shown) {
            beginInsertRows(QModelIndex(), static_cast<int>(m_shown), static_cast<int>(count - 1));
            m_shown = count;
            endInsertRows();
        }
        return false;
    }

    // The located error that ended the reading early; empty for none.
    // The rows show it once update() or setFormat() brings them up to date.
    void setReadError(const QString& error) { m_readError = error; }

    void restart(bool listing)
    {
        beginResetModel();
        m_readError.clear();
        m_shown = m_arrays.choiceCount(m_format);
        m_listing = listing;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(std::max<std::size_t>(m_shown, 1));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        return text(index.row());
    }

    QString text(int row) const
    {
        if (m_shown == 0)
            return EmptyText();
        return ErrorMessageText(name(row));
    }

    // The name to import; empty for a plain list.
    std::string_view name(int row) const override
    {
        if (m_shown == 0 || row < 0 || static_cast<std::size_t>(row) >= m_shown)
            return {};
        return m_arrays.choice(m_format, static_cast<std::size_t>(row));
    }

    std::optional<int> find(std::string_view name) const override
    {
        const auto found = m_arrays.findChoice(m_format, name);
        if (!found || *found >= m_shown)
            return std::nullopt;
        return static_cast<int>(*found);
    }

    bool importable(int row) const
    {
        return m_shown > 0 ? row >= 0 && static_cast<std::size_t>(row) < m_shown : plainList();
    }

private:
    // The one row of a list without choices: reading, a plain list, or none.
    QString EmptyText() const;
    bool plainList() const
    {
        return !m_listing && !m_arrays.sawBrace
            && vexil::Layouts[static_cast<std::size_t>(m_format)].tableCount == 1;
    }

    const vexil::CArrayList& m_arrays;
    vexil::TExportFormat m_format = vexil::DefaultExportFormat;
    std::size_t m_shown = 0;
    bool m_listing = false;
    QString m_readError;
};

} // namespace import_detail
