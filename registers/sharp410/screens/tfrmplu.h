#pragma once
// The Sharp 410's PLU screens (and the Sharp 420's): every PLU in a grid over its settings
// page; department, tare and mix-and-match chosen by name; the inventory tabs; "Tools" with
// "Mass Update" (one field of the selected PLUs), "Mass Create" (a run of codes from a PLU
// template) and "Verify Table"; and the data check that must pass before the screen closes
// after a change. Each of the mass changes is all or nothing.
//
// The second ROM's screens add the code type, the kitchen printers and the chit; the Sharp
// 420 second-ROM screen checks the code against its type as soon as it is typed.
#include "shell/maint/pluerrors.h"
#include "shell/maint/tfrmbaseplu.h"

#include <functional>
#include <memory>

#include <span>

class QAbstractButton;
class QAction;
class TfrmInvtItems;
namespace kit {
class DbCheckBox;
struct Bookmark;
struct GridColumn;
}

// One test of a PLU (or template) row: a range, a Boolean that must be set, or a value
// that must not be negative.
struct PluFieldRule {
    enum Kind { Range, Bool, NotNegative };
    const char* field;
    Kind kind;
    double low = 0;
    double high = 0;
    const char* rangeText = nullptr;
};

class TfrmEcrPrgSharp410PLU : public TfrmBasePLU {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410PLU(QWidget* Owner, QWidget* HostPanel);

    // --- components -------------------------------------------------------------------------
    kit::DbEdit* edtPrice2;
    kit::DbComboBox* cbDepartment;   // "Department": the department table's rows; ellipsis: browse
    kit::DbEdit* edtCommission;
    kit::DbComboBox* wwDBComboBox8;  // "Amount Entry"
    kit::DbEdit* wwDBEdit1;          // "Base Qty"
    kit::DbEdit* wwDBEdit2;          // "Stock Qty"
    kit::DbComboBox* cbTareTable;    // "Tare Table": "N/A" (0), then the tares
    kit::DbEdit* wwDBEdit3;          // "Age Limit"
    kit::DbComboBox* wwDBComboBox6;  // "Sign"
    kit::DbComboBox* wwDBComboBox7;  // "Scale Entry"
    kit::DbComboBox* cbMixMatch;     // "Mix/Match Tbl": "None" (0), then the tables
    QList<kit::DbCheckBox*> checkBoxes;   // taxes 1-4, "Set PLU", "Link PLU", "Food Stamp"
    QAbstractButton* grdDataIButton;      // "Select/Unselect All"
    QAction* MassUpdate1;
    QAction* MassCreate1;
    QAction* Verify1;
    TfrmInvtItems* InvtItems = nullptr;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void LoadInventory();
    void tcPagesChange(int index);
    void cbDepartmentDropDown();
    void grdDataIButtonClick();
    void MassUpdate1Click();
    void MassCreate1Click();
    void Verify1Click();
    bool DataCheck() override;

    // The department table's name (empty while it could not be opened).
    QString DepartmentTableName() const { return m_deptTable; }

protected:
    virtual bool IsSharp420() const { return false; }
    virtual bool IsSecondRom() const { return false; }
    // The class of the machine's lookup table `file` ("MixMatch", "ScaleTare", "Dept").
    QString LookupClass(const QString& file) const;
    virtual QString TemplateClassName() const;
    // The grid's columns over the screen's table.
    virtual QList<kit::GridColumn> GridColumns() const;
    // The tests of a row, in order; a check stops at the first failing one.
    virtual std::span<const PluFieldRule> Rules() const;
    // The first failing test of the current row (null: the row is good). The 2A screens
    // test the code against its type first.
    virtual std::unique_ptr<EPLUException> CheckRow();
    // Whether the check brings the class descriptions up to date first (PLU tables).
    virtual bool RefreshesClasses() const { return true; }
    // Whether a passed check goes on to the duplicate search (tables keyed by PLU code).
    virtual bool SearchesDuplicates() const { return true; }
    virtual void SetMasks();
    QString CodeMask() const;

    std::unique_ptr<EPLUException> CheckRules(std::span<const PluFieldRule> rules);

private:
    // Fills `box` with `head` and "Description<TAB><keyField>" for each row of the machine's
    // `file` table; says `error` when it cannot be opened. Returns the table name.
    QString FillLookup(const QString& file, const QString& keyField, kit::DbComboBox* box, const QStringList& head,
                       const QString& error);
    void openPluTable();
    // Changes `field` of `rows` by `unit` and `text` in one transaction; false (nothing
    // changed) on a bad value or a refused row.
    bool applyMassUpdate(const QList<kit::Bookmark>& rows, const QString& field, int unit, const QString& text);
    bool allOrNothing(const std::function<void()>& work);

    QString m_deptTable;
};

class TfrmEcrPrgSharp410PLU2A : public TfrmEcrPrgSharp410PLU {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410PLU2A(QWidget* Owner, QWidget* HostPanel);

    kit::DbComboBox* cbxType;     // "Type": PLU, EAN_13, EAN_8, UPC_A, UPC_E
    kit::DbCheckBox* chkNonDelete;   // "Non Delete UPC (EAN)": shown for the UPC and EAN types

    void FormShow() override;
    void cbxTypeCloseUp();

protected:
    bool IsSecondRom() const override { return true; }
    QList<kit::GridColumn> GridColumns() const override;
    std::span<const PluFieldRule> Rules() const override;
    std::unique_ptr<EPLUException> CheckRow() override;
};

class TfrmEcrPrgSharp420PLU : public TfrmEcrPrgSharp410PLU {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PLU::TfrmEcrPrgSharp410PLU;

protected:
    bool IsSharp420() const override { return true; }
};

class TfrmEcrPrgSharp420PLU2A : public TfrmEcrPrgSharp410PLU2A {
    Q_OBJECT
public:
    TfrmEcrPrgSharp420PLU2A(QWidget* Owner, QWidget* HostPanel);

    // The code typed against the highest code of its type: outside 1 to that, says so,
    // empties the code and gives it the focus; false then.
    bool CheckCodeRange();

protected:
    bool IsSharp420() const override { return true; }
    QList<kit::GridColumn> GridColumns() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The highest PLU code of a second-ROM code type (0 for an unknown type).
qint64 HighestPluCode(int type);
