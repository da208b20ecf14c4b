#pragma once
// The Sam4s 7000's and 7040's programming screens on the Maintain page. The model's screen
// table names each file's screen by its index (the 7040's own keyboard screen on ROM
// versions 2 and 4; "Detail Printer Routing" and "Receipt Printer Routing" share one);
// the files whose screen is built are listed on the Maintain page, the others not.
//
// Every screen edits the table of CurrentEcrPrg: the opening points the screen at that
// table (made or brought up to date), opens it and supplies the default rows the file's way,
// and a post refuses a row the register could not hold with the file's reason.
//   fixed table   the whole default table when the table is empty; rows the user adds get
//                 no defaults (Group)
//   threshold     the missing default lines while the table holds fewer than the threshold;
//                 no row added here (report messages, 118)
//   one row       the row the register reports, no defaults (Memory and Version)
#include "shell/maint/optioncontrols.h"
#include "shell/maint/tfrmbasemaintgrid.h"
#include "shell/maint/tfrmbasemainttab.h"

#include <vector>

// The screen class of file `index` on ROM version `romVersion`; empty for a file without a
// screen (PLU Changes Only, PLU Stock, PLU Stock Minimum) and past the list.
QString Sam4s7000ScreenName(int romVersion, int index);

// "Group": the 99 groups, Number, Description and whether a group adds to the total; the
// file's 99 rows when the table is empty, none added or deleted here.
class TfrmEcrPrgSam4s7000Group : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000Group(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

// "Employee Report Message": each line's standard name (shown only) beside the text the
// register prints; the default lines while the table holds fewer than 118, no line added.
class TfrmEcrPrgSam4s7000EmplRptMsg : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    static constexpr int kThreshold = 118;

    TfrmEcrPrgSam4s7000EmplRptMsg(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    // Every new row is cancelled: the lines are the register's.
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

// "Financial Report Message": the employee message screen on the financial lines (180 of
// them, so a filled table is never topped up).
class TfrmEcrPrgSam4s7000FinRptMsg : public TfrmEcrPrgSam4s7000EmplRptMsg {
    Q_OBJECT
public:
    using TfrmEcrPrgSam4s7000EmplRptMsg::TfrmEcrPrgSam4s7000EmplRptMsg;
};

// "Memory and Version": the allocation the register reported at its last log-on, on three
// pages ("Memory Allocations", "Memory Allocations 2", "Z Allocations"). Mode, version and
// RAM size are shown only; nothing is added, and the record counter is hidden.
class TfrmEcrPrgSam4s7000MemAlloc : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000MemAlloc(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    static std::vector<maint::OptionControl> Controls();
};

// The Maintain page's screens and the reports' windows.
void RegisterSam4s7000Screens();
