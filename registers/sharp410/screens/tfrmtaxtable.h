#pragma once
// The tax table screen of the Sharp 410 and 420 (and the base of other models' tax
// screens): one row per tax, its type choosing which values apply; a break table is edited
// in a grid of tax amount and break. The grid edits a working list of the current row's
// breaks; an accepted break is written through to the row. Every post first tidies the row
// by its type and refuses a break table without a cycle.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <QList>
#include <functional>

class QLabel;
class QTableWidget;
namespace kit {
class DbComboBox;
class DbEdit;
}  // namespace kit

class TfrmEcrPrgSharp410TaxTable : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr int kTaxes = 4;
    static constexpr int kBreaks = 73;   // kept per row; the grid shows kGridRows of them
    static constexpr int kGridRows = 72;
    enum Column { TaxColumn, BreakColumn };

    TfrmEcrPrgSharp410TaxTable(QWidget* Owner, QWidget* HostPanel);

    kit::DbComboBox* cbxType;
    kit::DbEdit* edtNumber;
    kit::DbEdit* edtRate;
    kit::DbEdit* edtLowerLimit;
    kit::DbEdit* edtCycle;
    kit::DbEdit* edtInitialTax;
    QTableWidget* grdBreaks;   // "Tax", "Break"

    void FormShow() override;
    // Shows the values the type uses; a break table gets its rows.
    virtual void cbxTypeChange();
    // The "Tax" column follows the initial tax.
    virtual void edtInitialTaxChange();
    // A break typed into data row `row` (1-based): taken when it keeps the breaks rising with
    // no empty break between, else refused with the reason (false); nothing while the cell's
    // edit is pending.
    virtual bool grdBreaksSetEditText(int column, int row, const QString& text);
    // A key typed into a break cell: digits, "." and control keys pass, any other character
    // becomes 0. Enter completes the cell's edit, any other key leaves it pending.
    virtual QChar grdBreaksKeyPress(QChar key);
    // A click in the grid completes a pending edit: the last edited cell is taken as it reads.
    virtual void grdBreaksClick();
    // The row tidied by its type; false (with the message) for a break table without a cycle.
    virtual bool Checks();
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // The base's export and import, the break grid left alone while the table is closed and
    // opened again, then shown from the rows as they are.
    void btnExportClick() override;
    void btnImportClick() override;

    // Working entry `n` (1 to 73) in cents.
    qint64 WorkingBreak(int n) const { return m_breaks.value(n); }

protected:
    // The row whose breaks are in the working list; another row loads its breaks.
    virtual void LoadBreaks();
    // Data rows of a break table of `type`; 0 when it has none.
    virtual int GridRowsFor(int type) const;

private:
    void takeTypedBreak();
    void showBreakRows(int rows);
    void keepingBreaks(const std::function<void()>& transfer);
    void setCell(int row, int column, const QString& text);

    QList<qint64> m_breaks = QList<qint64>(kBreaks + 1, 0);   // [1..73]
    QVariant m_loadedNumber;                                   // the loaded row's Number
    bool m_filling = false;                                    // the screen writes the grid
    bool m_transferring = false;                               // an export or import runs
    bool m_editPending = false;                                // typed without Enter
    int m_lastRow = 0, m_lastColumn = -1;                      // the last edited cell
    QList<QWidget*> m_rateControls, m_tableControls;
};

class TfrmEcrPrgSharp420TaxTable : public TfrmEcrPrgSharp410TaxTable {
    Q_OBJECT
public:
    TfrmEcrPrgSharp420TaxTable(QWidget* Owner, QWidget* HostPanel);
};
