#pragma once
// The TEC 1595's rounding tables of its five foreign currencies: ten pairs of a subject
// amount and a rounding amount each, one 20-byte record a currency (its number is its place
// in the file), five a block. "Foreign Currency Rounding 1" (4 Q C) holds each value as one
// binary byte (0 to 255, 255 unset); "Foreign Currency Rounding 2" (4 Q D) as one packed-BCD
// byte (0 to 99), where the unset byte 0xFF reads as 165.
//
// File 2 writes 165 back as 0xFF, so a table saved from the register goes back unchanged;
// writing it as 0x00 would turn every unset pair into a rounding of 0 on the register.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595FCRounding : public tEcrPrgTEC1595 {
public:
    static constexpr int kCurrencies = 5;
    static constexpr int kPairs = 10;
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "CurNumber"; }
    int ListLength() const override { return kCurrencies; }
    // The value of a pair the register leaves unset.
    virtual int UnsetValue() const = 0;
};

class tEcrPrgTEC1595FCRounding1 final : public tEcrPrgTEC1595FCRounding {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QC"; }

protected:
    int UnsetValue() const override { return 255; }
};

class tEcrPrgTEC1595FCRounding2 final : public tEcrPrgTEC1595FCRounding {
public:
    static constexpr int kUnset = 165;   // what the byte 0xFF reads as
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QD"; }

protected:
    int UnsetValue() const override { return kUnset; }
};
