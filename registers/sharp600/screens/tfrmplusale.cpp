/*
 * Fits the Sharp 410 sale screen to this model by naming the model's own PLU class and giving the
 * sale item grid four columns.
 */
#include "registers/sharp600/screens/tfrmplusale.h"

#include "registers/sharp600/screens/tfrmplutables.h"
#include "shell/kit/dbgrid.h"

QString TfrmEcrPrgSharp600PluSale::PluClassName(int) const
{
    return Sharp600ModelClass(QStringLiteral("PLU"));
}

void TfrmEcrPrgSharp600PluSale::FormShow()
{
    // The base goes first, so that the columns set here replace any it has set.
    TfrmEcrPrgSharp410PluSale::FormShow();
    grdSaleItems->setColumns({kit::GridColumn::text(QStringLiteral("PluCode"), QStringLiteral("PLU Code"), 13),
                              kit::GridColumn::text(QStringLiteral("Description"), {}, 16),
                              kit::GridColumn::text(QStringLiteral("Price"), {}, 10),
                              kit::GridColumn::text(QStringLiteral("SalePrice"), QStringLiteral("Sale Price"), 10)});
}
