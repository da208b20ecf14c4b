#pragma once
// Screens of the test register family on the PLU, PLU-sale and auto-key bases, as every
// family's screens derive from them. The PLU check is the families' shape: the code must
// lie in 1 to 999999, the type in 0 to 3; then the duplicate search.

#include "shell/maint/tfrmbaseautokey.h"
#include "shell/maint/tfrmbaseplu.h"
#include "shell/maint/tfrmecrprgplusale.h"

namespace maint::testing {

class TfrmTestPLU : public TfrmBasePLU {
    Q_OBJECT
public:
    using TfrmBasePLU::TfrmBasePLU;
    bool DataCheck() override;
    int checks = 0;   // how often the check ran
};

class TfrmTestPLUTemplate : public TfrmTestPLU {
    Q_OBJECT
public:
    using TfrmTestPLU::TfrmTestPLU;
    bool IsTemplateTable() const override { return true; }
};

class TfrmTestPluSale : public TfrmEcrPrgPluSale {
    Q_OBJECT
public:
    using TfrmEcrPrgPluSale::TfrmEcrPrgPluSale;
    using TfrmEcrPrgPluSale::setPrintSaleAction;
};

// Codes 1, 2, ... in the order of the names of the register's ROM version.
class TfrmTestAutoKey : public TfrmBaseAutoKey {
    Q_OBJECT
public:
    TfrmTestAutoKey(QWidget* Owner, QWidget* HostPanel, int romVersion)
        : TfrmBaseAutoKey(Owner, HostPanel), m_rom(romVersion) {}
    void FormShow() override;

private:
    int m_rom;
};

}  // namespace maint::testing
