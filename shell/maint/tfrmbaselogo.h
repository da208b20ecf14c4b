#pragma once
// Logo texts: a grid of a limited number of rows.

#include "shell/maint/tfrmbasemaintgrid.h"

class TfrmBaseLogo : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmBaseLogo(QWidget* Owner, QWidget* HostPanel);

    // The most rows the logo table may hold; a family's screen returns its register's
    // number of logo lines.
    virtual int GetMaxRecords();

    // A new row beyond the limit is refused with a message.
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
};
