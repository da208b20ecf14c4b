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


class QAbstractButton;
class QGridLayout;
class TfrmInvtItems;
namespace kit {
class DbCheckBox;
struct Bookmark;
struct GridColumn;
}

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
    TfrmInvtItems* InvtItems = nullptr;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void LoadInventory();
    void tcPagesChange(int index);
    void cbDepartmentDropDown();
    void grdDataIButtonClick();
    void MassCreate1Click() override;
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
    std::span<const PluFieldRule> Rules() const override;
    virtual void SetMasks();
    QString CodeMask() const;
    // A check box on `field` in the page's flags, two a row.
    kit::DbCheckBox* addFlag(const QString& caption, const QString& field);

private:
    // Fills `box` with `head` and "Description<TAB><keyField>" for each row of the machine's
    // `file` table; says `error` when it cannot be opened. Returns the table name.
    QString FillLookup(const QString& file, const QString& keyField, kit::DbComboBox* box, const QStringList& head,
                       const QString& error);
    void openPluTable();

    QString m_deptTable;
    QGridLayout* m_flags = nullptr;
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
    // The code against its type first.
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
    bool CheckCodeOnLeaving();

protected:
    bool IsSharp420() const override { return true; }
    QList<kit::GridColumn> GridColumns() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
