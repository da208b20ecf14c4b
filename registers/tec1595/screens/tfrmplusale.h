#pragma once
// The TEC 1595's PLU-sale screen: sales and their items over the machine's TEC 1595 PLU table.
// A sale is kept on the PC; the sales running when "PLU" or "PLU Changes Only" is sent put
// their prices into the PLUs that go out.
#include "registers/tec1595/screens/tecgridscreens.h"
#include "shell/maint/tfrmecrprgmodelplusale.h"

class TfrmEcrPrgTEC1595PluSale : public TfrmEcrPrgModelPluSale {
    Q_OBJECT
public:
    using TfrmEcrPrgModelPluSale::TfrmEcrPrgModelPluSale;

protected:
    QString PluClassName(int) const override { return QStringLiteral("tEcrPrgTEC1595PLU"); }
    QString SaleTableError() const override { return QStringLiteral("Error opening the TEC 1595 PLU Sale table"); }
    QString PluCodeMask() const override { return QLatin1String(tec1595screens::kPluCodeMask); }
};
