#pragma once

// How a C table is read into a charset: its layout, byte order, array, first
// code and segment assignment. The dialog lives for the whole run, so its
// settings last from one import to the next; the arrays are those of the file
// being imported.

#include "AssignmentFile.h"
#include "CTableImport.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tdlg_import : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_import(QWidget* parent = nullptr);

    // Offers the arrays of the file about to be read (none: a plain list of
    // numbers) and, beside the board presets, the export dialog's assignment
    // by the name it shows there.
    void Prepare(const std::vector<std::string>& arrays, const QString& exportAssignmentName);

    // The chosen settings; exportAssignment stands for the export dialog's
    // choice. Throws ConversionError for a first code that is no code, and
    // what reading a preset throws.
    vexil::CTableSettings Settings(const vexil::Assignment& exportAssignment) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cbx_importLayoutChange();
    void FillArrays();
    vexil::TExportFormat Layout() const;

    std::vector<std::string> m_arrays;

    QLabel* lab_importLayout = nullptr;
    QComboBox* cbx_importLayout = nullptr;
    QCheckBox* chbx_importHighByteFirst = nullptr;
    QLabel* lab_importArray = nullptr;
    QComboBox* cbx_importArray = nullptr;
    QLabel* lab_importFirstCode = nullptr;
    QLineEdit* led_importFirstCode = nullptr;
    QLabel* lab_importAssignment = nullptr;
    QComboBox* cbx_importAssignment = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
