#pragma once
// The Sharp 410's PLU-sale screen (and the Sharp 420's): the model screen over the Sharp
// 410's (or 420's) PLU table of the machine's ROM.
#include "shell/maint/tfrmecrprgmodelplusale.h"

class TfrmEcrPrgSharp410PluSale : public TfrmEcrPrgModelPluSale {
    Q_OBJECT
public:
    using TfrmEcrPrgModelPluSale::TfrmEcrPrgModelPluSale;

protected:
    // The machine's PLU class by ROM version ("RCC2A" is version 2).
    QString PluClassName(int romVersion) const override;
    QString SaleTableError() const override { return QStringLiteral("Error opening the Sharp 410 PLU Sale table"); }
};

class TfrmEcrPrgSharp420PluSale : public TfrmEcrPrgSharp410PluSale {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PluSale::TfrmEcrPrgSharp410PluSale;

protected:
    QString PluClassName(int romVersion) const override;
    QString SaleTableError() const override { return QStringLiteral("Error opening the Sharp 420 PLU Sale table"); }
};
