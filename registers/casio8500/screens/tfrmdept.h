#pragma once
// The Casio 8500's department and sub-department screens, and its job code screen: grid and
// detail, their lists filled from the machine's own tables. The department's tax list
// follows the tax system of the machine's general program. The register keeps the records
// it has: no insert, no delete.
#include "shell/maint/tfrmbasemaintgriddetail.h"

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
struct GridColumn;
}  // namespace kit

// The department tax list of tax system `taxSystem` ("text<TAB>value"): 0 VAT/Single Tax,
// 1 US, 2 Canada, 3 Singapore; none for any other.
QStringList Casio8500TaxStatusEntries(int taxSystem);

class TfrmCasio8500GridDetail : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmCasio8500GridDetail(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    // A row the register cannot hold is refused with the file's own reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

protected:
    virtual QList<kit::GridColumn> GridColumns() const = 0;
    // Said in an error box when the table cannot be made; empty: "Error Opening the <file> table".
    virtual QString TableError() const { return {}; }
    // Before the table is opened: the lists.
    virtual void FillLists() {}
};

class TfrmEcrPrgCasio8500Dept : public TfrmCasio8500GridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500Dept(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* DBEdit1;             // "Dept Number" (the sub-department's "Sub Dept")
    kit::DbEdit* DBEdit2;             // "Description"
    kit::DbEdit* edtPrice1;           // "Price"
    kit::DbComboBox* wwDBComboBox1;   // "Receipt Type"
    kit::DbComboBox* cbTaxStatus;     // "Taxable Status": by the tax system
    kit::DbComboBox* wwDBComboBox7;   // "Selective Item"
    kit::DbComboBox* cbGroup;         // "Group Link"
    kit::DbComboBox* wwDBComboBox3;   // "Order Char Link": the order characters
    QList<kit::DbComboBox*> cbLists;  // "List Link 1" .. "List Link 4"
    kit::DbComboBox* wwDBComboBox13;  // "Multiple VLD"
    kit::DbComboBox* wwDBComboBox14;  // "Order Color"

protected:
    QList<kit::GridColumn> GridColumns() const override;
    void FillLists() override;
    QWidget* m_numberColumn;
};

class TfrmEcrPrgCasio8500SubDept : public TfrmEcrPrgCasio8500Dept {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500SubDept(QWidget* Owner, QWidget* HostPanel);
    kit::DbComboBox* cbDeptLink;      // "Dept Link": the departments

protected:
    QList<kit::GridColumn> GridColumns() const override;
    void FillLists() override;
};

class TfrmEcrPrgCasio8500JobCode : public TfrmCasio8500GridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500JobCode(QWidget* Owner, QWidget* HostPanel);
    kit::DbCheckBox* chkTipDeclare;   // "Tip Declaration Compulsory"

protected:
    QList<kit::GridColumn> GridColumns() const override;
    QString TableError() const override { return QStringLiteral("Error opening Job Code Table."); }
};
