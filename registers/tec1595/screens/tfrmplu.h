#pragma once
// The TEC 1595's PLU screen ("PLU") and PLU template screen ("PLU Template").
//
// PLU: every PLU in a grid (several rows may be selected; the corner button "*" selects or
// clears them all) over two pages of its settings and the four inventory pages; the linked
// department, PLU group and link table chosen from the machine's own tables (read again at
// every show, each table made when missing: a table that cannot be made says so and leaves
// its list empty); "Tools" with "Mass Update", "Mass Create" (from the PLU templates) and
// "Verify"; the data check that must pass before the screen closes after a change; a weight
// unit above 10 brought down to 10 after an import. A PLU the register cannot hold is refused
// at its post with the file's reason.
//
// PLU Template: the same pages over the template table, the code kept in TemplateCode under
// "Template Number", only the two polling pages, its own data check (no class refresh, no
// duplicate search) and no Mass Create (a template is not made from templates). New templates
// take the next template number, kept at the last template's + 1 when shown and after a delete.
#include "shell/maint/tfrmbaseplu.h"

class TfrmInvtItems;

class TfrmEcrPrgTEC1595PLU : public TfrmBasePLU {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595PLU(QWidget* Owner, QWidget* HostPanel);

    QWidget* pnlPage1;                  // "Polling2": the status and tax flags
    kit::DbComboBox* cbLinkedDept;      // DeptNumber: "Description<TAB>DeptNumber", button: the browser
    kit::DbComboBox* cbGroupNumber;     // "PLU Group Table"
    kit::DbComboBox* cbLinkPLU;         // "Link PLU Table"
    kit::DbComboBox* cbTareTable;
    kit::DbComboBox* cbWeightUnit;      // "Unit Weight Table"
    kit::DbEdit* edtUnitPrice;
    kit::DbEdit* edtWholeQty;
    kit::DbEdit* edtMixMatch;
    kit::DbEdit* edtDollarDisc;
    kit::DbEdit* edtTare2Rate;
    TfrmInvtItems* InvtItems = nullptr;

    void FormShow() override;
    void LoadInventory();
    void tcPagesChange(int index);
    void grdDataIButtonClick();
    void cbLinkedDeptDropDown();
    void MassCreate1Click() override;
    void btnImportClick() override;
    bool DataCheck() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

protected:
    std::span<const PluFieldRule> Rules() const override;
    // The code column: "TemplateCode" on the template screen.
    virtual QString CodeColumn() const { return QStringLiteral("PLUCode"); }
    // The grid's columns in the screen's order.
    virtual QList<kit::GridColumn> GridColumns() const;
    void setMasks();

private:
    void fillLookups();
    QString m_deptTable;
};

class TfrmEcrPrgTEC1595PLUTemplate : public TfrmEcrPrgTEC1595PLU {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595PLUTemplate(QWidget* Owner, QWidget* HostPanel);
    bool IsTemplateTable() const override { return true; }
    void FormShow() override;
    void MassCreate1Click() override {}
    bool DataCheck() override;
    void tblToUseAfterDelete();

protected:
    std::span<const PluFieldRule> Rules() const override;
    QString CodeColumn() const override { return QStringLiteral("TemplateCode"); }
    QList<kit::GridColumn> GridColumns() const override;
    bool RefreshesClasses() const override { return false; }
    bool SearchesDuplicates() const override { return false; }
};
