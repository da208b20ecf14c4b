/*
 * Drives the one-grid screens from a shared base that points the table at its file, shows the form
 * and then sets the columns its subclass supplies. Before a post the base can also have the row
 * checked against what the register holds. The allocations screen fills an empty table with
 * defaults. Groups and order characters instead match their rows to the allocated count once the
 * base has shown the form, and supply the content of new records.
 */
#include "registers/casio8500/screens/tfrmnamelists.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/casio8500/programming/allocations.h"
#include "registers/casio/screens/casioscreenkit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/programstate.h"

#include <QToolButton>

TfrmCasio8500Grid::TfrmCasio8500Grid(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel) {}

void TfrmCasio8500Grid::FormShow()
{
    PointAtCasioTable(tblToUse, TableError());
    TfrmBaseMaintGrid::FormShow();
    grdData->setColumns(GridColumns());
}

void TfrmCasio8500Grid::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The general checks of the base screen run first; the register's own check follows unless the
    // subclass has switched it off.
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    if (ChecksRows())
        RefuseRowTheRegisterCannotHold(DataSet);
}

// --- the allocations ----------------------------------------------------------------------------

void TfrmEcrPrgCasio8500Allocations::FormShow()
{
    TfrmCasio8500Grid::FormShow();
    // A table that could not be opened is left alone. The default rows go into the underlying
    // table, so the screen's table must be refreshed to see them and then put on the first one.
    if (tblToUse.isOpen() && tblToUse.isEmpty()) {
        tEcrPrgCasio8500Allocations::AppendDefaultRows(tblToUse.table());
        tblToUse.refresh();
        tblToUse.first();
    }
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500Allocations::GridColumns() const
{
    return {kit::GridColumn::text(QStringLiteral("FileNumber"), QStringLiteral("File Number"), 11, true),
            kit::GridColumn::text(QStringLiteral("FileName"), QStringLiteral("File Name"), 20, true),
            kit::GridColumn::text(QStringLiteral("MaxCount"), QStringLiteral("Maximum Records"), 15)};
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500ArrangeTable::GridColumns() const
{
    return {kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 10),
            kit::GridColumn::text(QStringLiteral("StringLst"), QStringLiteral("Character String List"), 26)};
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500FixedTotalizer::GridColumns() const
{
    return {kit::GridColumn::text(QStringLiteral("RecNumber"), QStringLiteral("RecNumber"), 10),
            kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16),
            kit::GridColumn::text(QStringLiteral("DefaultDesc"), QStringLiteral("DefaultDesc"), 16)};
}

// --- groups and order characters -----------------------------------------------------------------

TfrmCasio8500AllocatedGrid::TfrmCasio8500AllocatedGrid(QWidget* Owner, QWidget* HostPanel)
    : TfrmCasio8500Grid(Owner, HostPanel)
{
    // Set in the constructor, so the navigator keeps the rows from the start, before the form is
    // shown.
    wwDBNavigator1->keepRows();
}

void TfrmCasio8500AllocatedGrid::FormShow()
{
    TfrmCasio8500Grid::FormShow();
    // Matching needs both an open table and a current program to read the allocation from; without
    // either, AllocatedCount keeps its earlier value.
    if (!tblToUse.isOpen() || !CurrentEcrPrg)
        return;
    AllocatedCount = Casio8500AllocatedCount(*CurrentEcrPrg);
    // The lambda lets the shared matching code fill a new record without knowing its fields: for n
    // = 3 the group screen writes 3 into GroupNumber.
    MatchAllocation(tblToUse, AllocatedCount, GenericAllocationQuestions(),
                    [this](kit::DataTable& table, int n) { FillAllocatedRecord(table, n); });
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500Group::GridColumns() const
{
    return {kit::GridColumn::text(QStringLiteral("GroupNumber"), QStringLiteral("Group Number"), 12),
            kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16)};
}

void TfrmEcrPrgCasio8500Group::FillAllocatedRecord(kit::DataTable& table, int n) const
{
    // A new group gets its number alone; its description is left to the user.
    table.setValue(QStringLiteral("GroupNumber"), n);
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500OrderChar::GridColumns() const
{
    return {kit::GridColumn::text(QStringLiteral("RecNumber"), QStringLiteral("Record Number"), 13, true),
            kit::GridColumn::text(QStringLiteral("OrderChar"), QStringLiteral("Order Character"), 16)};
}

void TfrmEcrPrgCasio8500OrderChar::FillAllocatedRecord(kit::DataTable& table, int n) const
{
    table.setValue(QStringLiteral("RecNumber"), n);
    table.setValue(QStringLiteral("OrderChar"), QString());
}
