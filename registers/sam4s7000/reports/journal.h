#pragma once
// Two reports of fixed records, whatever the allocation:
//
// "Electronic Journal" (file 84, areas X2/Z2 only): 36-byte lines, 36 a block, from the first
// block on (the register sends no header block before its journal): the line's text in 32
// bytes (to its first zero byte, FD as "~") and a flag of 4 bytes of signed BCD; line =
// place in the block + 36 x (block - 1) + 1. Rows are posted without the ".err" file: a
// refused one fails the poll with nothing kept.
//
// "Grand Total" (file 240): after the header block, one 30-byte record a block, the gross,
// net and negative grand totals in 10 bytes of signed BCD each, in hundredths; one row a
// poll, so a second data block's row is refused and goes to the ".err" file.
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

class tEcrRptSam4s7000EJ : public tEcrRptSam4s7000 {
public:
    static constexpr int kLineBytes = 36;
    static constexpr int kPerBlock = 36;
    static constexpr int kTextBytes = 32;
    // "PTD       ( X2/Z2 )" with the print, range, X and Z choices of every report.
    static constexpr quint32 kOptions = 3874;

    const ReportSpec* Spec() const override;
    int GetRecordSize() const override { return kLineBytes; }
    int RecordsPerBlock() const override { return kPerBlock; }
    quint32 GetReportOptions() const override { return kOptions; }
    // Without a header block the first block's bytes are journal text, not the register's
    // date and Z counter: the poll is dated now and counts no Z.
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
};

class tEcrRptSam4s7000GrandTotal : public tEcrRptSam4s7000 {
public:
    static constexpr int kTotalBytes = 10;

    const ReportSpec* Spec() const override;
    int GetRecordSize() const override { return 3 * kTotalBytes; }
    int RecordsPerBlock() const override { return 1; }
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
};
