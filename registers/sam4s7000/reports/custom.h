#pragma once
// "Custom" (report file 213): the 50 lines the store composed in its "Custom Report" file,
// one counter and one total each (the allocation's widths), line n = place in the block + 1.
// A line takes its description, report, total and add rule from its row of that file:
//   RptNum 0, TotalNum 0     undefined: not stored (nor is a line the file lacks)
//   RptNum 0, TotalNum 998   a separator, stored with Line true and printed as a rule
//   RptNum 0, TotalNum 999   a subtotal: the running sum since line 1 or the last subtotal,
//                            "SUBTOTAL" when the file names it not; the sum starts again
//   otherwise                the register's total: count in hundredths but as read for the
//                            sales-by-time-period report (2) and the net sales total (74)
// NonAdd 1 adds a line to the running sum, 2 subtracts it, anything else leaves it alone.
// A refused row goes to the ".err" file as the base keeps it.
#include "registers/sam4s7000/reports/prglookup.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

class tEcrRptSam4s7000Custom : public tEcrRptSam4s7000 {
public:
    static constexpr int kSeparator = 998;
    static constexpr int kSubtotal = 999;

    const ReportSpec* Spec() const override;
    void OpenLookupTables() override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

private:
    Sam4sPrgLookup m_lines{"Custom Report",
                           "tEcrPrgSam4s7000CustomReport",
                           {QStringLiteral("Description"), QStringLiteral("RptNum"), QStringLiteral("TotalNum"),
                            QStringLiteral("NonAdd")}};
    double m_subQuantity = 0;
    double m_subAmount = 0;
};
