#pragma once
// Grid/detail screens with a tab control in the detail panel: one tab strip over one
// client area the derived screen fills (and refills when the tab changes).

#include "shell/kit/tabcontrol.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

class TfrmBaseMaintGridDetailTC : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmBaseMaintGridDetailTC(QWidget* Owner, QWidget* HostPanel);
    kit::TabControl* tcPages;
};
