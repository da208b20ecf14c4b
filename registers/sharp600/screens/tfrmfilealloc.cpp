/*
 * Shows a saved table for browsing and blocks changes at several levels: the navigator's buttons,
 * the grid's edit triggers, the new-row handler and the post. FormShow takes the table's name and
 * definitions from CurrentEcrPrg, which must therefore be set before the screen is shown.
 */
#include "registers/sharp600/screens/tfrmfilealloc.h"

#include "engine/ecrprg.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/tableerror.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/programstate.h"

#include <QToolButton>

TfrmEcrPrgSharp600FileAlloc::TfrmEcrPrgSharp600FileAlloc(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Sharp 600 File Allocation Table"));
    for (const auto button : {kit::DbNavigator::Insert, kit::DbNavigator::Delete, kit::DbNavigator::Post,
                              kit::DbNavigator::Cancel}) {
        wwDBNavigator1->button(button)->hide();
        wwDBNavigator1->setAllowed(button, false);
    }
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TfrmEcrPrgSharp600FileAlloc::FormShow()
{
    tblToUse.close();
    tEcrPrg& prg = *CurrentEcrPrg;
    const QString name = prg.GetTableName();
    tblToUse.setDatabaseName(PollingDataPath);
    tblToUse.setTableName(name);
    // A failure is only told here; the open below is still tried, and its own table error is
    // swallowed so the user sees one message.
    if (!CreateOrRestructureTable(PollingDataPath, prg.GetFieldDefs(), prg.GetIndexDefs(), name))
        platform::showMessage(QStringLiteral("Error Opening the File Allocations table"));
    TfrmBaseMaintGrid::FormShow();
    try {
        tblToUse.open();
    } catch (const platform::TableError&) {
        // the message above has said it; the screen stays empty
    }
    // Set after the base's FormShow so that this handler replaces whichever one was there.
    tblToUse.onNewRecord = [this](kit::DataTable& t) { tblToUseNewRecord(t); };
}

void TfrmEcrPrgSharp600FileAlloc::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // Cancelling while the row is being made takes the table out of Insert, so an append leaves
    // nothing behind.
    DataSet.cancel();
}

void TfrmEcrPrgSharp600FileAlloc::tblToUseBeforePost(kit::DataTable&)
{
    throw platform::TableError(platform::TableError::BadValue,
                               QStringLiteral("The file allocations come from the register and cannot be changed here"));
}
