/*
 * Caps the rows of a logo grid through the table's insert-refusing hook, which asks GetMaxRecords
 * at the time, so an override's number counts.
 */
#include "shell/maint/tfrmbaselogo.h"

#include "shell/maint/programtable.h"

TfrmBaseLogo::TfrmBaseLogo(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel)
{
    tblToUse.refuseInsert = [this](kit::DataTable& DataSet) {
        const int most = GetMaxRecords();
        RefuseRecordPast(DataSet, most, QStringLiteral("This table is only allowed to have %1 records!").arg(most));
    };
}

int TfrmBaseLogo::GetMaxRecords()
{
    return 3;
}
