#pragma once
// The Casio 6500 department file: the table the department screen edits, kept on the PC
// only (the Maintain list; never saved from or sent to the register); its "Append" and
// "Changes Only" entries have the same table and record under names of their own.
//
// Its register record, 38 characters, is declared all the same so the table's columns have
// their places: the department number, the scale entry (bits 4-5 of the byte at 4), the tax
// and food stamp flags (bits 0-4 of the byte at 10), HALO, LALO, group and the price in
// hundredths; the register's fields the table has no column for are written "0". A flag
// column holds the bit's value when set, as the screen stores it (Taxable3: 4), and nothing
// else is taken for it.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

class tEcrPrgCasio6500Dept : public tEcrPrgCasio6500 {
public:
    static constexpr int kRecordSize = 38;
    const FileSpec* Spec() const override;
    // A flag held as its bit's value takes 0 up to that value (the check refuses what lies
    // between).
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
};

class tEcrPrgCasio6500DeptAppend final : public tEcrPrgCasio6500Dept {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500DeptChangesOnly final : public tEcrPrgCasio6500Dept {
public:
    const FileSpec* Spec() const override;
};
