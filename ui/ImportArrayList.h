#pragma once

// The arrays an import reads, in the order of their list, each with the text of
// its first code. The array box and the first code field show the selected
// array of the list and change it; Add puts another array after the last, and
// Remove takes the selected one away. A new file starts from one array, the
// box's, which is the import of a single table.

#include "cimport/CTableImport.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The choices the array box offers for the current layout.
class ArrayChoices {
public:
    // The name to import for the box's row; empty for a plain list or none.
    virtual std::string_view name(int row) const = 0;
    // The box's row of that name, if the layout offers it.
    virtual std::optional<int> find(std::string_view name) const = 0;

protected:
    ~ArrayChoices() = default;
};

class ImportArrayList : public QObject {
    Q_OBJECT
public:
    ImportArrayList(const ArrayChoices& choices, QComboBox* arrays, QLineEdit* firstCode,
        QListWidget* list, QPushButton* add, QPushButton* remove, QObject* parent);

    // One array: the box's, from the field's first code.
    void restart();
    // The box chose another array, or the same one was listed again.
    void arrayChanged();
    // Another layout, which may not offer every array of the list.
    void layoutChanged(bool withFirstCodes);
    // Whether the layout offers every array of the list but the selected one,
    // which the box shows.
    bool othersFit() const;

    // Throws what ParseFirstCode throws, and ConversionError for an array
    // named twice; an empty first code follows the array before it.
    std::vector<vexil::CTableArray> arrays() const;

private:
    struct Row {
        std::string name;
        QString shown; // as the box showed it
        QString firstCode;
    };

    void btn_importArrayAddClick();
    void btn_importArrayRemoveClick();
    void lbx_importArraysChange(int row);
    // Shows the row in the box and the field.
    void select(int row);
    void firstCodeChange(const QString& text);
    void show(int row);
    void showAll();
    void updateButtons();
    QString rowText(const Row& row) const;

    const ArrayChoices& m_choices;
    QComboBox* m_arrays;
    QLineEdit* m_firstCode;
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    std::vector<Row> m_rows;
    int m_current = 0;
    bool m_withFirstCodes = false;
    // While the box and the field are set from the selected row.
    bool m_syncing = false;
};
