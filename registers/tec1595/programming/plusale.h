#pragma once
// Two TEC 1595 files kept on the PC only, never sent or saved:
//
// "PLU Sale": sales scheduled on the PC and their items (engine/plusalefile.h). Before every
// "PLU" or "PLU Changes Only" send the running sales are put into the PLU table, so a PLU on
// sale goes to the register at its sale price. The items table is
// "<program id>.tEcrPrgTEC1595PluSaleItems.dat"; the sale scheduler names it from the class,
// "…PLUSaleItems", and table names are one without regard to case.
//
// "PLU Template": named sets of PLU settings from which the PLU screens make new PLUs; the
// PLU table's columns with TemplateCode in place of PLUCode and without the sale state.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595PLUSale final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;
    // The new sale row: the number it holds (else LastSaleNumber), "Sale #<n>", from now to
    // this time tomorrow.
    void FillDefaults(platform::Table& table) override;

    // The number of the last sale made, which the sale screen raises before each new row.
    int LastSaleNumber = 0;
};

class tEcrPrgTEC1595PLUTemplate final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    // The new template row: code NextTemplateCode (then raised by one), "Template #<n>",
    // department 1, preset price on, everything else off or 0, stamped now.
    void FillDefaults(platform::Table& table) override;

    // The code of the next template: the template screen sets it to the last code + 1 when
    // shown and after a delete.
    static int NextTemplateCode;
};
