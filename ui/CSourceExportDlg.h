#pragma once

#include "CharsetUnit.h"
#include "formats/AssignmentFile.h"
#include "formats/CSourceWriter.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class UserDialogs;

namespace vexil {
class FileOps;
}

// Export settings, the segment-to-bit assignment and "Start Export". The dialog
// lives for the whole run, so every setting lasts from one opening to the next.
class Tdlg_cSourceFileExport : public QDialog {
    Q_OBJECT
public:
    Tdlg_cSourceFileExport(
        const vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent = nullptr);

    // 0..3 for the checked layout button, in the order of TExportFormat; -1 for none.
    int GetExportFormat() const;
    // Takes the spin edits' present values into Assignment. A text that is not an
    // integer, an empty one included, counts as bit 0.
    void ReadAssignment();
    // Every setting of the dialog at this moment, for an export now.
    vexil::CSourceSettings CurrentSettings();
    // The steps the export and the assignment Save write their files with;
    // nullptr means the system's.
    void setFileOps(vexil::FileOps* ops) { m_fileOps = ops; }

    // The assignment the bit fields show now, and the name of the file it came
    // from or went to ("-" once a field changed), as the import offers it.
    vexil::Assignment ShownAssignment() const { return spinValues(); }
    QString AssignmentName() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bbtn_startExportClick();
    void bbtn_assignmentSaveClick();
    void bbtn_assignmentLoadClick();
    void LoadAssignment(const QString& fileName);
    void FillLoadMenu();
    void AssignmentChange();
    vexil::Assignment spinValues() const;
    // The array name as the C source spells it, in Windows-1252.
    std::string ArrayName() const;
    void showError(const std::exception& error);
    // The header beside the C file, or nothing when the user keeps a header of
    // their own there or the names do not allow one (said in a box).
    std::optional<std::filesystem::path> HeaderBeside(const std::filesystem::path& source);
    void createFormatControls();
    void createAssignmentControls();

    const vexil::Charset& m_charset;
    UserDialogs& m_dialogs;
    vexil::FileOps* m_fileOps = nullptr;

    vexil::Assignment Assignment = vexil::DefaultAssignment;
    // The full name last accepted in each file dialog.
    QString m_exportFileName;
    QString m_assignmentSaveFileName;
    QString m_assignmentLoadFileName;

    QGroupBox* grbx_format = nullptr;
    QButtonGroup* m_formatButtons = nullptr;
    QRadioButton* rbtn_byteArrayCode = nullptr;
    QRadioButton* rbtn_byteArrayWOCode = nullptr;
    QRadioButton* rbtn_wordArrayWOCode = nullptr;
    QRadioButton* rbtn_structArray = nullptr;
    QLabel* Label19 = nullptr;
    QCheckBox* chbx_highByteFirst = nullptr;
    QLabel* Label21 = nullptr;
    QPlainTextEdit* memo_preceding = nullptr;
    QLineEdit* labed_arrayName = nullptr;
    QLabel* Label20 = nullptr;
    QPlainTextEdit* memo_succeeding = nullptr;
    QPushButton* bbtn_startExport = nullptr;
    QCheckBox* chbx_header = nullptr;
    QPushButton* OKBtn = nullptr;

    QGroupBox* grbx_assignment = nullptr;
    QLabel* Image1 = nullptr;
    // sed_segABit .. sed_segRBit, in the order of SegmentLetters.
    std::array<QSpinBox*, vexil::SegmentCount> m_segmentBits {};
    QLabel* lab_assignmentName = nullptr;
    QPushButton* bbtn_assignmentSave = nullptr;
    QPushButton* bbtn_assignmentLoad = nullptr;
    // From file... and the board presets, at Load's arrow.
    QMenu* mi_assignmentLoad = nullptr;
};
