#include "registers/casio6500/screens/tfrmtable.h"

#include "engine/ecrprg.h"
#include "registers/casio/screens/casioscreenkit.h"
#include "shell/maint/programtable.h"
#include "shell/programstate.h"

TfrmEcrPrgCasio6500Table::TfrmEcrPrgCasio6500Table(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
}

void TfrmEcrPrgCasio6500Table::FormShow()
{
    if (CurrentEcrPrg)
        setWindowTitle(CurrentEcrPrg->GetPrgName());
    PointAtCasioTable(tblToUse);
    if (!tblToUse.tableName().isEmpty())
        tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    // A file that makes its whole default table does so when the table is empty; a file
    // whose defaults fill one row gives them to each row as it is added (the grid's new row).
    if (tblToUse.isOpen() && CurrentEcrPrg && !CurrentEcrPrg->DefaultsPerRecord())
        InsertDefaultsWhenEmpty(tblToUse);
}

void TfrmEcrPrgCasio6500Table::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
