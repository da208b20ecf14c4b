#pragma once
// "Consolidating <report>": the ranges of a consolidation (days, machine numbers, store
// numbers), the poll type and reading area the report offers, and "Export to File". A range's
// ends are read as every typed number is: whole machine and store numbers, the last no lower
// than the first; what is not is refused as its box is left and at OK, naming the box and
// quoting the text, as is an end date before the start. OK closes the dialog only then.

#include "shell/polls/consolidation.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class tEcrRpt;
namespace kit {
class NumberBox;
}

class TfrmBaseConsOptions : public QDialog {
    Q_OBJECT
public:
    TfrmBaseConsOptions(QWidget* Owner, const tEcrRpt& ReportObject);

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

private:
    kit::NumberBox* m_fromReg;
    kit::NumberBox* m_toReg;
    kit::NumberBox* m_fromStore;
    kit::NumberBox* m_toStore;
};
