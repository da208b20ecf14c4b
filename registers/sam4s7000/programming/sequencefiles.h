#pragma once
// "String Report" (file 28): named sequences of up to 24 report steps (mode bits 5..6: 0 X,
// 1 Z, 2 the current mode; level; report number), 97 bytes each with the name at 72, four
// a block. "Super Macro" (file 62): one long list of key codes, 2 bytes of BCD each, 650 a
// block. Both number their rows by place, never sent.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000StringReport : public tEcrPrgSam4s7000 {
public:
    static constexpr int kSteps = 24;
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // Four empty string reports, into an empty table only.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000SuperMacro : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // The register's ten factory steps, into an empty table only.
    void FillDefaults(platform::Table& table) override;
};
