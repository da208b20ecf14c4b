#pragma once
// "Password Dialog": asks for the QuickBooks mode's password when the mode is chosen.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TPasswordDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    QLineEdit* Password = nullptr;   // shows "*" for every character
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
