// The Financial report printed to PDF through its shipped template, one poll and a
// consolidated one (its header is the shared consolidated header, checked where it is made).
#include "registers/sam4s7000/reports/financial.h"

#include "engine/pollcontext.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/templatecatalog.h"

void RegisterSam4s7000Templates(TemplateCatalog& catalog);

namespace sam4sfinancialprinttest {

using namespace pollstest;

class Sam4sFinancialPrintTest : public PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        TemplateCatalog catalog;
        RegisterSam4s7000Templates(catalog);
        catalog.writeAll(home.filePath("Templates"));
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

    // The printed lines, blanks run together.
    QStringList printedLines(int pollId)
    {
        QStringList lines;
        for (const QString& line : print(report, PollContext{pollId, false, 0, 0}).split('\n'))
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
