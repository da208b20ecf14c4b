#pragma once
// The TEC 1595's small numbered settings: the negative-amount entry limits (4 Q 2), the media
// pick-up warning amounts (4 Q 0), the EFT key status bits (4 Q O), the barcode flags (4 Q I,
// saved only) and the hourly report ranges (4 P E). An entry's number is its place in the
// file; every file brings its whole default table.
//
// The negative-amount limits are one 18-byte record here, while the register counts them as
// six records of 3 bytes: the protocol module announces them so.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595NegAmtLimit final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Q2"; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "Number"; }
};

// A received entry is named by its place ("CASH", "CHECK", "Chg" ...); an eleventh and later
// one has no name.
class tEcrPrgTEC1595MediaPickUp final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Q0"; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "MediaNumber"; }
    void ReceivedRow(RecordRow& row) override;
};

class tEcrPrgTEC1595EFTKeyStatus final : public tEcrPrgTEC1595 {
public:
    static constexpr int kKeys = 15;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QO"; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "KeyNumber"; }
    int ListLength() const override { return kKeys; }
};

class tEcrPrgTEC1595BarcodeFlag final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4QI"; }
    void FillDefaults(platform::Table& table) override;
};

// An unset time (0xFF) reads as 0. A range starts at a time of day: its hour 0 to 23, its
// minute 0 to 59 (two digits each in the record).
class tEcrPrgTEC1595HourlyReport final : public tEcrPrgTEC1595 {
public:
    static constexpr int kRanges = 24;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4PE"; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return kRanges; }
    std::optional<platform::NumberRule> RegisterRule(const FieldSpec& f) const override;
};
