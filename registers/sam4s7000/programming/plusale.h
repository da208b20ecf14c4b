#pragma once
// "PLU Sale": price reductions for a list of PLUs during a period, kept on the PC only (the
// register has no sale file). Before a whole or changes-only PLU send the running sales go
// into the PLU table's OnSale and SalePrice (TdmCommBase::ApplyPluSales), and the PLU record
// carries the sale price in its first pair. The sales and their items are the tables every
// family keeps (engine/plusalefile.h), the items in "<program id>.tEcrPrgSam4s7000PLUSaleItems.dat".
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000PLUSale : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;
    // The row's number, or the next after the table's highest: "Sale <n>", from now to this
    // time tomorrow.
    void FillDefaults(platform::Table& table) override;
};
