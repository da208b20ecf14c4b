#pragma once
// The base maintenance screen with a page control in its body and no grid.

#include "shell/maint/tfrmbasemaint.h"

class QTabWidget;

class TfrmBaseMaintTab : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmBaseMaintTab(QWidget* Owner, QWidget* HostPanel);
    QTabWidget* PageControl1;
};
