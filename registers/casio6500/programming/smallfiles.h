#pragma once
// Five small Casio 6500 files, kept on the PC only (never saved from or sent to the
// register), each with its register record declared:
//   Auto Key               50 keys of four hex digits; FFFF is an empty key, read as 0, and 0
//                          is written FFFF (so a key of 65535 is refused: it would come back
//                          empty);
//   Capture Job Preset     four captures: a digit, a flag (set when bit 2 of the next hex digit
//                          is clear), two limits and a 26-character text;
//   Combo Meal Table       a table only: the register's record for it is not known in full;
//   Condiment Table        15 PLU codes of 14 digits, the next table and the repeat;
//   Grand Totals, Current  five totals of 13 digits in hundredths and a sign, "D" negative
//                          (any other sign character positive).
// Texts are as wide as the record holds them, so nothing is cut on the way.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

class tEcrPrgCasio6500AtCommand final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
    // A key takes 0 to 65534 (FFFE), the keys the register keeps.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
    void FillDefaults(platform::Table& table) override;   // every key 0
};

class tEcrPrgCasio6500BatchXZ final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500Clerk final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
    int GetRecordsPerBlock() const override;   // 0: it has no record
    void FillDefaults(platform::Table& table) override;   // ChitReceipt, Modified false
};

class tEcrPrgCasio6500ClerkDetailLink final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500CharKeyTable final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};
