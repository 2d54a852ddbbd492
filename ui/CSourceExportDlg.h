#pragma once

#include "CharsetUnit.h"
#include "cimport/CTableImport.h"
#include "formats/AssignmentFile.h"
#include "formats/CSourceWriter.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AssignmentPart;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class UserDialogs;

namespace vexil {
class FileOps;
}

// A file the export must not write over, and what it is to the user
// ("charset file"), as the refusal names it.
struct ExportInput {
    std::string role;
    std::filesystem::path path;
};

// Export settings, the segment-to-bit assignment and "Start Export". The dialog
// lives for the whole run, so every setting lasts from one opening to the next.
class Tdlg_cSourceFileExport : public QDialog {
    Q_OBJECT
public:
    Tdlg_cSourceFileExport(
        const vexil::Charset& charset, UserDialogs& dialogs, QWidget* parent = nullptr);

    // 0..4 for the checked layout button, in the order of TExportFormat; -1 for none.
    int GetExportFormat() const;
    // Every setting of the dialog at this moment, for an export now.
    vexil::CSourceSettings CurrentSettings();
    // The steps the export and the assignment Save write their files with;
    // nullptr means the system's.
    void setFileOps(vexil::FileOps* ops);

    // The group "Assignment", which holds the assignment for the run; the
    // import offers it too.
    const AssignmentPart& assignmentPart() const { return *m_assignment; }

    // Starts from what an import read with: its layout, byte order and first
    // array's name, and its assignment, shown as from assignmentFile (empty:
    // none, "-").
    void StartFromImport(const vexil::CTableSettings& settings, const QString& assignmentFile);

    // The files the charset came from, which no export may replace, by
    // whatever name it reaches them; the assignment's file is one too.
    void setInputs(std::vector<ExportInput> inputs) { m_inputs = std::move(inputs); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bbtn_startExportClick();
    // The array name as the C source spells it, in Windows-1252.
    std::string ArrayName() const;
    void showError(const std::exception& error);
    // Throws when the file is one of the inputs.
    void RefuseInputs(const std::filesystem::path& output) const;
    // The header beside the C file, or nothing when the user keeps a header of
    // their own there or the names do not allow one (said in a box).
    std::optional<std::filesystem::path> HeaderBeside(const std::filesystem::path& source);
    void createFormatControls();

    const vexil::Charset& m_charset;
    UserDialogs& m_dialogs;
    vexil::FileOps* m_fileOps = nullptr;

    AssignmentPart* m_assignment = nullptr;
    std::vector<ExportInput> m_inputs;
    // The full name last accepted in the export's file dialog.
    QString m_exportFileName;

    QButtonGroup* m_formatButtons = nullptr;
    QRadioButton* rbtn_byteArrayCode = nullptr;
    QRadioButton* rbtn_byteArrayWOCode = nullptr;
    QRadioButton* rbtn_wordArrayWOCode = nullptr;
    QRadioButton* rbtn_structArray = nullptr;
    QRadioButton* rbtn_indexedWordArray = nullptr;
    QCheckBox* chbx_highByteFirst = nullptr;
    QPlainTextEdit* memo_preceding = nullptr;
    QLineEdit* labed_arrayName = nullptr;
    QPlainTextEdit* memo_succeeding = nullptr;
    QPushButton* bbtn_startExport = nullptr;
    QCheckBox* chbx_header = nullptr;
    QCheckBox* chbx_stdint = nullptr;
    QLineEdit* labed_attribute = nullptr;
    QCheckBox* chbx_lfLineEnds = nullptr;
    QPushButton* OKBtn = nullptr;
};
