#pragma once
// "Sharp 600 Tax Table": the Sharp 410's tax screen on a Sharp 600's or 700's four taxes.
#include "registers/sharp410/screens/tfrmtaxtable.h"

class TfrmEcrPrgSharp600TaxTable : public TfrmEcrPrgSharp410TaxTable {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600TaxTable(QWidget* Owner, QWidget* HostPanel);
};
