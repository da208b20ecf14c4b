#pragma once
// Three reports of the product mix allocation, each walking its data blocks (after the header
// block) on its own and posting without the ".err" file: a refused row fails the poll with
// nothing kept. P and G are the allocation's product mix time periods and groups, CW and TW
// its counter and total widths.
//
// "Product Mix Group" (file 205, areas X1/Z1 and X2/Z2): a record a group, (CW + TW) x P
// bytes, 1300 div that a block; group = place in the block + that x (block - 2) + 1. Each
// period k of the group a row: count and amount in hundredths, the group's name from the
// "Product Mix Group" file ("Prod Mix Group<n>" without its row), the period's
// "<Start> - <End>" from the "Time Period" file ("Undefined" without it).
//
// "Product Projection" (file 215): the model offers no poll of it; stored polls of that name
// open with it. A record a day and group, sized (CW + TW) x P, of which only P counters of CW
// bytes are read, back to back (whether a total follows each the register's files do not
// say). Groups count 1 to G, then the day (from 0) moves on. It prints through a template of
// its own, day, group, period and count.
//
// "Station Total" (file 214, area X1/Z1 only): one record of net, gross and coupon, each a
// whole count and an amount in hundredths; one row a poll, so a second record fails the poll.
//
// An allocation of no periods, or of records past a block, fails the poll saying so.
#include "registers/sam4s7000/reports/prglookup.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

// The product mix reports' counts from the allocation.
class tEcrRptSam4s7000PMixBase : public tEcrRptSam4s7000 {
public:
    // Fixes the periods and groups instead of reading the allocation.
    void SetPMix(int periods, int groups);
    int GetRecordSize() const override;
    int RecordsPerBlock() const override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;

protected:
    int periods() const;
    int groups() const;

private:
    void readPMix() const;
    mutable int m_periods = 0;
    mutable int m_groups = 0;
    mutable bool m_read = false;
};

class tEcrRptSam4s7000ProductMix : public tEcrRptSam4s7000PMixBase {
public:
    // "Daily      ( X1/Z1 )" and "PTD       ( X2/Z2 )" only.
    static constexpr quint32 kOptions = 3875;

    const ReportSpec* Spec() const override;
    quint32 GetReportOptions() const override { return kOptions; }
    void OpenLookupTables() override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

private:
    Sam4sPrgLookup m_groups{"Product Mix Group", "tEcrPrgSam4s7000ProductMixGroup", {QStringLiteral("Description")}};
    Sam4sPrgLookup m_periods{"Time Period", "tEcrPrgSam4s7000TP", {QStringLiteral("Start"), QStringLiteral("End")}};
};

class tEcrRptSam4s7000ProductProj : public tEcrRptSam4s7000PMixBase {
public:
    const ReportSpec* Spec() const override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

private:
    int m_group = 1;
    int m_day = 0;
};

class tEcrRptSam4s7000Station : public tEcrRptSam4s7000 {
public:
    // "Daily      ( X1/Z1 )" only.
    static constexpr quint32 kOptions = 3873;

    const ReportSpec* Spec() const override;
    quint32 GetReportOptions() const override { return kOptions; }
    int GetRecordSize() const override { return 3 * tEcrRptSam4s7000::GetRecordSize(); }
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;
};
