#pragma once
// "Tax Table" of the Sam4s 7000: one row a tax rate; its type decides what the screen shows.
//   "%-Add On"      Rate, Threshold, High Hold (and on tax 6 the "GST Taxable by Rate" boxes)
//   "Tax By Table"  Max. Non Tax Amount, First Tax Amount and the two break grids
//   "Tax By VAT"    Rate (and on tax 6 the "GST Taxable by Rate" boxes)
// The break grids ("Non Repeat Breaks", "Repeat Breaks", 100 rows each) are not bound to the
// table: they are filled from the current row's breaks when another row becomes current, and
// written into Break0 .. and the two counts before every post; a cancel shows the row's
// breaks again. A grid counts its cells from
// the top up to the first empty or 0 one. The breaks must rise from the untaxed amount through
// the non-repeating into the repeating ones, as the register takes them as steps of at most
// 99.99, and no break may follow an empty row of its grid (the register's part ends there): a
// cell breaking a rule is refused as it is left, and a post with such a break is refused, each
// naming the grid and the row as the grid shows it; a Max. Non Tax Amount the first break
// cannot follow is refused as its box is left. The grid of taxes chooses one: its settings are
// typed into the boxes of its type.
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <QList>
#include <QVariant>

class QLabel;
class QTableWidget;
namespace kit {
class DbCheckBox;
class DbComboBox;
class DbEdit;
}  // namespace kit

class TfrmEcrPrgSam4s7000TaxTable : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr int kBreaks = 100;
    static constexpr int kGstTax = 6;

    TfrmEcrPrgSam4s7000TaxTable(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtNumber;
    kit::DbComboBox* cbxTaxType;
    kit::DbEdit* edtTaxPercent;
    kit::DbEdit* edtThreshold;
    kit::DbEdit* edtHighHold;
    kit::DbEdit* edtNonTaxableAmount;
    kit::DbEdit* edtFirstTax;
    QLabel* lblGSTTax;
    QList<kit::DbCheckBox*> cbxTaxable;   // cbxTaxable1 .. cbxTaxable5
    QTableWidget* strgrdNonRepeat;
    QTableWidget* strgrdRepeat;

    void FormShow() override;
    // Shows the controls of the current row's type (and tax number), hides the others.
    virtual void cbxTaxTypeCloseUp();
    // The grids from the current row: its counted breaks, "0" in every other cell.
    virtual void LoadBreaks();
    // The grids into the row being posted (by table), or the break fields cleared (the
    // other types); TableError with the message when the breaks cannot be taken.
    virtual void SaveBreaks();
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    void setCell(QTableWidget* grid, int row, const QString& text);
    void clearGrids();   // "0" in every cell
    // Cells from the top up to the first empty or 0 one.
    QStringList countedCells(QTableWidget* grid) const;
    // The amount the cell at `row` of `grid` holds, in cents; 0 for an empty cell or text no
    // amount.
    qint64 cellCents(const QTableWidget* grid, int row) const;
    // Why `typed` cannot stand in the cell at `row` of `grid`, naming the cell as the grid
    // shows it; empty when it can. Asked as the cell is left and by the post.
    QString breakRefusal(const QTableWidget* grid, int row, const QString& typed) const;
    // The Max. Non Tax Amount typed against the first break (leavingCheck of its box): false
    // when refused, told naming the box and the break.
    bool untaxedTaken();

    QList<QWidget*> m_rateControls, m_addOnControls, m_tableControls, m_gstControls;
    QVariant m_loadedNumber;   // the row whose breaks the grids hold
    bool m_filling = false;    // the screen writes the grids
    bool m_gridsEdited = false;   // the user changed a cell since the grids were filled
};
