#pragma once
// The register's printed and displayed texts:
//   "Check Endorsement Message" (file 25)  ten lines printed on an endorsed check
//   "Guest Check Message" (file 26)        five preamble and five postamble lines; the table
//                                          pairs them, the record holds the preambles at 1
//                                          and the postambles at 161
//   "Error Message" (file 20)              200 texts of 30 characters the register shows,
//                                          numbered by their place in the file, 43 a block
// The two check messages are one record of 321 bytes: the justification in bits 5 and 6 of
// byte 0 (0 centre, 1 left, 2 right), then lines of 32 characters.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000CheckMsg : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;
    // One row, Number 0, centred, every line empty; none when the table has a row.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000GuestCheckMsg : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;
    // One row, Number 0, centred, every line empty; none when the table has a row.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000ErrorMsg : public tEcrPrgSam4s7000 {
public:
    static constexpr int kMessages = 200;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // The register's 190 messages and ten single blanks after them, into an empty table.
    void FillDefaults(platform::Table& table) override;
};

// The register's own error message `number` (1 to 190; empty past them).
QString Sam4sErrorMessage(int number);
