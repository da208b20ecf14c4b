#include "shell/maint/tfrmbaselogo.h"

#include "platform/desktop/dialogservice.h"

TfrmBaseLogo::TfrmBaseLogo(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel) {}

int TfrmBaseLogo::GetMaxRecords()
{
    return 3;
}

void TfrmBaseLogo::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseNewRecord(DataSet);
    const int most = GetMaxRecords();
    if (DataSet.recordCount() >= most) {
        platform::showMessage(QStringLiteral("This table is only allowed to have %1 records!").arg(most));
        DataSet.cancel();
    }
}
