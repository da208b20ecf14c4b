/*
 * Puts a tab control in the base's detail area, which scrolls it when too tall.
 */
#include "shell/maint/tfrmbasemaintgriddetailtc.h"

#include <QLayout>

TfrmBaseMaintGridDetailTC::TfrmBaseMaintGridDetailTC(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), tcPages(new kit::TabControl(detailArea()))
{
    detailArea()->layout()->addWidget(tcPages);
}
