#pragma once
// "Daily" (report file 195) and "Day Shift 1" to "Day Shift 4" (files 207 to 210): records of
// one counter and one total each, s = counter + total bytes, 1300 div s a block.
//
// Daily: the net sales of each day of the period to date, row Day = the record's place in
// its block from 1, its count as read and its amount in hundredths. The last record of every
// data block is the register's closing record and is not stored (31 days and it fill one
// block). Rows are posted without the ".err" file: a row the table refuses (a day repeated
// when a reading spans two blocks) fails the poll and nothing of it is kept. Offered for the
// period to date (X2/Z2) only. Its consolidation groups by day, so a consolidated Daily is the
// days of the chosen polls added up day by day.
//
// Day shifts: the financial totals of one shift, total n numbered on across the blocks
// (n = place in the block + (1300 div s) x (block - 2) + 1), described from the "Financial
// Report Message" file like the Financial report's. Counts of totals 1 to 41 are in
// hundredths, higher ones as read; total 145 is stored as 0 and 0 whatever the register
// sent; a total past 180 has no TotalType. A refused row goes to the ".err" file. Offered for
// the daily area (X1/Z1) only.
#include "registers/sam4s7000/reports/financial.h"

class tEcrRptSam4s7000Daily : public tEcrRptSam4s7000 {
public:
    // Area X2/Z2 only, with the print, range and mode items of the base.
    static constexpr quint32 kOptions = 3874;

    const ReportSpec* Spec() const override;
    quint32 GetReportOptions() const override { return kOptions; }
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
};

class tEcrRptSam4s7000DayShift1 : public tEcrRptSam4s7000 {
public:
    // Area X1/Z1 only, with the print, range and mode items of the base.
    static constexpr quint32 kOptions = 3873;
    static constexpr int kUnreadTotal = 145;

    const ReportSpec* Spec() const override;
    quint32 GetReportOptions() const override { return kOptions; }
    void OpenLookupTables() override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

private:
    Sam4sFinancialMessages m_messages;
};

class tEcrRptSam4s7000DayShift2 : public tEcrRptSam4s7000DayShift1 {
public:
    const ReportSpec* Spec() const override;
};

class tEcrRptSam4s7000DayShift3 : public tEcrRptSam4s7000DayShift1 {
public:
    const ReportSpec* Spec() const override;
};

class tEcrRptSam4s7000DayShift4 : public tEcrRptSam4s7000DayShift1 {
public:
    const ReportSpec* Spec() const override;
};
