#pragma once
// The Casio 8500 files kept on the PC only, listed on the Maintain page and never sent,
// saved, imported or exported: PLU templates (a PLU's every column under a template code, for
// the PLU screen's template update), scheduled PLU sales with their items, and set menus.
//
// The register's PLU record has no sale price and its module puts no sale into the PLU
// table before a send (the PLU file names no sale file), so a sale here is a schedule kept on
// the PC and nothing more.
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio8500PLUTemplate final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
    // The PLU table's columns with TemplateCode (Float) in place of RecNumber and PLUCode.
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;
    // "Template #", department 1, group 1, random code 99998, tax status 1, order character
    // 1, every other register value 0 or false; its code one past the highest (0 in an empty
    // table), so a template deleted before does not make the next code collide.
    void FillDefaults(platform::Table& table) override;
    // A template's values become a PLU's record: typed, they take what the PLU's take, and a
    // row the PLU's record cannot hold is refused with the PLU file's reason, before Template
    // Update or Mass Create meets it.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
    QString CheckTableRow(const platform::Table& table) const override;
};

class tEcrPrgCasio8500PluSale final : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override;
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;   // "<program id>.tEcrPrgCasio8500PluSaleItems.dat"
    // "Sale <rows + 1>", numbered one past the highest, from now to now.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgCasio8500SetMenuTable final : public tEcrPrgCasio8500 {
public:
    static constexpr int kItems = 20;
    const Casio8500FileSpec* CasioSpec() const override;
};

void RegisterCasio8500PcOnlyFiles();
