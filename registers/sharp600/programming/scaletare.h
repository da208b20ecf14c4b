#pragma once
// "Scale Table" (register file 180) of the Sharp 600 and 700: nine preset tare weights, which
// PLUs sold by weight subtract. A record is the tare's number (one BCD byte) and its weight in
// hundredths (two BCD bytes); the whole table is one block. The description of each tare is
// the PC's own and survives a save from the register.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600ScaleTare : public tEcrPrgSharp600 {
public:
    static constexpr int kTares = 9;

    const FileSpec* Spec() const override;
    // Tares 1 to 9, weight 0, when the table is empty.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSharp700ScaleTare : public tEcrPrgSharp600ScaleTare {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600ScaleTareClasses();
