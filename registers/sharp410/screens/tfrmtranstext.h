#pragma once
// The transaction text screens of the Sharp 410 and 420: the 172 texts in a grid; the user
// edits texts and report flags, not the set of rows.
#include "shell/maint/tfrmbasemaintgrid.h"

class TfrmEcrPrgSharp410TransText : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410TransText(QWidget* Owner, QWidget* HostPanel);
    // A table of fewer than 99 rows is rebuilt from the factory texts.
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp420TransText : public TfrmEcrPrgSharp410TransText {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410TransText::TfrmEcrPrgSharp410TransText;
};
