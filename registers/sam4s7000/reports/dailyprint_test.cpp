// The Daily and a day-shift report printed to PDF through their shipped templates, a poll
// and a consolidated one (the "Cons" twin).
#include "registers/sam4s7000/reports/daily.h"

#include "engine/pollcontext.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/templatecatalog.h"

// Declared here by hand, so the signature must stay the same as that of the definition or the test
// will not link.
void RegisterSam4s7000Templates(TemplateCatalog& catalog);

namespace sam4sdailyprinttest {

using namespace pollstest;

class Sam4sDailyPrintTest : public PollsTestBed {
protected:
    // The base set-up runs first, before the templates are written below the test's home folder.
    // Printing looks for them there, so this must be done before any report is printed.
    void SetUp() override
    {
        PollsTestBed::SetUp();
        TemplateCatalog catalog;
        RegisterSam4s7000Templates(catalog);
        catalog.writeAll(home.filePath("Templates"));
    }

    // The printed lines of `pollId`, blanks run together.
    QStringList printedLines(tEcrRpt& report, int pollId)
    {
        QStringList lines;
        // Column gaps depend on the page layout. Collapsing them and dropping blank lines lets a
        // row be compared as plain text such as "1 $150.00 25".
        for (const QString& line : print(report, PollContext{pollId, false, 0, 0}).split('\n'))
            if (const QString l = line.simplified(); !l.isEmpty())
                lines << l;
        return lines;
    }
};

}  // namespace sam4sdailyprinttest

using namespace sam4sdailyprinttest;

TEST_F(Sam4sDailyPrintTest, APollAndAConsolidatedOnePrintTheirLines)
{
    tEcrRptSam4s7000Daily daily;
    tEcrRptSam4s7000DayShift2 shift;
    const QStringList dayColumns{"Day", "Amount", "Quantity"};
    const QStringList totalColumns{"TotalNum", "Description", "Amount", "Quantity", "TotalType"};
    PollSpec consolidated;
    // This value marks the poll as a consolidated one, which prints through the "Cons" template.
    consolidated.info3 = -1;
    const struct {
        tEcrRpt& report;
        const QStringList& columns;
        QList<QVariantList> rows;
        PollSpec poll;
        QStringList expected;
    } prints[] = {
        {daily, dayColumns, {{1, 150.0, 25}, {2, -5.0, 1}}, {}, {"Daily", "1 $150.00 25", "2 ($5.00) 1", "Total $145.00 26"}},
        {daily, dayColumns, {{1, 300.0, 50}}, consolidated, {"Daily", "1 $300.00 50"}},
        {shift, totalColumns, {{1, "GROSS", 150.0, 12.5, 2}}, {}, {"Day Shift 2", "1 GROSS $150.00 12.5"}},
        {shift, totalColumns, {{1, "GROSS", 300.0, 25, 2}}, consolidated, {"Day Shift 2", "1 GROSS $300.00 25"}},
    };
    // The first daily case also checks the total line: 150.00 - 5.00 = 145.00 and 25 + 1 = 26,
    // with the negative amount printed in parentheses.
    for (const auto& p : prints) {
        SCOPED_TRACE(p.expected.join(" | ").toStdString());
        const int id = storeRows(p.report, p.columns, p.rows, p.poll);
        const QStringList lines = printedLines(p.report, id);
        ASSERT_FALSE(lines.isEmpty());
        // Only the start of the heading is compared, so whatever follows the report name on that
        // line is left open.
        EXPECT_TRUE(lines[0].startsWith(p.expected[0] + " ")) << lines.join('\n').toStdString();
        // The other lines may stand anywhere on the printout, and additional lines do not fail the
        // test.
        for (const QString& line : p.expected.mid(1))
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in\n" << lines.join('\n').toStdString();
    }
}
