#pragma once
// The PLU-sale screen of the Sharp 600 and 700 ("PLU Sale"): the Sharp 410's sale screen over
// the model's own sale, item and PLU tables (a Sharp 700 picks from its own PLUs).
#include "registers/sharp410/screens/tfrmplusale.h"

class TfrmEcrPrgSharp600PluSale : public TfrmEcrPrgSharp410PluSale {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PluSale::TfrmEcrPrgSharp410PluSale;
    void FormShow() override;

protected:
    // The model's PLU class; the 600 and 700 have one ROM.
    QString PluClassName(int romVersion) const override;
    QString SaleTableError() const override { return QStringLiteral("Error opening the Sharp 600 PLU Sale table"); }
};
