#pragma once
// "Scale Tare Preset" (RAM file 218): the register's nine preset tare weights, which scale
// PLUs subtract from the weight. The whole table is one 36-character record, the weight of
// tare n (x 100, four digits) at 4 x (n - 1); a tare the table lacks goes out as 0. The
// description of each tare is the PC's own and survives a save from the register.
#include "registers/sharp410/programming/sharppackedfile.h"

class tEcrPrgSharp410ScaleTare : public SharpPackedFile {
public:
    static constexpr int kTares = 9;

    const FileSpec* Spec() const override;
    void FillDefaults(platform::Table& table) override;

protected:
    int Places() const override { return kTares; }
    QLatin1String NumberColumn() const override { return QLatin1String("TareNumber"); }
};

// The Sharp 420's: the same file under its own name, so with a table of its own.
class tEcrPrgSharp420ScaleTare : public tEcrPrgSharp410ScaleTare {
public:
    const FileSpec* Spec() const override;
};
