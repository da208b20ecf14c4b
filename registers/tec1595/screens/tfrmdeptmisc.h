#pragma once
// The TEC 1595's department screen and the screen of its nine one-record option files.
//
// "Department": every department in a grid over its settings; the linked groups are chosen by
// name from the machine's group-name and major-group-name tables, read again at every show
// (so a group renamed on its own screen shows its new name), "None" standing for 0. An empty
// table gets the 99 default departments; a new department row gets nothing (no defaults, no
// stamps). A department the register cannot hold is refused at its post with the file's reason.
//
// "Miscellaneous": the one row the nine option files share (date and time, listing
// capacities, Canadian exempt tax, endorsement lines, EFT host, drawer warning time, tare
// weights, age limits, LAN sockets) on three pages, always opening on the first. An empty
// table gets its default row; the row is posted as the screen closes.
#include "shell/maint/tfrmbasemaintgriddetail.h"
#include "shell/maint/tfrmbasemainttab.h"

namespace kit {
class DbComboBox;
}

class TfrmEcrPrgTEC1595Department : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595Department(QWidget* Owner, QWidget* HostPanel);

    kit::DbComboBox* cboMajorGroup = nullptr;
    kit::DbComboBox* cboGroupName = nullptr;
    QList<QWidget*> detailControls;

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    // "None" = 0, then each entry of the machine's list of `prgClass` by its description;
    // `failure` shown when the list's table cannot be made or read.
    void fillGroupList(kit::DbComboBox* box, const QString& prgClass, const QString& failure);
};

class TfrmEcrPrgTEC1595Misc : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595Misc(QWidget* Owner, QWidget* HostPanel);

    QList<QWidget*> controls;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
