#pragma once
// The department screens of the Sharp 410 and 420, both ROMs: grid and detail, the tare
// list from the machine's scale tares, the print station on the second ROM only.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <array>

class QLabel;
class tEcrPrg;
namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
struct GridColumn;
}  // namespace kit

// The items of a department screen's tare list: `none` (value 0), then each row of the
// table of `tares` under the machine of `current` as "Description<TAB>TareNumber"; `none`
// alone, after saying so, when that table cannot be opened.
QStringList TareListItems(tEcrPrg& current, std::unique_ptr<tEcrPrg> tares, const QString& none);

class TfrmEcrPrgSharp410Dept : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410Dept(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtDeptNumber;
    kit::DbEdit* edtDescription;
    kit::DbComboBox* cbxDeptType;
    kit::DbComboBox* cbxRegistrationType;
    kit::DbEdit* edtCommissionGroup;
    kit::DbEdit* edtPrice;
    kit::DbComboBox* cbxSign;
    kit::DbComboBox* cbxAmtEntry;
    kit::DbEdit* edtHALO;
    kit::DbComboBox* cbxScaleEntry;
    kit::DbComboBox* cbxTareTable;
    kit::DbEdit* edtGroupNumber1;
    kit::DbEdit* edtAgeLimit;
    QLabel* lblDeptPrintStation;
    kit::DbComboBox* cbxDeptPrintStation;
    kit::DbCheckBox* chkItemVP;
    kit::DbCheckBox* chkFoodStamp;
    std::array<kit::DbCheckBox*, 4> chkTaxable;

    void FormShow() override;
    // A row the register cannot hold is refused with the reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

protected:
    // The scale-tare file of the same model, whose rows fill the tare list.
    virtual std::unique_ptr<tEcrPrg> CreateTareProgram() const;
    virtual QList<kit::GridColumn> GridColumns() const;

    QWidget* m_flags;   // the column of check boxes

private:
    void fillTareList();
};

class TfrmEcrPrgSharp410Dept2A : public TfrmEcrPrgSharp410Dept {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410Dept2A(QWidget* Owner, QWidget* HostPanel);

    kit::DbCheckBox* chkKP1Print;
    kit::DbCheckBox* chkKP2Print;
    kit::DbCheckBox* chkChit;

protected:
    QList<kit::GridColumn> GridColumns() const override;
};

class TfrmEcrPrgSharp420Dept : public TfrmEcrPrgSharp410Dept {
    Q_OBJECT
public:
    TfrmEcrPrgSharp420Dept(QWidget* Owner, QWidget* HostPanel);

protected:
    std::unique_ptr<tEcrPrg> CreateTareProgram() const override;
};

class TfrmEcrPrgSharp420Dept2A : public TfrmEcrPrgSharp410Dept2A {
    Q_OBJECT
public:
    TfrmEcrPrgSharp420Dept2A(QWidget* Owner, QWidget* HostPanel);

protected:
    std::unique_ptr<tEcrPrg> CreateTareProgram() const override;
};
