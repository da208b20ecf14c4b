#pragma once
// "Macro" (file 27): 113 bytes a macro, 11 a block, numbered by place (never sent): 50 steps
// of 2 BCD bytes (a key function 1 to 253, 511 + a key location for a PLU key, 767 + one for
// a WLU key; 0 none), the descriptor (12) at 100 and "Active in X Only" in bit 6 of byte
// 112. The 7040's macros are the same file in a table of their own.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000Macro : public tEcrPrgSam4s7000 {
public:
    static constexpr int kSteps = 50;
    static constexpr int kDefaultMacros = 40;

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // "MACRO1" to "MACRO40", no step, for the keyboard's 40 macro keys; into an empty table.
    void FillDefaults(platform::Table& table) override;
    // The column of step `step` (1 to 50): "FunctionKey01" ...
    static QString StepColumn(int step);
};

class tEcrPrgSam4s7040Macro : public tEcrPrgSam4s7000Macro {
public:
    const FileSpec* Spec() const override;
};
