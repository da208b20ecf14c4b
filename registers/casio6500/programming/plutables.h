#pragma once
// The Casio 6500's PLU tables kept on the PC only (listed on the Maintain page, never sent
// or saved): scheduled PLU sales with their items, and PLU templates.
//
// A new sale or template takes the number one past the highest in its table (1 in an empty
// one): numbering every new row the same would make the second collide with the first.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

class tEcrPrgCasio6500PluSale final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;   // "<program id>.tEcrPrgCasio6500PluSaleItems.dat"
    // "Sale <rows + 1>", from now to now.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgCasio6500PLUTemplate final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
    // "PLU0001" and "PL00001" for template 1, department 1, amount entry type 2, the first
    // zero-price option 1, every other number 0 and every flag false.
    void FillDefaults(platform::Table& table) override;
};
