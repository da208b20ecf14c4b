#pragma once
// Grid/detail screens with a page control in the detail panel.

#include "shell/maint/tfrmbasemaintgriddetail.h"

class QTabWidget;

class TfrmBaseMaintGridDetailTab : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmBaseMaintGridDetailTab(QWidget* Owner, QWidget* HostPanel);
    QTabWidget* PageControl1;
};
