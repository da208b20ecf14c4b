#pragma once
// The Casio 8500's five tax tables: a rate, a rounding rule, a calculation type (plus
// Singapore rounding) and a break table of sixty differences with its cyclic pattern.
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio8500TaxTable final : public tEcrPrgCasio8500 {
public:
    static constexpr int kTables = 5;

    const Casio8500FileSpec* CasioSpec() const override;
    // The register's five tables, every value 0, into an empty table; a table that holds
    // rows keeps them as they are.
    void FillDefaults(platform::Table& table) override;
};
