/*
 * Gives an appended tare the next number once the base class has set up the row: highest 5, new
 * row 6.
 */
#include "registers/sharp600/screens/tfrmtaretable.h"

#include "shell/kit/datatable.h"

void TfrmEcrPrgSharp600TareTable::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmEcrPrgSharp410TareTable::tblToUseNewRecord(DataSet);
    if (DataSet.state() == kit::DataTable::State::Insert)
        DataSet.setValue(QStringLiteral("TareNumber"), DataSet.maxOf(QStringLiteral("TareNumber")).toInt() + 1);
}
