#pragma once
// The register's date and time: the PC's clock beside the date and time stored for the
// register, and which of the two to send ("sendCurrent": 1 the PC's, 2 the stored one).
// The table holds one row, made when the screen finds it empty.

#include "shell/maint/tfrmbasemaint.h"

class QDateEdit;

namespace kit {
class DbComboBox;
class DbDateEdit;
class DbTimeEdit;
}  // namespace kit

class TfrmBaseDateTime : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmBaseDateTime(QWidget* Owner, QWidget* HostPanel);

    QDateEdit* dtpComputerDate;        // the PC's date, read-only
    // The PC's time, read-only; a screen that binds it to a field (the PC's time when the
    // register's clock was saved) shows that field instead.
    kit::DbTimeEdit* dtpComputerTime;
    kit::DbDateEdit* dtpRegisterDate;  // "registerDate"
    kit::DbTimeEdit* wwDBSpinEdit1;    // "registerTime"
    kit::DbComboBox* cbxSendCurrent;   // "sendCurrent"

    virtual void tblToUseAfterOpen(kit::DataTable& DataSet);
    virtual void dtpRegisterDateChange();
    virtual void wwDBSpinEdit1Change();
    virtual void cbxSendCurrentChange();

protected:
    void showComputerTime();
};
