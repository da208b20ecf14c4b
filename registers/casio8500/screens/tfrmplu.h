#pragma once
// The Casio 8500's PLU screen: every PLU in a grid over the pages "Polling 1" to "Polling 3"
// and the inventory pages; group, pulldown group, department, sub-department, set menu and
// order character chosen by name from the machine's own tables; the PLU count brought to
// the register's allocation when the screen is shown; and "Tools" with "Item Update" (one
// field of the selected PLUs), "Template Update" (a template's settings over a run of
// existing PLUs) and "Verify", the data check that also runs when the screen closes after
// a change. The PLU template screen derives from it.
#include "registers/casio8500/screens/allocationmatch.h"
#include "shell/maint/tfrmbaseplu.h"

#include <optional>

class TfrmInvtItems;
namespace kit {
class DbCheckBox;
struct GridColumn;
}

class TfrmEcrPrgCasio8500Plu : public TfrmBasePLU {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500Plu(QWidget* Owner, QWidget* HostPanel);

    // --- components: "Polling 1" -------------------------------------------------------------
    kit::DbComboBox* wwDBComboBox1;   // "Receipt Type"
    kit::DbComboBox* wwDBComboBox2;   // "Item Type"
    kit::DbComboBox* cbGroup;         // "Group": " " (0), then the groups
    kit::DbComboBox* cbDept;          // "Department"
    kit::DbComboBox* cbSubDept;       // "Sub-Dept"
    kit::DbComboBox* cbTaxStatus;     // "Taxable Status": "Non Tax" (1), "T/S 1" (2) .. "T/S 7" (8)
    kit::DbComboBox* wwDBComboBox7;   // "Selective Item"
    kit::DbEdit* wwDBEdit5;           // "Random"
    kit::DbEdit* wwDBEdit6;           // "Number of Bon"
    kit::DbComboBox* cbOrderChar;     // "Order Char Link"
    kit::DbComboBox* cbSetMenuLink;   // "Set Menu Link"
    kit::DbCheckBox* DBCheckBox17;    // "Scalable Item"
    kit::DbEdit* edtTareTable;        // "Tare Table"
    // --- "Polling 2" -----------------------------------------------------------------------------
    QWidget* pnlPage1;
    QList<kit::DbComboBox*> cbLists;  // "List Link 1" .. "List Link 4": "None" (0), then the pulldown groups
    kit::DbComboBox* wwDBComboBox13;  // "Multiple VLD"
    kit::DbComboBox* wwDBComboBox14;  // "Order Color"
    // --- "Polling 3" -----------------------------------------------------------------------------
    QWidget* pnlOtherPrgs;
    kit::DbCheckBox* cbxScanCode;     // "Link PLU Scan Code"
    kit::DbEdit* edtScanCode;
    kit::DbCheckBox* cbxShiftPlu;     // "Shift PLU"
    QWidget* pnlShiftPLU;             // "Price 2" .. "Price 8"
    kit::DbCheckBox* cbxPlu2nd;       // "PLU 2nd At"
    QWidget* pnlPlu2ndAt;
    kit::DbComboBox* cbPlu2ndAtGroup;
    kit::DbComboBox* cbPlu2ndAtDept;
    kit::DbComboBox* cbPlu2ndAtSubDept;
    kit::DbComboBox* cbPlu2ndAtTax;
    TfrmInvtItems* InvtItems = nullptr;

    // The PLU records the register's allocation grants; nothing when the allocation table
    // has no row for the PLU file (then the count is not matched).
    std::optional<int> AllocatedCount;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void tcPagesChange(int index);
    void cbxScanCodeClick();
    void cbxShiftPluClick();
    void cbxPlu2ndClick();
    // "Template Update": a template's settings over the PLUs of a run of codes, each named
    // "PLU <code>"; codes without a PLU are skipped.
    void MassCreate1Click() override;
    bool DataCheck() override;
    // A PLU the register cannot hold is refused with the PLU file's own reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

protected:
    // Whether the screen edits the PLU file itself (the allocation applies to it only).
    virtual bool MatchesAllocation() const { return true; }
    virtual QList<kit::GridColumn> GridColumns() const;
    std::span<const PluFieldRule> Rules() const override;

private:
    void buildLookups();
    void matchAllocation();
};
