#pragma once
// "Direct Key" (file 179) of the Sharp 600 and 700: each row a key of the keyboard that rings
// up a fixed item at once, a 36-byte record: the key position (a byte), then five slots of
// seven bytes, one a price level. A slot holds a PLU code filling it (14 digits), or a mark
// byte and 12 digits: FC a combo meal, FE a department, FF nothing:
//
//   UNUSED (0)     FF 0 in every slot
//   DEPT (1)       FE department, then FF 0
//   PLU (2)        each level's code, FF 0 for a level of 0; five zero slots when level 1 is 0
//   COMBO PLU (3)  FC combo in slot 1 (also 0), then FC combo or FF 0
//
// Reading, a slot is told by its first byte, never by its value: a PLU code of 1,000,000 and
// more comes back whole. A received key is numbered by its place in the file. Values a slot
// cannot hold (a PLU past 14 digits, a department or combo past 12, a key type past 3, a PLU
// key with levels after an empty level 1, which the register would lose) are refused at a
// post, an import and a send, naming the row and field.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600DirectKey : public tEcrPrgSharp600 {
public:
    static constexpr int kKeys = 142;

    const FileSpec* Spec() const override;
    QString GetFileCodeText() const override { return QStringLiteral("4119"); }
    // 142 unused keys at positions 1 to 142.
    void FillDefaults(platform::Table& table) override;
    // The 20 direct keys of a register's new file: positions 47 to 51, 53 to 57, 59 to 63 and
    // 65 to 69, numbered position + 13, unused.
    void CreateEmptyRecords(platform::Table& dataSet) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;

protected:
    void NumberReceivedRow(RecordRow& row, int place) const override;
};

class tEcrPrgSharp700DirectKey : public tEcrPrgSharp600DirectKey {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600DirectKeyClasses();
