#pragma once
// "System Descriptor" (file 19): the 200 words and prompts the register prints and shows
// (day names, tax captions, "ENTER TIME:" ...), 25 characters each, 52 a block, numbered by
// their place and never sent. Some carry the register's display control bytes (18 19 1B 18
// before " ENT"), which travel as they are.
//
// "Validation Message" (file 24): one record of the three 32-character lines the register
// prints on a validated document, with their justification (bits 5..6: 0 centre, 1 left, 2
// right).
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000SysDescription : public tEcrPrgSam4s7000 {
public:
    static constexpr int kDescriptors = 200;
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // The 200 factory descriptors (123 texts, the rest empty), into an empty table only.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000ValidationMsg : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};
