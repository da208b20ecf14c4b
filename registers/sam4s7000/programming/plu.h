#pragma once
// "PLU" (file 67): the register's price look-ups, one record a PLU:
//    0  code (7 BCD bytes, 14 digits, rounded to a whole number)
//    7  description (16)
//   23  group (1 BCD), 24 status group, 26 linked WLU, 28 count, 30 recipe (2 BCD each)
//   32  bit 6 inactive, bit 5 preset, bit 4 override (the other bits 0)
//   33  one pair a price level of the register's allocation ("Memory and Version",
//       PriceLvls): price in hundredths (4 BCD bytes, cut toward zero: 1.2399 goes as 1.23)
//       and the level's number (1 BCD byte)
// so a record is 33 + 5 x PriceLvls bytes and a block holds 1300 div that many. The number
// of a PLU is its record's place in the file, given on a save and never sent.
//
// The table keeps four pairs. A register of five price levels sends five: the fifth pair
// rides untouched in the PC-only column "PricePair5" (its bytes as hex) and goes back as it
// came, so that register's records are read and sent at their true size. With no price
// level at all (an allocation of 0, or none saved yet) a record carries no pair either way.
//
// The PC keeps more than the register: user groups with their texts, stock and minimum
// stock (sent in the stock files), the added, modified and deleted dates, the scheduled
// sale (OnSale, SalePrice: a PLU on sale goes out with its sale price in the first pair,
// Price1 itself unchanged) and the change mark. A save stamps every row as added and
// modified now with no stock, then gives back, by code, what the table held before
// (engine/plusavedcopy.h): user groups, stock, minimum stock, the added date and a running
// sale. PLUs the register no longer holds are gone.
//
// Every PLU a save reads and a send writes gets a line in "\SavePlu.txt" / "\SendPlu.txt"
// (in the log folder, started afresh by each transfer): number, code and description, each
// right-aligned to 8, 8 and 20 characters.
//
// "PLU Changes Only" sends the rows of the "PLU" table changed since its last send (marked
// by the protocol module), with the same records.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

#include "engine/plusavedcopy.h"
#include "registers/sam4s7000/programming/memallocation.h"

#include <memory>
#include <optional>

// The four price pairs as the PLU and PLU template tables hold them (the record's pairs are
// the PLU class's own: their number follows the allocation).
#define NORVA_SAM4S_PLU_PRICE_COLUMNS                                                                             \
    field::PcOnly("Price1", FieldType::Currency), field::PcOnly("PriceLevel1", FieldType::Integer),             \
        field::PcOnly("Price2", FieldType::Currency), field::PcOnly("PriceLevel2", FieldType::Integer),         \
        field::PcOnly("Price3", FieldType::Currency), field::PcOnly("PriceLevel3", FieldType::Integer),         \
        field::PcOnly("Price4", FieldType::Currency), field::PcOnly("PriceLevel4", FieldType::Integer)

class tEcrPrgSam4s7000PLU : public tEcrPrgSam4s7000Allocated {
public:
    static constexpr int kFixedBytes = 33;
    static constexpr int kPairBytes = 5;
    static constexpr int kPairColumns = 4;

    // 33 + 5 x the allocation's price levels (sam4s::RangeError past 5).
    tEcrPrgSam4s7000PLU() : tEcrPrgSam4s7000Allocated(kFixedBytes, kPairBytes, &MemAlloc::PriceLevels) {}
    const FileSpec* Spec() const override;
    // The next number and code after the table's highest, "PLU<number>", group and status
    // group 1, preset, levels 1 to 4 at price 0, added and modified now.
    void FillDefaults(platform::Table& table) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;
    // The prices and price levels as the register's pairs take them (0.00 to 999999.99, levels
    // 0 to 99), so a box refuses as it is left what the row check would.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
    // "PLU Sale": its running sales reach the PLUs before every whole or changes-only send.
    std::unique_ptr<tEcrPrg> CreateSalePrg() const override;
    // "PLU" and "PLU Changes Only" reach the register by one command: it applies what comes
    // by PLU code, so a whole send deletes nothing there either.
    bool WholeSendReplacesRegisterFile() const override { return false; }
    // Given back as each row was decoded; nothing is left to do here.
    void MergeSavedCopy(platform::Table& savedTable, platform::Table& table) override;

    // The price levels of the records that follow; without it a send or save reads them from
    // the machine's allocation at its first block.
    void SetPriceLevels(int levels) { SetAllocatedParts(levels); }

protected:
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;

private:
    int priceLevels() const { return AllocatedParts(); }
    // `row` as the register gets it: the code rounded, the sale price in pair 1 while on sale.
    RecordRow registerRow(const RecordRow& row) const;
    // Why the price pairs of `row` (`out` as the register gets it) cannot be written, or nothing.
    QString pairsFault(const RecordRow& row, const RecordRow& out) const;
    void writeLogLines(const QString& name, QStringList& lines, bool& fresh);

    std::shared_ptr<const PluSavedCopy> m_saved;   // during a save
    QStringList m_sendLines;
    bool m_freshSendLog = true;
    bool m_freshSaveLog = true;
};

class tEcrPrgSam4s7000PLUChangesOnly : public tEcrPrgSam4s7000PLU {
public:
    const FileSpec* Spec() const override;
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgSam4s7000PLU"); }
    PartialSend GetPartialSend() const override { return PartialSend::ChangesOnly; }
};
