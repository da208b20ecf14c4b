#include "registers/sharp410/screens/tfrmtaretable.h"

#include "engine/ecrprg.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"

#include <QToolButton>
#include "shell/programstate.h"

void PointAtProgramTable(kit::DataTable& table)
{
    table.close();
    tEcrPrg& prg = *CurrentEcrPrg;
    const QString name = prg.GetTableName();
    if (!CreateOrRestructureTable(PollingDataPath, prg.GetFieldDefs(), prg.GetIndexDefs(), name))
        throw platform::TableError(platform::TableError::Database, LastTableError());
    table.setDatabaseName(PollingDataPath);
    table.setTableName(name);
}

void InsertDefaultsWhenEmpty(kit::DataTable& table)
{
    if (!table.isEmpty())
        return;
    CurrentEcrPrg->InsertDefaults(table.table());
    table.refresh();
    table.first();
}

void RefuseRowTheRegisterCannotHold(kit::DataTable& table)
{
    if (const QString fault = CurrentEcrPrg->CheckTableRow(table.table()); !fault.isEmpty())
        throw platform::TableError(platform::TableError::BadValue, fault);
}

TfrmEcrPrgTareTable::TfrmEcrPrgTareTable(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Tare Table"));
}

void TfrmEcrPrgTareTable::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
}

TfrmEcrPrgSharp410TareTable::TfrmEcrPrgSharp410TareTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    wwDBNavigator1->button(kit::DbNavigator::Delete)->hide();
    wwDBNavigator1->setAllowed(kit::DbNavigator::Delete, false);
}

void TfrmEcrPrgSharp410TareTable::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    // The nine rows are the file's; new rows get no defaults, only the guard.
    tblToUse.onNewRecord = [this](kit::DataTable& t) { tblToUseNewRecord(t); };
    InsertDefaultsWhenEmpty(tblToUse);
    SetFieldMask(QStringLiteral("TareNumber"), QStringLiteral("*2[#]"), false, false, grdData);
    SetFieldMask(QStringLiteral("Tare"), QStringLiteral("*2[#][.*2[#]]"), false, false, grdData);
}

void TfrmEcrPrgSharp410TareTable::tblToUseNewRecord(kit::DataTable& DataSet)
{
    if (DataSet.recordCount() >= kRows) {
        platform::showMessage(QStringLiteral("Table Only allows 9 Records"));
        DataSet.cancel();
    }
}

void TfrmEcrPrgSharp410TareTable::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
