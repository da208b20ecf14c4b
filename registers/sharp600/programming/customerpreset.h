#pragma once
// "Customer Preset" (register file 174) of the Sharp 600 and 700: the register's customers,
// one record of 71 bytes a block:
//
//   byte 0    the customer's code, 14 BCD digits
//   7, 8      guest use and new guest (bit 0; written 00 or 01)
//   9, 12     the date the customer was made and of the last purchase: year (two digits),
//             month, day, a BCD byte each
//   15        the name, 16 characters; 31 the address, 40 characters
//
// The dates travel year, month, day whatever the PC's date format. A date read back whose
// month is not 1 to 12 or whose day is no day of that month becomes today; 00 00 00 (a
// customer without that date) stays empty. A code past fourteen digits, a flag other than 0
// and 1 or a date outside 2000 to 2099 is refused at a post, an import and a send, naming
// the row and the field. Over TCP/IP the register takes the file only when its allocation
// holds it.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600CustomerPreset : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    int AllocFileNumber() const override { return 174; }
    // A send puts one customer in a block; the register fills its blocks with as many as fit,
    // and a save takes them all.
    int CheckRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const override;
    // A new customer: the code after the highest, today's dates, a guest both new and in use.
    void FillDefaults(platform::Table& table) override;
    QString CheckRow(const RecordRow& row) const override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
};

class tEcrPrgSharp700CustomerPreset : public tEcrPrgSharp600CustomerPreset {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600CustomerPresetClasses();
