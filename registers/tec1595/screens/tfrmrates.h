#pragma once
// Two one-record screens of the TEC 1595:
//
// "Percent/SI/ExchangeRate/Tax": the preset rates of the % keys and of SI 1 and SI 2, the five
// exchange rates, the four tax tables and the 99 tax break-point amounts, on three pages,
// always opening on the first. An empty table gets the file's default row (once); the row is
// posted as the screen closes, and one the register cannot hold is refused with the file's
// reason. A rate is edited with as many decimals as the file keeps, so a rate saved from the
// register shows as it is stored.
//
// "RAM Allocations": what the register reports of its memory, read only (the file is only ever
// saved from the register). The six texts are worked out from the row as the screen opens; the
// record counts follow the table. With no row saved yet the two numbered items read "N/A",
// the four flags "No" and the counts stay empty.
#include "shell/maint/tfrmbasemainttab.h"

class QLabel;
class QTableWidget;

class TfrmEcrPrgTec1595PercentRate : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    TfrmEcrPrgTec1595PercentRate(QWidget* Owner, QWidget* HostPanel);

    // Each entry's control, in the order of the screen's control table.
    QList<QWidget*> controls;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgTec1595RamAllocations : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmEcrPrgTec1595RamAllocations(QWidget* Owner, QWidget* HostPanel);

    QLabel* lblSystemType;
    QLabel* lblExpMemory;
    QLabel* lblFloatingCashier;
    QLabel* lblExpCheckTrack;
    QLabel* lblCStore;
    QLabel* lblPluInquiry;
    QTableWidget* grdCounts;   // Program, Number of Records, Maximum

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;

    // The texts of the six items for a row's values (a missing row: null values).
    static QString SystemTypeText(const QVariant& value);
    static QString ExpMemoryText(const QVariant& value);
    static QString FlagText(const QVariant& value);

private:
    void showCounts();
};
