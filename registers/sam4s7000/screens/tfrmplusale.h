#pragma once
// "PLU Sale" of the Sam4s 7000: the model sale screen over the machine's Sam4s PLU table. The
// running sales go into the PLUs' sale price when the PLU file is sent.
#include "shell/maint/tfrmecrprgmodelplusale.h"

class TfrmEcrPrgSam4s7000PluSale : public TfrmEcrPrgModelPluSale {
    Q_OBJECT
public:
    using TfrmEcrPrgModelPluSale::TfrmEcrPrgModelPluSale;

protected:
    QString PluClassName(int) const override { return QStringLiteral("tEcrPrgSam4s7000PLU"); }
    QString SaleTableError() const override { return QStringLiteral("Error opening the Sam4s 7000 PLU Sale table"); }
    QString PluCodeMask() const override { return QStringLiteral("*14[#]"); }   // the PLU file's 14 digits
};
