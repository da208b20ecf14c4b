#pragma once
// The Casio 6500's department screen: the departments in a grid, and their settings on two
// pages, "Page 1" (numbers, limits, links and the lists) and "Page 2" (the check boxes).
// Each check box stores the value its bit has in the register's settings byte ("Taxable 3"
// 4 when ticked; "Enable in Reg 1 Mode" 0 when ticked, 4 when clear); "Food Stamp" stores 16,
// its bit's value in the record, so a ticked box is never refused at the post.
#include "shell/maint/tfrmbasemaintgriddetailtab.h"

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
struct GridColumn;
}  // namespace kit

class TfrmEcrPrgCasio6500Dept : public TfrmBaseMaintGridDetailTab {
    Q_OBJECT
public:
    TfrmEcrPrgCasio6500Dept(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtDeptNumber;       // "Dept Number"
    kit::DbEdit* edtDescription;      // "Description"
    kit::DbEdit* edtPrice1;           // "Unit Price"
    kit::DbComboBox* cbScaleEntry;    // "Registration Status"
    QList<kit::DbCheckBox*> checks;   // "Page 2", in the order of the page

    void FormShow() override;
    // A department the register cannot hold is refused with the file's own reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    static QList<kit::GridColumn> GridColumns();
};
