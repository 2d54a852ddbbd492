#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
class QRadioButton;

// Asks for the export target; the only one is a C source file.
class Tdlg_selectFormat : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_selectFormat(QWidget* parent = nullptr);
    // 0 for "C Source-File (Byte array)", -1 for no choice.
    int GetSelectedFormat() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* Bevel1 = nullptr;
    QRadioButton* rbtn_selection_1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
