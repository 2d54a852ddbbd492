/*
 * Holds the rows of arrays an import will read and keeps the selected one, at m_current, in step
 * with the array box and the first code field. Edits there go into that row, while choosing a row
 * in the list sets both from it through select(), with m_syncing up so that their signals are not
 * taken for edits. There is at least one row and m_current is a valid index, which the methods
 * rely on when they index m_rows without a check.
 */
#include "ImportArrayList.h"

#include "Errors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

// The box and the field must be filled beforehand, as restart() copies them into the first row.
// The box's own signal is not connected here: its owner calls arrayChanged().
ImportArrayList::ImportArrayList(const ArrayChoices& choices, QComboBox* arrays,
    QLineEdit* firstCode, QListWidget* list, QPushButton* add, QPushButton* remove, QObject* parent)
    : QObject(parent)
    , m_choices(choices)
    , m_arrays(arrays)
    , m_firstCode(firstCode)
    , m_list(list)
    , m_add(add)
    , m_remove(remove)
{
    connect(m_add, &QPushButton::clicked, this, &ImportArrayList::btn_importArrayAddClick);
    connect(m_remove, &QPushButton::clicked, this, &ImportArrayList::btn_importArrayRemoveClick);
    connect(
        m_list, &QListWidget::currentRowChanged, this, &ImportArrayList::lbx_importArraysChange);
    connect(m_firstCode, &QLineEdit::textChanged, this, &ImportArrayList::firstCodeChange);
    restart();
}

void ImportArrayList::restart()
{
    m_rows.assign(1,
        Row { std::string(m_choices.name(m_arrays->currentIndex())), m_arrays->currentText(),
            m_firstCode->text() });
    m_current = 0;
    showAll();
}

void ImportArrayList::arrayChanged()
{
    if (m_syncing)
        return;
    Row& row = m_rows[static_cast<std::size_t>(m_current)];
    const std::string_view name = m_choices.name(m_arrays->currentIndex());
    const QString shown = m_arrays->currentText();
    // The choices may have changed around the same array, so the buttons are still brought up to
    // date.
    if (row.name == name && row.shown == shown)
        return updateButtons();
    row.name = std::string(name);
    row.shown = shown;
    show(m_current);
    updateButtons();
}

void ImportArrayList::layoutChanged(bool withFirstCodes)
{
    // Set before the rows are written again, because rowText() reads it.
    m_withFirstCodes = withFirstCodes;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        show(row);
    arrayChanged();
}

bool ImportArrayList::othersFit() const
{
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (static_cast<int>(row) != m_current && !m_choices.find(m_rows[row].name))
            return false;
    return true;
}

std::vector<vexil::CTableArray> ImportArrayList::arrays() const
{
    std::vector<vexil::CTableArray> arrays;
    for (const Row& row : m_rows) {
        // As the command line refuses a --name given twice.
        for (const vexil::CTableArray& before : arrays)
            if (before.name == row.name)
                throw vexil::ConversionError(
                    "The list of arrays to read names the array " + row.name + " twice");
        vexil::CTableArray array { row.name, std::nullopt };
        // A code typed under another layout stays in its row but is not parsed while the layout
        // takes none.
        if (m_withFirstCodes && !row.firstCode.isEmpty())
            array.firstCode = vexil::ParseFirstCode(row.firstCode.toStdString());
        arrays.push_back(std::move(array));
    }
    return arrays;
}

// The next array of the box after the selected one, going on from the code
// after it.
void ImportArrayList::btn_importArrayAddClick()
{
    // With five arrays and the box on row 4, next is 5, past the end: the new row repeats row 4,
    // and arrays() throws until one of the two is changed.
    const int next = m_arrays->currentIndex() + 1;
    const int row = next < m_arrays->count() && !m_choices.name(next).empty()
        ? next
        : m_arrays->currentIndex();
    // The row is stored before its item is selected, since setCurrentRow() signals
    // lbx_importArraysChange(), which ignores a row that m_rows does not have.
    m_rows.push_back(Row { std::string(m_choices.name(row)), m_arrays->itemText(row), QString() });
    m_list->addItem(rowText(m_rows.back()));
    m_list->setCurrentRow(static_cast<int>(m_rows.size()) - 1);
}

void ImportArrayList::btn_importArrayRemoveClick()
{
    if (m_rows.size() < 2)
        return;
    const int removed = m_current;
    m_rows.erase(m_rows.begin() + removed);
    // Of three rows, removing row 2 selects row 1; removing row 0 leaves index 0, now the former
    // row 1.
    m_current = std::min(removed, static_cast<int>(m_rows.size()) - 1);
    showAll();
}

void ImportArrayList::lbx_importArraysChange(int row)
{
    if (row >= 0 && static_cast<std::size_t>(row) < m_rows.size() && row != m_current)
        select(row);
}

void ImportArrayList::select(int row)
{
    const int before = m_current;
    m_current = row;
    const Row& shown = m_rows[static_cast<std::size_t>(row)];
    m_syncing = true;
    // An array the layout does not offer puts the box on row 0, and arrayChanged() below then
    // gives the selected row that array instead.
    m_arrays->setCurrentIndex(m_choices.find(shown.name).value_or(0));
    m_firstCode->setText(shown.firstCode);
    m_syncing = false;
    show(before);
    arrayChanged();
    show(row);
}

void ImportArrayList::firstCodeChange(const QString& text)
{
    if (m_syncing)
        return;
    m_rows[static_cast<std::size_t>(m_current)].firstCode = text;
    show(m_current);
}

void ImportArrayList::show(int row)
{
    if (QListWidgetItem* item = m_list->item(row))
        item->setText(rowText(m_rows[static_cast<std::size_t>(row)]));
}

void ImportArrayList::showAll()
{
    m_list->clear();
    for (const Row& row : m_rows)
        m_list->addItem(rowText(row));
    m_list->setCurrentRow(m_current);
    // The list's signal for m_current itself is ignored, so the box and the field are set here.
    select(m_current);
    updateButtons();
}

void ImportArrayList::updateButtons()
{
    m_add->setEnabled(!m_choices.name(m_arrays->currentIndex()).empty());
    m_remove->setEnabled(m_rows.size() > 1);
}

QString ImportArrayList::rowText(const Row& row) const
{
    // The selected row is recognised by its address, so callers must pass an element of m_rows,
    // not a copy.
    if (&row != &m_rows[static_cast<std::size_t>(m_current)] && !m_choices.find(row.name))
        return QStringLiteral("%1 (does not fit the layout)").arg(row.shown);
    if (!m_withFirstCodes || row.firstCode.isEmpty())
        return row.shown;
    return QStringLiteral("%1, from %2").arg(row.shown, row.firstCode);
}
