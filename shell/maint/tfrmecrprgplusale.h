#pragma once
// The base of every model's PLU-sale screen. A PLU sale is a numbered, named sale price
// schedule (begin and end date and time) with its items, each a PLU and the price it has
// while the sale runs; the prices reach the register when the PLU file is sent. The screen
// edits the sales (tblToUse) and, below them, the current sale's items (tblPluSaleItems);
// the two tables share one connection, so a sale and its items change together or not at
// all (a renumbered sale takes its items along; a deleted sale goes with its items).
//
// Deriving: a model's screen sets the names of tblToUse, tblPluSaleItems and tblPLU, and
// gives "PLU Dialog" (btnSelectPLUsClick), "Update" and "Print current PLU Sale" their work.
// "Print current PLU Sale" stays disabled until a screen gives it an action
// (setPrintSaleAction): a live button that does nothing looks broken.

#include "shell/maint/tfrmbasemaintgriddetail.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace kit {
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbNavigator;
class DbTimeEdit;
}  // namespace kit

class TfrmEcrPrgPluSale : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgPluSale(QWidget* Owner, QWidget* HostPanel);

    // --- components: the sale -----------------------------------------------------------------
    kit::DbEdit* DBEdit1;             // "PLU Sale Number" (SaleNumber)
    kit::DbEdit* edtDescription;      // "PLU Sale Name"
    kit::DbDateEdit* dtpStartDate;    // "Begin Date"
    kit::DbTimeEdit* dtpStartTime;    // "Begin Time"
    kit::DbDateEdit* dtpEndDate;      // "End Date"
    kit::DbTimeEdit* dtpEndTime;      // "End Time"
    QGroupBox* rgpChange;             // "  Increase/Decrease By:  "
    QRadioButton* rbAmount;           // "Amount"
    QRadioButton* rbPercent;          // "Percent"
    kit::DbEdit* edtChangePrice;
    QPushButton* btnUpdate;           // "Update"
    // --- components: its items ----------------------------------------------------------------
    QLabel* lblItemCount;
    QPushButton* btnPrintSale;        // "Print current PLU Sale"
    QPushButton* btnSelectPLUs;       // "PLU Dialog"
    QPushButton* btnImportItems;      // "Import from text file"
    QPushButton* btnExportItems;      // "Export to text file"
    kit::DbNavigator* wwDBNavigator2;
    kit::DbGrid* grdSaleItems;        // "PLU Code", "Description", "Price", "Sale Price"
    kit::DataTable tblPluSaleItems;   // the current sale's items (SaleNumber;PLUCode)
    kit::DataSource dsPluSaleItems;
    kit::DataTable tblPLU;            // the model's PLU table, for the model screens' picks

    // The number of the last sale; a new sale takes the next.
    int LastSaleNumber = 0;
    static const QString kPriceMask;   // "[-]*6[#][.*2[#]]"

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    virtual bool FormCloseQuery() { return true; }
    void dsToUseDataChange() override;
    virtual void dsPluSaleItemsDataChange();
    virtual void UpdateItemCount();
    virtual void btnSelectPLUsClick() {}
    virtual void SaleItemExportClick();
    virtual void SaleItemImportClick();
    virtual void rgpChangeClick();
    bool wwDBNavigator1DeleteClick() override;
    virtual void DBEdit1Enter();
    virtual void tblToUseAfterPost();
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblToUsePostError(kit::DataTable& DataSet, const platform::TableError& E) override;
    void btnCopyClick() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // "Print current PLU Sale" runs `print` and is enabled from now on.
    void setPrintSaleAction(std::function<void()> print);

private:
    void updateSaleButtons();
    void openItems();
    // Runs `change` on the rowids of the items of sale `number`, with the master link lifted.
    void forItemsOfSale(int number, const std::function<void(platform::Table&)>& change);

    std::shared_ptr<platform::TableSession> m_session;
    // The number a sale had when its number field was entered, tied to that sale's row.
    qint64 m_enteredRow = -1;
    int m_enteredNumber = 0;
    bool m_moving = false;       // a renumbering post holds a transaction open
    bool m_postNewSale = false;  // a new sale is posted as soon as it is made
};
