#pragma once

// The group "Assignment" of the export dialog: the bit number of each segment
// in its field, the name of the file the values came from or went to, Save,
// and Load with the board presets at its arrow. It holds the assignment for the
// whole run; the export and the import read it here.

#include "SegmentsUnit.h"
#include "formats/AssignmentFile.h"

#include <QObject>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QWidget;
class UserDialogs;

namespace vexil {
class FileOps;
}

class AssignmentPart : public QObject {
    Q_OBJECT
public:
    // Creates the controls in the group, and those of the point and the comma in
    // marks, at their places.
    AssignmentPart(QGroupBox* group, QGroupBox* marks, UserDialogs& dialogs);

    // Takes the fields' present values into Assignment and returns it. A text
    // that is not an integer, an empty one included, counts as bit 0 for a
    // segment and as not exported for the point and the comma.
    const vexil::Assignment& ReadAssignment();
    // The values the fields show now.
    vexil::Assignment ShownAssignment() const;
    // The name of the file the values came from or went to; "-" once a field
    // changed.
    QString AssignmentName() const;
    // The full name of that file; empty once a field changed.
    QString AssignmentFile() const { return m_file; }

    // Shows these values, from the named file ("-" for none), as a Load
    // would; the import hands over what it read with.
    void ShowAssignment(const vexil::Assignment& values, const QString& fileName);

    // The steps Save writes its file with; nullptr means the system's.
    void setFileOps(vexil::FileOps* ops) { m_fileOps = ops; }
    // Puts the segments' fields, Save, Load and the marks' fields after previous
    // in the keyboard order; returns the last of them.
    QWidget* ChainTabOrder(QWidget* previous) const;

private:
    void bbtn_assignmentSaveClick();
    void bbtn_assignmentLoadClick();
    void LoadAssignment(const QString& fileName);
    void FillLoadMenu();
    void AssignmentChange();
    // The values in the fields, the marks included.
    void ShowValues(const vexil::Assignment& values);
    void ShowName(const QString& fileName);
    QWidget* dialog() const;

    UserDialogs& m_dialogs;
    vexil::FileOps* m_fileOps = nullptr;
    vexil::Assignment Assignment = vexil::DefaultAssignment;
    // The full name last accepted in each file dialog.
    QString m_saveFileName;
    QString m_loadFileName;
    QString m_file;

    QGroupBox* grbx_assignment;
    // sed_segABit .. sed_segRBit, in the order of SegmentLetters.
    std::array<QSpinBox*, vexil::SegmentCount> m_segmentBits {};
    // sed_segDPBit and sed_segCommaBit, in the order of MarkMasks.
    std::array<QSpinBox*, vexil::MarkCount> m_markBits {};
    QLabel* lab_assignmentName = nullptr;
    QPushButton* bbtn_assignmentSave = nullptr;
    QPushButton* bbtn_assignmentLoad = nullptr;
    // From file... and the board presets, at Load's arrow.
    QMenu* mi_assignmentLoad = nullptr;
};
