#pragma once
// The screens of the Sharp 600's and 700's texts (one screen serves both models): the
// function texts beside their default texts, the logo lines and the VP lines, each a grid
// over the file's whole table, filled with the file's default table when empty. A text the
// register cannot hold is refused at the post with its reason.
#include "shell/maint/tfrmbaselogo.h"
#include "shell/maint/tfrmbasemaintgrid.h"

class TfrmEcrPrgSharp600FunctionText : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600FunctionText(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

// The logo lines: no Insert or Delete button, and no more lines than the register's 15.
class TfrmEcrPrgSharp600LogoText : public TfrmBaseLogo {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600LogoText(QWidget* Owner, QWidget* HostPanel);
    int GetMaxRecords() override { return 15; }
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp600VPText : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600VPText(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
