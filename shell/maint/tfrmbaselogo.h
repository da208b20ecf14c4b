#pragma once
// Logo texts: a grid of a limited number of rows.

#include "shell/maint/tfrmbasemaintgrid.h"

class TfrmBaseLogo : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmBaseLogo(QWidget* Owner, QWidget* HostPanel);

    // The most rows the logo table may hold; a family's screen returns its register's
    // number of logo lines.
    // A new row beyond it is refused with a message, before the row being edited is posted.
    virtual int GetMaxRecords();
};
