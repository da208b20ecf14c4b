#pragma once
// "Memory and Version" (file 241): how the register divides its memory, one 110-byte record
// received at every log-on and never sent. Several record formats depend on it (PLU price
// levels, stock counter digits, WLU lines, the digits of report totals and counters, time
// entries), so the PC keeps the last record received and each dependant reads it once per
// conversion (MemAlloc).
//
// A register of five price levels reports 5, which the table stores as 4 (the screens offer
// four columns of prices); the register's own count stays in the PC-only column
// "RegisterPriceLvls", since a PLU record of that register holds five pairs.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

#include <optional>

class tEcrPrgSam4s7000MemAllocation : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // The register's factory allocation, into the row being inserted.
    void FillDefaults(platform::Table& table) override;
    // Also refuses counts no record of the register's can be built from (more than 5 price
    // levels, 160 lines a WLU or 250 time entries), which would fail every PLU, WLU or time
    // keeping transfer after them.
    QString CheckRow(const RecordRow& row) const override;
    // Those counts typed are refused past the same ends as the box is left.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
};

// The sizes a machine's allocation sets, as its dependants read them: 0 each when the
// machine has no allocation table or row (reading adds no MachinePrgs row).
struct MemAlloc {
    int priceLvls = 0;   // the register's count (5 where the table holds 4)
    int digitRptTotals = 0;
    int digitRptCtrs = 0;
    int wlu = 0;
    int linesWLU = 0;
    int timeEntries = 0;
    int pmixGroups = 0;
    int pmixTimePeriods = 0;

    static MemAlloc Read(const tMachineContext& machine);

    // The counts a record is built from; sam4s::RangeError naming the column when no record
    // of the register's can hold that many (more than 5 price levels, 160 lines a WLU or 250
    // time entries), which fails the conversion that asks.
    int PriceLevels() const;
    int LinesPerWlu() const;
    int TimeEntriesPerEmployee() const;
    // The bytes of a stock quantity's digits past the sign: DigitRptCtrs div 2, 8 digits taken
    // for 0 (no allocation saved yet); RangeError past 18 digits.
    int StockCounterBytes() const;
};

// One of those counts as a file's record size follows it: read from the machine's allocation
// at the first ask of a transfer and kept for the rest of it, unless set by hand.
class AllocatedCount {
public:
    using Reader = int (MemAlloc::*)() const;
    explicit AllocatedCount(Reader read) : m_read(read) {}

    int of(const tMachineContext& machine) const;
    // The count of the records that follow, whatever the allocation says.
    void set(int count) { m_fixed = count; }
    // A new transfer reads the allocation again.
    void forget() { m_readCount.reset(); }

private:
    Reader m_read;
    std::optional<int> m_fixed;
    mutable std::optional<int> m_readCount;
};

// A file whose record is `fixedBytes` and `partBytes` for each of a count of the allocation
// (PLU price levels, WLU lines), as many records a block as fit in 1,300 bytes.
class tEcrPrgSam4s7000Allocated : public tEcrPrgSam4s7000 {
public:
    tEcrPrgSam4s7000Allocated(int fixedBytes, int partBytes, AllocatedCount::Reader count)
        : m_fixedBytes(fixedBytes), m_partBytes(partBytes), m_count(count)
    {
    }
    int GetRecordSize() const override { return m_fixedBytes + m_partBytes * AllocatedParts(); }
    int GetRecordsPerBlock() const override { return kMaxRecordBytes / GetRecordSize(); }

protected:
    int AllocatedParts() const { return m_count.of(Machine()); }
    // ERecMismatch naming record `recIndex` when the whole of it, parts included, does not
    // lie in `buffer` from `start`.
    void RequireWholeRecord(const QByteArray& buffer, int start, int recIndex) const;
    // RangeError failing the send at row `recIndex` when `fault` names one ("<field>: ...") or
    // the whole record of this size does not lie in `buffer` from `offset`.
    void RequireWritableRecord(const QByteArray& buffer, int offset, int recIndex, const QString& fault) const;
    void SetAllocatedParts(int count) { m_count.set(count); }
    void ForgetAllocatedParts() { m_count.forget(); }

private:
    int m_fixedBytes, m_partBytes;
    AllocatedCount m_count;
};
