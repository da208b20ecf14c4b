#pragma once
// The register's staff files:
//   "Employee" (file 63)                   an employee a record of 42 bytes, 30 a block: name,
//                                          social security number, sign-on and time-in codes,
//                                          authority level, six job codes then six pay rates
//                                          (the table pairs them), linked drawer, training
//   "Employee Card Read Format" (file 53)  one 10-byte record: where the card reader finds
//                                          the card id and the employee number
//   "Employee Groups" (file 69)            the 30 groups each employee reports into, 43 a block
//   "Job Code" (file 33)                   20 names of 12 characters
//   "Authority Levels" (file 32)           9 levels, a name and 43 permissions in bytes 12 to 19
//   "Pay Rate" (file 34)                   50 hourly rates by pay code, 2 bytes of BCD in cents
// Employees, employee groups, job codes, levels and pay rates are numbered by their place in
// the file, never sent; the card format's key is its card id.
//
// The sign-on and time-in codes go to the register in clear (it checks them itself) but are
// kept out of traces and exports. A card read from a track other than 1 or 2 is refused rather
// than sent as track 1.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000Employee : public tEcrPrgSam4s7000 {
public:
    static constexpr int kJobs = 6;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "EmpNumber"; }
    // The row a screen has just added: numbered after the highest employee, "Employee<n>",
    // authority level 1, drawer 1, everything else 0 (neither inserted nor posted here).
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000EmployeeCard : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;
    const char* NumberColumn() const override { return nullptr; }

protected:
    std::span<const Default> Defaults() const override;
};

class tEcrPrgSam4s7000EmployeeGroup : public tEcrPrgSam4s7000 {
public:
    static constexpr int kGroups = 30;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "EmpNumber"; }
    // The row a screen has just added: numbered after the highest employee, in no group.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000JobCode : public tEcrPrgSam4s7000 {
public:
    static constexpr int kJobCodes = 20;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "JobCode"; }
    // "JOB#1" to "JOB#20", into an empty table.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000AuthLevels : public tEcrPrgSam4s7000 {
public:
    static constexpr int kLevels = 9;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // Nine unnamed levels, every permission off but "Authority" in levels 1 to 8, into an
    // empty table.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000PayRate : public tEcrPrgSam4s7000 {
public:
    static constexpr int kPayCodes = 50;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "PayCode"; }
    // Pay codes 1 to 50 at 0, into an empty table.
    void FillDefaults(platform::Table& table) override;
};
