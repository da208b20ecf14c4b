#pragma once
// "Consolidating <report>": the ranges of a consolidation (days, machine numbers, store
// numbers), the poll type and reading area the report offers, and "Export to File". OK
// closes the dialog only when the ranges are whole numbers in order ("Options Not OK").

#include "shell/polls/consolidation.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class tEcrRpt;

class TfrmBaseConsOptions : public QDialog {
    Q_OBJECT
public:
    TfrmBaseConsOptions(QWidget* Owner, const tEcrRpt& ReportObject);

    static const QString kOptionsNotOk;   // "Options Not OK"

    QDateEdit* dtStart;
    QDateEdit* dtEnd;
    QLineEdit* edtFromReg;
    QLineEdit* edtToReg;
    QLineEdit* edtFromStore;
    QLineEdit* edtToStore;
    QComboBox* cboType;
    QComboBox* cboArea;
    QCheckBox* chkExport;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    int FirstMachine = 0, LastMachine = 0, FirstStore = 0, LastStore = 0;   // set by OK

    void btnOKClick();
    void btnCancelClick() { reject(); }
    // The chosen options (valid after OK).
    consolidation::Options options() const;
};
