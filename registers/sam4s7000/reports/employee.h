#pragma once
// "Employee" (report file 192): the 118 employee totals of each employee of one reading. A
// record is one employee (e = place in the block + records a block x (block - 2) + 1) of 118
// entries of one counter and one total (counts as read, amounts in hundredths), so 118 x
// (counter + total) bytes and 1300 div that a block. Totals are described from the
// "Employee Report Message" file and the employee named from the "Employee" file ("Undefined"
// without a row or text). After total 118 each employee gets row 119 "Est. Tips(15%)": 15 %
// of total 1's amount rounded to cents (half away from zero, so a negative base gives a
// negative estimate). Rows 1 to 118 are posted as they are read, so a refused one fails the
// poll with nothing kept; row 119 goes through the walk and, refused, to the ".err" file.
#include "registers/sam4s7000/reports/prglookup.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

class tEcrRptSam4s7000Employee : public tEcrRptSam4s7000 {
public:
    static constexpr int kTotals = 118;
    static constexpr int kTipsRow = 119;

    const ReportSpec* Spec() const override;
    int GetRecordSize() const override { return kTotals * tEcrRptSam4s7000::GetRecordSize(); }
    void OpenLookupTables() override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

    // TotalType of total `n` (1 to 119), by which the printout groups.
    static int TotalType(int n);
    // 15 % of `baseCents`, in currency rounded to cents (worked in whole numbers, so a half
    // cent is never lost to a binary fraction).
    static double EstimatedTips(qint64 baseCents);

private:
    Sam4sPrgLookup m_messages{"Employee Report Message", "tEcrPrgSam4s7000EmployeeMsg", {QStringLiteral("Description")}};
    Sam4sPrgLookup m_employees{"Employee", "tEcrPrgSam4s7000Employee", {QStringLiteral("Description")}, "EmpNumber"};
};
