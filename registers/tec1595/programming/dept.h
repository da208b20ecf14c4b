#pragma once
// "Department" (4 P 5): the register's 99 departments, 32 bytes each, 14 a block. A received
// department takes its number from its place in the file (the k-th record is department k);
// a sent one carries its own number in byte 0. The record's 16-character text is kept as 12.
//
// "Department Preset Price Change" (4 Q U) is sent only: new preset prices of the departments
// it lists, 5 bytes each, 99 a block.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595Dept : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4P5"; }
    // The 99 departments "~D~P1" to "~D~P99", everything else off or 0.
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "DeptNumber"; }
    void ReceivedRow(RecordRow& row) override;
};

class tEcrPrgTEC1595DeptPresetPrice : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QU"; }
    // A new row: the next department code, price and information 0.
    void FillDefaults(platform::Table& table) override;
};
