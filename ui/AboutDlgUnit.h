#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class UserDialogs;

// The maker's web site, with its scheme; set when building.
QString WebsiteAddress();

// What the program is for, its version and a link to its web site.
class Tdlg_About : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_About(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void lab_wwwLinkClick();

    UserDialogs& m_dialogs;
    QWidget* Panel1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* lab_version = nullptr;
    QLabel* lab_wwwLink = nullptr;
    QPushButton* OKBtn = nullptr;
};
