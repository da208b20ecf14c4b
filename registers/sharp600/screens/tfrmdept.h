#pragma once
// The department and department-group screens of the Sharp 600 and 700 (each model's own
// tables): departments in a grid with a detail panel, the tare list from the same model's
// scale table, HALO and LALO checked as they are left; the nine groups edited in place.
#include "shell/maint/tfrmbasemaintgrid.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <array>

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
}  // namespace kit

class TfrmEcrPrgSharp600Dept : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600Dept(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtDeptNumber;
    kit::DbEdit* edtDescription;
    kit::DbEdit* edtPrice;
    kit::DbComboBox* cbTareTable;
    kit::DbComboBox* cbxScaleEntry;
    kit::DbComboBox* cbxDeptType;
    kit::DbComboBox* cbxAmtEntry;
    kit::DbComboBox* cbxRegistrationType;
    kit::DbComboBox* cbxSign;
    kit::DbEdit* edtHalo;
    kit::DbEdit* edtLalo;
    kit::DbEdit* edtServerGroup;
    kit::DbEdit* edtGroup;
    std::array<kit::DbEdit*, 3> edtOutputKP;
    kit::DbEdit* edtAgeLimit;
    kit::DbEdit* edtKeyData;

    void FormShow() override;
    // Stamps DtModified; a row the register cannot hold is refused with the reason. A Halo
    // or Lalo past 97 is refused as its box or cell is left, by the file's limit.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp600DeptGroup : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600DeptGroup(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
