#pragma once
// Archives the PLU and UPC tables of the program ids the user checks, or of all of them.

#include "shell/archive/tfrmbasearchive.h"

class QListWidget;
class QPushButton;

class TfrmPLUArchive final : public TfrmBaseArchive {
    Q_OBJECT
public:
    TfrmPLUArchive(QWidget* parent, archive::TdmArchive& dm);

    void FormShow();   // fills the list from the data folder
    void btnArchiveClick();
    void btnArchiveAllClick();

    QListWidget* programIds() const { return lstProgramIds; }

private:
    void archiveMasks(const QStringList& masks);
    archive::TdmArchive& m_dm;
    QListWidget* lstProgramIds = nullptr;
};
