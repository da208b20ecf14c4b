#pragma once
// "General Function Option" (file 3): the register's general options in one record of 89
// bytes: about fifty switches, a few selectors, the quantity limit of X/TIME (thousandths,
// cut), ten employee-key links, the guest check balance limit (cents) and five rounding
// ranges.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000GeneralFunction : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;
    // One row, Number 0, with the register's factory options; none when the table has a row.
    void FillDefaults(platform::Table& table) override;
};
