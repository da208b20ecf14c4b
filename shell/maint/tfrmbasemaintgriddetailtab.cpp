/*
 * Fills the base screen's detail area with a page control.
 */
#include "shell/maint/tfrmbasemaintgriddetailtab.h"

#include "shell/kit/tabcontrol.h"

#include <QLayout>
#include <QTabWidget>

// The base constructor runs first, so detailArea() already exists to parent the pages.
TfrmBaseMaintGridDetailTab::TfrmBaseMaintGridDetailTab(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), PageControl1(new QTabWidget(detailArea()))
{
    detailArea()->layout()->addWidget(PageControl1);
    kit::turnNoPageOnRefusal(PageControl1->tabBar());
}
