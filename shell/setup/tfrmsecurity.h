#pragma once
// The users and their rights (Security table of the data folder). The rights are only
// kept: no login reads this table and no screen looks at the rights. The password is a
// plain text field; it is masked on screen (shown on demand) and left out of the export.

#include "engine/tableschema.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

class QToolButton;
namespace kit {
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbEdit;
}  // namespace kit

struct tSecurity {
    static ::FieldDefs FieldDefs();
    static ::IndexDefs IndexDefs();
    static const QString kTableName;   // "Security"
};

class TfrmSecurity : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmSecurity(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtEmpID;
    kit::DbEdit* edtFirstName;
    kit::DbEdit* edtLastName;
    kit::DbComboBox* cbSecurityLevel;
    kit::DbEdit* edtUserID;
    kit::DbEdit* edtPassword;          // masked until btnShowPassword is down
    QToolButton* btnShowPassword;      // "Show"
    kit::DbCheckBox* chkActive;        // "Currently Active"
    kit::DbDateEdit* dtpInactiveDate;
    kit::DbComboBox* cbMaintain;
    kit::DbComboBox* cbReports;
    kit::DbCheckBox* chkSendPrgs;      // "Send Programs To The Register"
    kit::DbCheckBox* chkSavePrgs;      // "Save Programs To The PC"

    // The table made or brought up to date (silently), help "security", header "Security".
    void FormShow() override;
};

// Installs the screen as the Setup page's "Security".
void installSecurityScreen();
