#pragma once
// "Ledgrin Setup Area": the QuickBooks mode's setup screen. Its first tab names the version of
// QuickBooks the lists come from ([Ledgrin] "Version" and "ProVersion" of the program INI
// file, written as they are changed). Its "Import QB File" tab imports
// the lists QuickBooks exports (accounts, items, classes, customers, vendors, hourly pay
// items, employees) and shows them: the list of lists on the left, the chosen list's rows on
// the right, or the steps to export the file from QuickBooks while there are no lists yet.
// "PayItems" (QuickBooks Pro and Premier only) keeps the hourly pay items typed by hand.
// "Item Setup" copies the chosen machine's PLUs into the item setup, sets their accounts,
// brings the QuickBooks item list in line and writes the file that creates the items in
// QuickBooks. "Auto Transfer Options" keeps "AutoTransfer.txt" and the maps it includes.

#include "shell/kit/dbgrid.h"
#include "shell/maint/tfrmbasemainttab.h"

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace kit {
class DbNavigator;
}

class TQBSetupArea final : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    static const QStringList kInstructions;
    static const QStringList kVersions;   // "QuickBooks 2000" ... "QuickBooks 2005"

    TQBSetupArea(QWidget* Owner, QWidget* HostPanel);
    ~TQBSetupArea() override;

    static const QStringList kItemNote;
    static const QStringList kPayItemsNote;
    enum Page { VersionPage, ImportPage, PayItemsPage, ItemPage, AutoTransferPage };

    void FormShow() override;
    // Prints the screen as it is shown: it has no listing of its own.
    void btnPrintClick() override;
    void FormClose(TCloseAction& Action) override;
    void PageControl1Change(int page);
    void tsPayItemsShow();
    void tsPayItemsExit();
    void tsItemShow();
    void btnGetItemsClick();
    void btnUpdateClick();
    void btnCreateQBFileClick();
    void btnDeleteItemsClick();
    void tsAutoTransferShow();
    void tsAutoTransferExit();
    void includeChanged();
    void btnBrowseClick();
    void btnSaveAutoClick();
    // False, with the message shown, while a map is included and no file is named.
    bool FormCloseQuery();
    void btnImportQBFileClick();
    void btnInstructionsClick();
    void tblToUseAfterScroll();

    QWidget* tsVersionInfo = nullptr;
    QButtonGroup* grpQBVersion = nullptr;
    QCheckBox* chkProVersion = nullptr;
    QWidget* tsImportQBFile = nullptr;
    kit::DbGrid* wwDBGrid1 = nullptr;   // the list of lists
    kit::DbGrid* grdDetail = nullptr;   // the chosen list (read-only)
    QWidget* pnlGrids = nullptr;
    QPlainTextEdit* pnlInfo = nullptr;
    QPushButton* btnInstructions = nullptr;
    QPushButton* btnImportQBFile = nullptr;

    QWidget* tsPayItems = nullptr;
    kit::DbGrid* wwDBGrid2 = nullptr;
    kit::DbNavigator* navPayItems = nullptr;

    QWidget* tsItem = nullptr;
    kit::DbGrid* grdItems = nullptr;
    QComboBox* cboIncAcct = nullptr;
    QComboBox* cboCOGSAcct = nullptr;
    QComboBox* cboAssetAcct = nullptr;
    QCheckBox* chkTaxable = nullptr;
    QCheckBox* chkLeadZeros = nullptr;
    QButtonGroup* grpFillOptions = nullptr;   // 0 "Selected Items", 1 "All Items"
    QPushButton* btnGetItems = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnCreateQBFile = nullptr;
    QPushButton* btnDeleteItems = nullptr;

    QWidget* tsAutoTransfer = nullptr;
    QLineEdit* edtFileName = nullptr;
    QButtonGroup* rgpPollType = nullptr;   // 0 "X Reports", 1 "Z Reports"
    QButtonGroup* rgpPollArea = nullptr;   // "Area 1" ... "Area 5"
    QPushButton* btnBrowse = nullptr;
    kit::DbGrid* wwDBGrid3 = nullptr;

    kit::DataTable tblPayItems;
    kit::DataTable tblItems;
    kit::DataTable tblAutoTransfer;

    QString detailTable() const { return m_detailTable; }

private:
    void buildVersionTab();
    void buildPayItemsTab();
    void buildItemTab();
    void buildAutoTransferTab();
    void fillAccountLists();
    void closeItemGrid();
    std::optional<QString> chooseIifFile(const QString& fileName);
    void readVersion();
    void writeVersion();
    void showInstructions(bool on);
    void bindDetail(const QString& table);
    void reopenLists();

    std::unique_ptr<kit::DataTable> m_detail;
    kit::DataSource dsDetail;
    QString m_detailTable;
    kit::DataSource dsPayItems;
    kit::DataSource dsItems;
    kit::DataSource dsAutoTransfer;
    std::unique_ptr<platform::Table> m_registerPlus;
    int m_lastPage = 0;
};
