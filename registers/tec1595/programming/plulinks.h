#pragma once
// The TEC 1595's files that name PLUs by code or hold PLU price amounts:
//   "Link-PLU" (4 P u): the 99 link slots a PLU's LinkPLU number points to; 67 records a
//     received block, 64 a sent one (the protocol module sends the 99 as 64 and 35, and
//     refuses a table of any other size).
//   "PLU Preset-Code Key" (4 P H): the PLUs of the keyboard's 250 preset keys; 40 a sent block.
//   "PLU Preset Price Change" (4 P g): new PLU prices the PC sends; never received.
//   "PLU Price $ Discount/Markup" (4 p ;): 99 signed amounts a PLU's DollarDisc points to.
// A slot's or key's number is its place in the file.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595LinkPLU final : public tEcrPrgTEC1595 {
public:
    static constexpr int kSlots = 99;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Pu"; }
    int RecordsInSentBlock(int) const override { return 64; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return kSlots; }
};

class tEcrPrgTEC1595PLUPreset1 final : public tEcrPrgTEC1595 {
public:
    static constexpr int kKeys = 250;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4PH"; }
    int RecordsInSentBlock(int) const override { return 40; }
    // Keys 1 to 120 ring nothing; keys 121 to 250 PLUs 1 to 130. Left on the last key.
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "KeyNumber"; }
    int ListLength() const override { return kKeys; }
};

class tEcrPrgTEC1595PLUPrice final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Pg"; }
    // A new row: PLU 1 at 0.00, information and package quantity 0.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgTEC1595PLUDiscMarkup final : public tEcrPrgTEC1595 {
public:
    static constexpr int kTables = 99;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4p;"; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return kTables; }
};
