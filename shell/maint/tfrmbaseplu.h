#pragma once
// The base of every register family's PLU and PLU template screens: "PLU Code",
// "Description", "Price" and three classes picked from the shared class table ("Class.dat"),
// the modification stamp, a search for duplicated PLU codes, and a data check that runs
// when the screen is closed after a post and keeps the screen open when it fails.
//
// Deriving: a family's screen sets tblToUse and its grid columns, and implements DataCheck:
// it looks at every row, reports the first bad value through one of the PLU errors
// (pluerrors.h: ShowInGrid, with the table left on that row) and returns false, or calls
// FindDuplicates when every value is good. A family's "Verify" that passed sets Unchanged,
// so closing right after it checks nothing again.

#include "shell/maint/tfrmbasemaintgriddetailtc.h"

namespace kit {
class DbComboBox;
class DbEdit;
}  // namespace kit

// "Class.dat" once a PLU screen has opened the class table in this run; empty before.
extern QString ClassTableName;

class TfrmBasePLU : public TfrmBaseMaintGridDetailTC {
    Q_OBJECT
public:
    TfrmBasePLU(QWidget* Owner, QWidget* HostPanel);

    // A screen over a PLU template table rather than the register's PLU table; the close's
    // data check then follows its own setting.
    virtual bool IsTemplateTable() const { return false; }

    // --- components -------------------------------------------------------------------------
    QWidget* pnlPage0;          // in tcPages
    kit::DbEdit* edtPLUCode;    // "PLU Code"
    kit::DbEdit* edtDescription;
    kit::DbEdit* edtPrice1;     // "Price"
    kit::DbComboBox* cbClass1;  // "Class 1" .. "Class 3" on UserGroup1 .. UserGroup3:
    kit::DbComboBox* cbClass2;  //   "Description<TAB>ClassNumber", sorted; the button
    kit::DbComboBox* cbClass3;  //   opens the class table's browser
    kit::DataTable tblClass;

    // True from each show until the first post; the close checks the data only when false.
    bool Unchanged = true;

    // True when every PLU row is valid; false once the bad row or the duplicates are shown.
    virtual bool DataCheck() = 0;
    // Shows only the duplicated PLUs (same code, and same type where the table is indexed by
    // type) after saying so; true when there were any. The table goes to its first row.
    virtual bool FindDuplicates();

    kit::DbComboBox* classBox(int n) const;   // 1..3
    // The description of the class stored in "UserGroup<n>": empty when no class has it.
    QString groupDescription(int n) const;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    virtual void dsToUseStateChange();
    virtual void cbClass1DropDown(kit::DbComboBox* Sender);
    virtual void cbClassExit(int n);
    virtual void grdDataColExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openClassTable();
    void fillClassBoxes();
    // Writes the descriptions of the three groups that differ from the stored ones; true
    // when one did.
    bool refreshGroupDescriptions(const QList<int>& groups);
};
