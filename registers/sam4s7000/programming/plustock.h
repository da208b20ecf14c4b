#pragma once
// "PLU Stock" (file 81) and "PLU Stock Minimum" (file 68): the stock and the minimum stock
// the register keeps for each PLU, one record a PLU:
//    0  PLU code (7 BCD bytes)
//    7  quantity in hundredths, signed BCD of the rest of the record
// The record is 8 + DigitRptCtrs div 2 bytes of the register's allocation (8 digits taken
// when none is saved yet: 12 bytes), as many a block as fit in 1,300 bytes.
//
// On the PC both quantities are columns of the PLU table (Stock, MinStock), so both files work
// on it: a send writes every PLU's quantity; a save sets the column of each PLU it names and
// touches nothing else (no other column, no PLU it does not name; a code the table lacks is
// passed over). A save that fails leaves the table as it was. Neither file is listed on the
// Maintain page.
#include "registers/sam4s7000/programming/memallocation.h"

class tEcrPrgSam4s7000PLUStock : public tEcrPrgSam4s7000Allocated {
public:
    static constexpr int kCodeBytes = 7;

    tEcrPrgSam4s7000PLUStock() : tEcrPrgSam4s7000Allocated(kCodeBytes + 1, 1, &MemAlloc::StockCounterBytes) {}
    const FileSpec* Spec() const override;
    QString GetTargetClassName() const override { return QStringLiteral("tEcrPrgSam4s7000PLU"); }
    bool ReplacesTable() const override { return false; }
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;
    // The PLU file's defaults: the rows are PLUs.
    void FillDefaults(platform::Table& table) override;

    // The quantity bytes' count for the records that follow, whatever the allocation says.
    void SetCounterBytes(int bytes) { SetAllocatedParts(bytes); }

protected:
    // The PLU column the file's quantity fills.
    virtual const char* QuantityColumn() const { return "Stock"; }
    // Each record into the PLU row of its code.
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;

private:
    // Why the quantity of `row` cannot be written, or nothing.
    QString quantityFault(const RecordRow& row, qint64& hundredths) const;
};

class tEcrPrgSam4s7000PLUStockMin : public tEcrPrgSam4s7000PLUStock {
public:
    const FileSpec* Spec() const override;

protected:
    const char* QuantityColumn() const override { return "MinStock"; }
};
