#pragma once
// "WLU" of the Sam4s 7000: the WLUs in the grid, the current one's settings above and its item
// lines beside them. Lines are added by picking PLUs, condiments (PLUs of a status group marked
// Condiment) or function keys from the machine's tables; a code the WLU holds already is not
// added twice, and the lines are numbered 1, 2, 3 ... again before each new one. The register's
// allocation ("Memory and Version", as last received) caps the WLUs and the lines a WLU: with
// none received, no WLU can be added. Deleting a WLU deletes its lines with it.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <memory>

class QPushButton;

namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbGrid;
class DbNavigator;
}  // namespace kit
namespace platform {
class Filter;
class TableSession;
}  // namespace platform

class TfrmEcrPrgSam4s7000Wlu : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000Wlu(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtWluNumber;
    kit::DbEdit* edtDescription;
    kit::DbComboBox* cboLinkWLU;
    kit::DbComboBox* cbSortOrder;
    kit::DbCheckBox* cbxAllowPlu;
    kit::DbCheckBox* cbxAllowCondiment;
    kit::DbCheckBox* cbxAllowFunction;
    kit::DbCheckBox* chkExitTable;
    kit::DbCheckBox* chkCondMultiply;
    kit::DbEdit* edtItemCount;
    kit::DbEdit* edtCondChoices;
    QPushButton* btnPLUSearch;         // "PLU Menu"
    QPushButton* btnCondimentSearch;   // "Condiment Menu"
    QPushButton* btnFunctionSearch;    // "Function Key Menu"
    QPushButton* btnExportItems;       // "Export to text file"
    QPushButton* btnImportItems;       // "Import from text file"
    kit::DbNavigator* navWluItems;
    kit::DbGrid* grdWluItems;
    kit::DataTable tblWluItems;
    kit::DataSource dsWluItems;

    // The allocation's lines a WLU and WLUs, read at the opening (0 without one).
    int LinesPerWlu = 0;
    int WluAllocation = 0;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblWluItemsNewRecord(kit::DataTable& Items);
    // Each search button enabled when its allow box is ticked.
    void setSearchButtons();
    // "PLU\t0", "Condiment\t1", "Function\t2", each while its allow box is ticked.
    QStringList itemTypes() const;
    void btnPLUSearchClick();
    void btnCondimentSearchClick();
    void btnFunctionSearchClick();
    void WLUItemExportClick();
    void WLUItemImportClick();

private:
    struct Picker {
        QString table;
        QString codeColumn;
        int type;
        QList<int> presentTypes;   // the types under which a WLU's line holds the code already
    };
    void pickItems(const Picker& picker, const platform::Filter& offered);
    void renumberLines();
    void fillLinkedWlus();
    void readAllocation();

    std::shared_ptr<platform::TableSession> m_session;
    QString m_functionKeyTable, m_pluTable, m_statusGroupTable;
};
