/*
 * Shows the tare weights in the maintenance grid and, for the Sharp 410, holds them to nine rows.
 * Showing the screen points the table at its file, opens it and lets the base finish; the Sharp
 * 410's screen then sets its guard, fills an empty table with the defaults and masks the fields.
 */
#include "registers/sharp410/screens/tfrmtaretable.h"
#include "shell/maint/programtable.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"

#include <QToolButton>

TfrmEcrPrgTareTable::TfrmEcrPrgTareTable(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Tare Table"));
}

void TfrmEcrPrgTareTable::FormShow()
{
    // The table must know its file before it is opened, and be open before the base shows it.
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
}

TfrmEcrPrgSharp410TareTable::TfrmEcrPrgSharp410TareTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTareTable(Owner, HostPanel)
{
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    wwDBNavigator1->button(kit::DbNavigator::Delete)->hide();
    wwDBNavigator1->setAllowed(kit::DbNavigator::Delete, false);
}

void TfrmEcrPrgSharp410TareTable::FormShow()
{
    TfrmEcrPrgTareTable::FormShow();
    // The nine rows are the file's; new rows get no defaults, only the guard.
    tblToUse.onNewRecord = [this](kit::DataTable& t) { tblToUseNewRecord(t); };
    InsertDefaultsWhenEmpty(tblToUse);
    SetFieldMask(QStringLiteral("TareNumber"), QStringLiteral("*2[#]"), false, false, grdData);
    SetFieldMask(QStringLiteral("Tare"), QStringLiteral("*2[#][.*2[#]]"), false, false, grdData);
}

void TfrmEcrPrgSharp410TareTable::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // With 8 rows a ninth may be added; with 9 the append is cancelled, which takes the table out
    // of Insert.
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
