#pragma once
// The Casio 8500's tax table screen (the register's five tables, each with its sixty break
// differences) and its general program screen (the first page of machine control settings,
// which the tax system of the department screens comes from).
#include "registers/casio8500/screens/tfrmdept.h"
#include "shell/kit/numberreader.h"
#include "shell/maint/tfrmbasemainttab.h"

class QTableWidget;

class TfrmEcrPrgCasio8500TaxTable : public TfrmCasio8500GridDetail {
    Q_OBJECT
public:
    static constexpr int kBreaks = 60;

    TfrmEcrPrgCasio8500TaxTable(QWidget* Owner, QWidget* HostPanel);
    QTableWidget* grdBreaks;   // "Description", "Difference": Actual Values(01) .. (60)

    void FormShow() override;
    // The current table's breaks into the grid.
    void tblToUseAfterScroll();
    // A difference typed into break `row` (0-based), its cell left: a whole number from 0 to
    // 99 (empty is 0) is written to the table's row; any other is refused in words naming the
    // cell ("Amount must be between 0 and 99" past them), and the break keeps its value.
    // False then.
    bool grdBreaksSetEditText(int row, const QString& text);

protected:
    QList<kit::GridColumn> GridColumns() const override;

private:
    kit::TypedNumber typedDifference(int row, const QString& text) const;

    bool m_showingBreaks = false;
};

class TfrmEcrPrgCasio8500GeneralProgram : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500GeneralProgram(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
};
