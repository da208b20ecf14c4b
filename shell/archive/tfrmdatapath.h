#pragma once
// Where archives go: each type's default folder, or one custom folder for all of them.
// Leaving the screen stores the choice; a custom folder that cannot be made keeps the screen.

#include "shell/archive/tfrmbasearchive.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmDataPath final : public TfrmBaseArchive {
    Q_OBJECT
public:
    explicit TfrmDataPath(QWidget* parent);

    void FormShow();
    void rgpPathOptionClick();
    void btnBrowseClick();
    void btnAddClick();   // "Make Folder": a sub-folder of the custom folder

    QRadioButton* customOption() const { return m_custom; }
    QLineEdit* location() const { return edtLocation; }
    QLineEdit* newFolder() const { return edtFolder; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QRadioButton* m_default = nullptr;
    QRadioButton* m_custom = nullptr;
    QLineEdit* edtLocation = nullptr;
    QPushButton* btnBrowse = nullptr;
    QLineEdit* edtFolder = nullptr;
    QPushButton* btnAdd = nullptr;
};
