#pragma once

#include "AssignmentFile.h"
#include "CharsetUnit.h"

#include <QDialog>

class UserDialogs;

// Export settings, the segment-to-bit assignment and "Start Export".
class Tdlg_cSourceFileExport : public QDialog {
    Q_OBJECT
public:
    Tdlg_cSourceFileExport(const vexil::Charset& charset, UserDialogs& dialogs,
        QWidget* parent = nullptr);

private:
    const vexil::Charset& m_charset;
    UserDialogs& m_dialogs;
};
