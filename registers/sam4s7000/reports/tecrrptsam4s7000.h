#pragma once
// The base of the Sam4s 7000 reports. A report read is a header block (the register's date,
// time and Z counter, which the protocol module takes) and data blocks of records back to
// back from byte 9 of each stored frame, 13 bytes of each frame being no record. A record is
// one counter and one total of signed BCD unless the report says otherwise; their widths
// follow the register's memory allocation ("Memory and Version"):
//   counter  DigitRptCtrs div 2 + 1 bytes     total  DigitRptTotals div 2 + 1 bytes
// so the factory's 6 and 8 digits give 4 + 5 = 9-byte records, 144 a block (1300 div 9).
// Without a saved allocation both widths are 1.
//
// A row the table refuses (a total already stored under its key, an amount past its column)
// does not fail the poll: it is appended to "<class name>.err" in the log folder (made when
// missing, never emptied, so no earlier poll's refused rows are lost) as its values joined by
// ", ", the poll notes PostError and the protocol module says "Duplicate Key found in Report
// Data, see file: ...".
// A block that is no whole number of records, or holds more than a block may, fails the
// poll with nothing of it stored.
#include "protocols/sam4s/samfaces.h"

#include <functional>

namespace platform { class TableError; }

class tEcrRptSam4s7000 : public tEcrRptSam4s {
public:
    static constexpr int kMaxRecordBytes = 1300;
    static constexpr int kFrameBytes = 13;
    static constexpr int kRecordStart = 9;
    // Areas X1 to X5, "Do NOT Print Report at the Register" and "Print Report on Receipt",
    // the register range, X and Z.
    static constexpr quint32 kOptions = 3903;

    // The counter and total widths of the machine's allocation (set by GetRecordSize).
    int CounterWidth() const { return m_counterWidth; }
    int TotalWidth() const { return m_totalWidth; }
    // Fixes the widths for the records that follow instead of reading the allocation.
    void SetWidths(int counter, int total);

    // One counter and one total.
    int GetRecordSize() const override;
    virtual int RecordsPerBlock() const;
    quint32 GetReportOptions() const override { return kOptions; }
    // The header block adds nothing; each record of a data block becomes a row through
    // ParseRecord, stored unless the table refuses it (then into the ".err" file).
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    // A declared report: the record into the row being inserted (DecodeRecord).
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
    // The declared fields through the Sam4s codecs; `offset` moves past the record.
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    // Reads the widths from the allocation unless they were fixed.
    void readWidths() const;
    // The walk of the reports that keep no ".err" file: each record of a data block but the
    // last `dropped` into a row through ParseRecord, posted unless the parser did; a row the
    // table refuses fails the poll. The header block adds nothing.
    void storeRecords(platform::Table& table, const QByteArray& block, int dropped = 0);
    // Fills the row being inserted through `fill` and posts it unless `fill` did; a row the
    // table refuses, at a value (kept in the line as it came) or at the post, goes to the
    // ".err" file and is cancelled.
    void storeOrLog(platform::Table& table, const std::function<void()>& fill);
    // A signed BCD number of `width` bytes at `pos` of the block.
    qint64 number(const QByteArray& block, int pos, int width) const;

private:
    mutable int m_counterWidth = 1;
    mutable int m_totalWidth = 1;
    bool m_fixedWidths = false;

    // The row's values joined by ", " appended to the ".err" file, `refusedValue`'s field
    // holding the value refused; the row is cancelled.
    void logRefused(platform::Table& table, const platform::TableError* refusedValue);
};
