#pragma once
// The tax table screen of the Sharp 410 and 420 (and the base of other models' tax
// screens): one row per tax, its type choosing which values apply; a break table is edited
// in a grid of tax amount and break. The grid edits a working list of the current row's
// breaks; a break typed into a cell is taken (written through to the row) or refused as the
// cell is left, by Enter, a key or a click that goes elsewhere, or the post, and the grid
// shows what the row holds. Every post first tidies the row by its type and refuses a break
// table without a cycle.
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
    // A break typed into data row `row` (1-based), its cell left: taken when the register can
    // hold it exactly and it keeps the breaks rising with no empty break between, else refused
    // in words naming the cell (false), the break as it was.
    virtual bool grdBreaksSetEditText(int column, int row, const QString& text);
    // The row tidied by its type; false for a break table without a cycle, which the post
    // refuses in one box naming Cycle.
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
    // Why the break typed into data row `row` cannot be taken, naming its cell; the amount in
    // cents when it can.
    QString breakRefusal(int row, const QString& text, qint64& cents) const;
    // The breaks the record holds as stored, given back to it and shown (a dropped edit, Esc).
    void giveBackBreaks();
    QString breaksAsShown(const QString& refusal) const;
    void readBreaks();
    void showBreakRows(int rows);
    void keepingBreaks(const std::function<void()>& transfer);
    void setCell(int row, int column, const QString& text);

    QList<qint64> m_breaks = QList<qint64>(kBreaks + 1, 0);   // [1..73]
    QVariant m_loadedNumber;                                   // the loaded row's Number
    bool m_filling = false;                                    // the screen writes the grid
    bool m_transferring = false;                               // an export or import runs
    QList<QWidget*> m_rateControls, m_tableControls;
};

class TfrmEcrPrgSharp420TaxTable : public TfrmEcrPrgSharp410TaxTable {
    Q_OBJECT
public:
    TfrmEcrPrgSharp420TaxTable(QWidget* Owner, QWidget* HostPanel);
};
