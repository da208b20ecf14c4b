#pragma once
// "Scale Tare Preset" (RAM file 218): the register's nine preset tare weights, which scale
// PLUs subtract from the weight. The whole table is one 36-character record, the weight of
// tare n (x 100, four digits) at 4 x (n - 1); a tare the table lacks goes out as 0. The
// description of each tare is the PC's own and survives a save from the register.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410ScaleTare : public tEcrPrgSharp410 {
public:
    static constexpr int kTares = 9;

    const FileSpec* Spec() const override;
    int GetRecordSize() const override;
    void InsertDefaults(platform::Table& table) override;
    // Also: a TareNumber outside 1 to 9.
    QString CheckRow(const RecordRow& row) const override;

protected:
    int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount) override;
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;
};

// The Sharp 420's: the same file under its own name, so with a table of its own.
class tEcrPrgSharp420ScaleTare : public tEcrPrgSharp410ScaleTare {
public:
    const FileSpec* Spec() const override;
};
