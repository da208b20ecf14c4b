#pragma once
// "Auto Key" (file 181) of the Sharp 600 and 700: each row an auto key that plays up to 50
// key presses, a 102-byte record: its number and the 50 key codes, two bytes each
// (big-endian), in playing order. A key of 0 (none) travels as FFFF and FFFF reads 0, so the
// code FFFF itself cannot be a key; codes past FFFF and numbers past FFFF are refused at a
// post, an import and a send, naming the row and field. Each record carries its own number.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600AutoKey : public tEcrPrgSharp600 {
public:
    static constexpr int kKeys = 50;
    static constexpr int kDefaultAutoKeys = 25;

    const FileSpec* Spec() const override;
    // 25 auto keys numbered 1 to 25, no key in any.
    void FillDefaults(platform::Table& table) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // Key codes 0 to 65534: FFFF is the register's mark for no key.
    std::span<const NumberLimit> NumberLimits() const override;
};

class tEcrPrgSharp700AutoKey : public tEcrPrgSharp600AutoKey {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

// The keys an auto key may play, "name<TAB>code" (code in decimal): no key (an empty name,
// 0), the 246 functions by their auto-key names, and the direct keys 1 to 20 (codes 47 to 66).
QStringList Sharp600AutoKeyList();

void RegisterSharp600AutoKeyClasses();
