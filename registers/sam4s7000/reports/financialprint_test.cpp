// The Financial report printed to PDF through its shipped template, one poll and a
// consolidated one (its header is the shared consolidated header, checked where it is made).
#include "registers/sam4s7000/reports/financial.h"

#include "engine/pollcontext.h"
#include "registers/sam4s7000/testing/sam4sprintbed.h"

namespace sam4sfinancialprinttest {

using namespace pollstest;

class Sam4sFinancialPrintTest : public Sam4sPrintBed {
protected:
    void SetUp() override
    {
        Sam4sPrintBed::SetUp();
        CreateOrRestructureTable(reportFolder(), report.GetFieldDefs(), report.GetIndexDefs(), report.GetTableName());
    }

    void addTotals(int pollId, const QList<QVariantList>& rows)
    {
        platform::Table t(reportFolder(), report.GetTableName());
        t.open();
        for (const QVariantList& row : rows) {
            t.append();
            t.setValue("PollId", pollId);
            t.setValue("TotalNum", row[0]);
            t.setValue("Description", row[1]);
            t.setValue("Amount", row[2]);
            t.setValue("Quantity", row[3]);
            t.setValue("TotalType", tEcrRptSam4s7000Financial::TotalType(row[0].toInt()));
            t.post();
        }
    }

    // The printed lines, blanks run together (`info3` -1: a consolidated poll).
    QStringList printedLines(int pollId, int info3 = 0)
    {
        QStringList lines;
        for (const QString& line : print(report, PollContext{pollId, false, info3, 0}).split('\n'))
            if (const QString l = line.simplified(); !l.isEmpty())
                lines << l;
        return lines;
    }

    tEcrRptSam4s7000Financial report;
};

}  // namespace sam4sfinancialprinttest

using namespace sam4sfinancialprinttest;

TEST_F(Sam4sFinancialPrintTest, APollPrintsItsTotalsLineByLine)
{
    PollSpec plain;
    const int single = addPoll(plain, report.ClassName(), "Financial");
    addTotals(single, {{74, "NET SALES", 1000.0, 40.0}, {181, "AVG. Guest", 25.0, 2.44}, {183, "Net", -5.0, {}}});
    const QStringList lines = printedLines(single);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("Financial ")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("74 NET SALES $1,000.00 40")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("181 AVG. Guest $25.00 2.44")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("183 Net ($5.00)")) << lines.join('\n').toStdString();

    PollSpec summed;
    summed.info3 = -1;
    const int cons = addPoll(summed, report.ClassName(), "Financial");
    addTotals(cons, {{74, "NET SALES", 2000.0, 80.0}});
    const QStringList consLines = printedLines(cons);
    EXPECT_TRUE(consLines.contains("74 NET SALES $2,000.00 80")) << consLines.join('\n').toStdString();
}

// Two readings consolidated: the totals add up, the average a guest is worked out again from
// the summed net sales and adjusted count (never the sum of two averages), and the grand
// totals keep their empty count.
TEST_F(Sam4sFinancialPrintTest, AConsolidationPrintsTheAverageOfItsTotalsNotTheSumOfAverages)
{
    PollSpec first, second;
    second.machineNumber = 2;
    second.machineId = "REG2";
    second.pollDate = first.pollDate.addDays(1);
    const int a = addPoll(first, report.ClassName(), "Financial");
    addTotals(a, {{41, "ADJUST", 0.0, 100.0}, {74, "NET SALES", 1000.0, 40.0}, {181, "AVG. Guest", 25.0, 2.5},
                  {182, "Gross", 1200.0, {}}, {183, "Net", -5.0, {}}});
    const int b = addPoll(second, report.ClassName(), "Financial");
    addTotals(b, {{41, "ADJUST", 0.0, 50.0}, {74, "NET SALES", 500.0, 10.0}, {181, "AVG. Guest", 50.0, 5.0},
                  {182, "Gross", 600.0, {}}, {183, "Net", -2.5, {}}});
    const auto [summed, cons] = consolidateAll(reportFolder(), report, "REG1");
    ASSERT_EQ(summed, (QList<int>{a, b}));
    const QStringList lines = printedLines(cons, -1);
    const QString all = lines.join('\n');
    // 1500.00 over 50 guests is 30.00 a guest; 150 adjusted over 50 guests is 3 items.
    EXPECT_TRUE(lines.contains("74 NET SALES $1,500.00 50")) << all.toStdString();
    EXPECT_TRUE(lines.contains("181 AVG. Guest $30.00 3")) << all.toStdString();
    EXPECT_TRUE(lines.contains("182 Gross $1,800.00")) << all.toStdString();
    EXPECT_TRUE(lines.contains("183 Net ($7.50)")) << all.toStdString();
    EXPECT_TRUE(consolidatedHeaderFaults(lines.join('\n'), "1, 2", 2, "No. Description Amount Count").isEmpty())
        << all.toStdString();
}
