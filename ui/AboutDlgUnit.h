#pragma once

#include <QDialog>

class UserDialogs;

// What the program is for, its version and a link to its web site.
class Tdlg_About : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_About(UserDialogs& dialogs, QWidget* parent = nullptr);

private:
    UserDialogs& m_dialogs;
};
