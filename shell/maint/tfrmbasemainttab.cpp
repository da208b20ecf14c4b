/*
 * Fills the body of a maintenance screen with a page control whose tab bar is hooked to the
 * refusal handling.
 */
#include "shell/maint/tfrmbasemainttab.h"

#include "shell/kit/tabcontrol.h"

#include <QFrame>
#include <QLayout>
#include <QTabWidget>

TfrmBaseMaintTab::TfrmBaseMaintTab(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaint(Owner, HostPanel), PageControl1(new QTabWidget(pnlBase))
{
    pnlBase->layout()->addWidget(PageControl1);
    kit::turnNoPageOnRefusal(PageControl1->tabBar());
}
