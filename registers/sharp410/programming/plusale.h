#pragma once
// "PLU Sale": sales scheduled on the PC (a number, a name, begin and end date and time) and
// their items (a PLU with its regular and its sale price). Never sent or saved itself: before
// each "PLU" or "PLU Changes Only" send the running sales are put into the PLU table
// (TdmCommBase::ApplyPluSales), so a sale reaches the register with the first PLU send after
// its begin and ends with the first one after its end.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410PluSale : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    // "<program id>.<class name>Items.dat"
    QString GetDetailTableName() override;
    // The new sale row, which holds its number already: "Sale <n>", from now to this time
    // tomorrow. Screens run it for a row they make; an import gives rows nothing.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp420PluSale : public tEcrPrgSharp410PluSale {
public:
    const FileSpec* Spec() const override;
};

void RegisterSharp410PluSaleClasses();
