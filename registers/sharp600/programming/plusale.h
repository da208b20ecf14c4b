#pragma once
// "PLU Sale" and "PLU/UPC Template" of the Sharp 600 and 700: kept on the PC only, never sent
// or saved. The sales are the Sharp family's (registers/sharp/sharpplusale.h); a template has
// the PLU table's columns, its number in TemplateCode, and gives a run of new PLUs their
// values in the PLU screen's mass create.
#include "registers/sharp600/programming/tecrprgsharp600.h"

#include <memory>


class tEcrPrgSharp600PluSale : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;
    // "Sale <n>" (the row holds its number), from now to this time tomorrow.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp700PluSale : public tEcrPrgSharp600PluSale {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

class tEcrPrgSharp600PLU;

// A template's rows become PLUs of the same model: what its boxes take and what its post
// refuses is the PLU file's (the template number is a whole number, as a code is).
class tEcrPrgSharp600PLUTemplate : public tEcrPrgSharp600 {
public:
    tEcrPrgSharp600PLUTemplate();
    ~tEcrPrgSharp600PLUTemplate() override;
    const FileSpec* Spec() const override;
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
    // The row's values as a PLU of the model would hold them, its code left to the mass
    // create that gives each PLU its own.
    QString CheckTableRow(const platform::Table& table) const override;
    // The PLU table's columns with TemplateCode in place of PLUCode and class names of 16.
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;
    // Template NextPLUTemplateCode: "Template #n", index n, department 1, preset entry, zero
    // price 1 allowed, the register's other values 0 or false; then the counter moves on.
    void FillDefaults(platform::Table& table) override;

private:
    // The model's PLU file, for the machine of this one.
    tEcrPrgSharp600PLU& plu() const;
    mutable std::unique_ptr<tEcrPrgSharp600PLU> m_plu;
};

class tEcrPrgSharp700PLUTemplate : public tEcrPrgSharp600PLUTemplate {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600PluSaleClasses();
