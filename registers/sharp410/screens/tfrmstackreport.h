#pragma once
// The Sharp 410's (and 420's) stack report screen, one for both ROMs: the list in the grid,
// each report chosen by name (the code stored), and under the grid the bytes of the
// register's 70 that the list uses and leaves. Choosing a report clears the range; a range
// typed for a report that takes none is refused as its cell is left, one that does not rise
// ("End Range must be greater than Start Range") by the post, the entry left open as typed; a
// post works out the entry's bytes and refuses the row that would take the list past 70
// ("Memory Limit Exceeded"). A delete renumbers the rest 1 upwards.
#include "shell/maint/tfrmbasemaintgrid.h"

class tEcrPrgSharp410StackReport;

class TfrmEcrPrgSharp410StackReport : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410StackReport(QWidget* Owner, QWidget* HostPanel);

    QWidget* grdDataFooter;   // "Memory Available" <left> "Used" <used>
    QLabel* lblAvailable;
    QLabel* lblUsed;

    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // The range of a report just chosen is cleared.
    void cbxReportCloseUp();
    // The rows renumbered 1 upwards in list order, and the footer.
    void tblToUseAfterDelete();
    // The total of the stored rows into the footer.
    void grdDataUpdateFooter();
    // Bytes the stored list takes.
    int MemoryUsed() const;

protected:
    // A range typed for a report that takes none is refused as its cell is left.
    void showEvent(QShowEvent* event) override;

private:
    const tEcrPrgSharp410StackReport* file() const;
    bool m_renumbering = false;
};

class TfrmEcrPrgSharp420StackReport : public TfrmEcrPrgSharp410StackReport {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410StackReport::TfrmEcrPrgSharp410StackReport;
};
