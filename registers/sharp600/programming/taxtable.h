#pragma once
// "Tax Table" (RAM file 214) of the Sharp 600 and 700: the register's four taxes, one
// 89-byte record each, in the order of their numbers (the record carries none). A tax is
// inhibited, a percentage rate, or a break table (sharp::taxbreaks): one-byte steps below a
// dollar (type 2) or two-byte steps below a hundred (type 3) after the lower limit, the list
// ended by a first byte FF. Over serial lines the place after the block head holds the
// last-block mark; over TCP/IP the records follow the head at once.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600TaxTable : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    int RAMFileExtraBytes() const override { return Binary() ? 0 : 2; }
    // The four taxes, inhibited, when the table is empty.
    void FillDefaults(platform::Table& table) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // Numbered by their place; a fifth tax fails the save.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;

protected:
    // The register takes the records as taxes 1 to 4: a send needs all four.
    int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount) override;
};

class tEcrPrgSharp700TaxTable : public tEcrPrgSharp600TaxTable {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600TaxTableClasses();
