#pragma once
// "Combo Meal Table" (file 172) of the Sharp 600 and 700: each row one combo meal, up to nine
// PLUs with two prices each, a title, three kitchen-printer outputs, a condiment table and,
// when the register's allocation gives field 36 a size, a kitchen-printer text:
//
//   byte 0 number, 1 condiment table, 3 priority group (2 digits each); byte 2 bit 0 the
//   condiment entry (1 compulsory); byte 4 KP output 1 (high nibble) and 2 (low); byte 5
//   chit receipt (bit 0), modified output (bit 1), KP output 3 (high nibble); byte 6 zero;
//   7 + 7(n-1) PLU n (14 digits); 70 + 6(n-1) and 73 + 6(n-1) its two prices (cents, 6
//   digits); 124 key data entry (a byte); 125 the title (16); 141 CVM (a byte); 142 the KP
//   text (12), so 142 or 154 bytes.
//
// The record is as long as the allocation's 80 field sizes say, and the register holds the
// file only when it is allocated: a send without the allocation row, or with sizes this
// layout cannot place, is refused before the line opens. Values the record cannot hold (a
// number past 99, a KP output past 15, a price from 10,000 or below 0, a PLU code past 14
// digits) are refused at a post, an import and a send, naming the row and field.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600ComboMealTable : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    QString GetFileCodeText() const override { return QStringLiteral("4228"); }
    int AllocFileNumber() const override { return 172; }
    bool HeaderRepeatsField20() const override { return true; }
    // The sum of the 80 field sizes.
    int RecordBytes() const override;
    QString CheckFieldSizes(bool received) const override;
    int GetRecordsPerBlock() const override;
    // Every number 0, both flags off, the texts empty.
    void FillDefaults(platform::Table& table) override;
    // The KP text too, whether this register's record carries it or not.
    QString CheckRow(const RecordRow& row) const override;
    // A record without the KP text gives an empty one.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;

    // The record carries the KP text (field 36 has a size).
    bool HasKpText() const { return FieldBytes(kKpTextField) > 0; }

    static constexpr int kKpTextField = 36;
    static constexpr int kFixedBytes = 142;
    static constexpr int kKpTextBytes = 12;
};

class tEcrPrgSharp700ComboMealTable : public tEcrPrgSharp600ComboMealTable {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600ComboMealClasses();
