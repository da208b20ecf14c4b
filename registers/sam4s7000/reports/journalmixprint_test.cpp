// The custom, journal, grand total, product mix and station reports printed to PDF through
// their shipped templates, alone and consolidated, with and without Zero Skip.
#include "registers/sam4s7000/reports/custom.h"
#include "registers/sam4s7000/reports/journal.h"
#include "registers/sam4s7000/reports/productmix.h"

#include "registers/sam4s7000/testing/sam4sprintbed.h"

namespace sam4sjournalmixprinttest {

using namespace pollstest;

// The tests store rows straight into the report's table and print from there, so no register
// blocks or parsing are involved.
class Sam4sJournalMixPrintTest : public Sam4sPrintBed {};

}  // namespace sam4sjournalmixprinttest

using namespace sam4sjournalmixprinttest;

TEST_F(Sam4sJournalMixPrintTest, EachReportPrintsItsRowsThroughItsTemplate)
{
    tEcrRptSam4s7000EJ journal;
    tEcrRptSam4s7000GrandTotal grand;
    tEcrRptSam4s7000ProductMix mix;
    tEcrRptSam4s7000Station station;
    tEcrRptSam4s7000Custom custom;
    // Columns and rows go together by position: each value list must follow the order of its
    // column list. The expected lines are the printed text, with amounts as currency, negative
    // ones in parentheses, and counts without trailing zeros, so 40.0 prints as "40".
    const struct {
        tEcrRpt& report;
        QStringList columns;
        QList<QVariantList> rows;
        QString title;
        QStringList expected;
    } prints[] = {
        {journal, {"EJId", "Description", "EJFlag"}, {{1, "RECEIPT 0001", 1203}, {2, "CAKE~SLICE", -5}},
         "Electronic Journal", {"1 RECEIPT 0001 1203", "2 CAKE~SLICE -5"}},
        {grand, {"Gross", "Net", "Negative"}, {{123.45, 100.0, -5.0}}, "Grand Total", {"$123.45 $100.00 ($5.00)"}},
        {mix, {"ProdMixNumber", "ProdMixDesc", "TimePeriod", "TimeDesc", "Amount", "Quantity"},
         {{1, "Prod Mix Group1", 1, "Undefined", 15.0, 2.5}, {1, "Prod Mix Group1", 2, "Undefined", 0.0, 0.0}},
         "Product Mix Group", {"1 Prod Mix Group1 1 Undefined $15.00 2.5", "Total $15.00 2.5"}},
        {station, {"NetQuantity", "NetAmount", "GrossQuantity", "GrossAmount", "CouponQuantity", "CouponAmount"},
         {{40.0, 1000.0, 45.0, 1080.0, 2.0, -2.5}}, "Station Total", {"40 $1,000.00 45 $1,080.00 2 ($2.50)"}},
        {custom, {"CustomNumber", "Description", "Amount", "Quantity", "Line"},
         {{1, "NET SALES", 1000.0, 40.0, false}, {4, "SUBTOTAL", 2080.0, 80.0, false}}, "Custom",
         {"1 NET SALES $1,000.00 40", "4 SUBTOTAL $2,080.00 80"}},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.title.toStdString());
        // storeRows gives back the number of the poll it made, and that number picks the rows to
        // print.
        const int id = storeRows(p.report, p.columns, p.rows);
        const QStringList lines = printedLines(p.report, id);
        // This stops the test before lines[0] is read from an empty list.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].startsWith(p.title + " ")) << lines.join('\n').toStdString();
        // Each expected text must equal a whole printed line, but neither the order nor extra
        // lines are checked. The mix's zero row for period 2 is therefore not looked for, though
        // the total of $15.00 is.
        for (const QString& line : p.expected)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in\n" << lines.join('\n').toStdString();
    }
}

TEST_F(Sam4sJournalMixPrintTest, ZeroSkipKeepsASeparatorTheStationAndAPeriodWithAnAmountAlone)
{
    tEcrRptSam4s7000Custom custom;
    // The three rows differ in why they stay or go: one has figures, one has zeros but is marked
    // as a separator in "Line", and one has zeros and no mark.
    const int lines = storeRows(custom, {"CustomNumber", "Description", "Amount", "Quantity", "Line"},
                                {{1, "NET SALES", 10.0, 1.0, false}, {2, "----", 0.0, 0.0, true}, {3, "ZERO", 0.0, 0.0, false}});
    // The third argument turns Zero Skip on.
    const QStringList customPrinted = printedLines(custom, lines, true);
    EXPECT_TRUE(customPrinted.contains("1 NET SALES $10.00 1")) << customPrinted.join('\n').toStdString();
    EXPECT_FALSE(customPrinted.contains("3 ZERO $0.00 0"));
    EXPECT_FALSE(customPrinted.join('\n').contains("----")) << "the separator prints as a rule alone";
    // The same stored poll printed without Zero Skip shows the zero line again, which proves that
    // the row was stored and only the print left it out.
    EXPECT_TRUE(printedLines(custom, lines, false).contains("3 ZERO $0.00 0"));

    tEcrRptSam4s7000Station station;
    // All six figures are zero, the case in which Zero Skip would drop an ordinary row.
    const int zeros = storeRows(station, {"NetQuantity", "NetAmount", "GrossQuantity", "GrossAmount", "CouponQuantity",
                                          "CouponAmount"},
                                {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
    EXPECT_TRUE(printedLines(station, zeros, true).contains("0 $0.00 0 $0.00 0 $0.00")) << "the station's row always prints";

    tEcrRptSam4s7000ProductMix mix;
    // Period 2 has an amount of 5.00 and a count of 0, so a skip that looked at the count alone
    // would lose it.
    const int periods = storeRows(mix, {"ProdMixNumber", "ProdMixDesc", "TimePeriod", "TimeDesc", "Amount", "Quantity"},
                                  {{1, "DRINKS", 1, "Undefined", 15.0, 2.5}, {1, "DRINKS", 2, "Undefined", 5.0, 0.0}});
    const QStringList mixPrinted = printedLines(mix, periods, true);
    EXPECT_TRUE(mixPrinted.contains("1 DRINKS 1 Undefined $15.00 2.5")) << mixPrinted.join('\n').toStdString();
    // an amount without a count is a figure the print shows: the line stays, and the total with it
    EXPECT_TRUE(mixPrinted.contains("1 DRINKS 2 Undefined $5.00 0")) << mixPrinted.join('\n').toStdString();
}

TEST_F(Sam4sJournalMixPrintTest, TwoGrandTotalPollsConsolidatedPrintTheirSumUnderAConsolidatedTitle)
{
    tEcrRptSam4s7000GrandTotal grand;
    PollSpec second;
    // The second poll is dated a day after the first, so the two are separate polls of the same
    // report to be summed.
    second.pollDate = second.pollDate.addDays(1);
    const int a = storeRows(grand, {"Gross", "Net", "Negative"}, {{123.45, 100.0, -5.0}});
    const int b = storeRows(grand, {"Gross", "Net", "Negative"}, {{10.0, 10.0, 0.0}}, second);
    const auto [summed, cons] = consolidateAll(reportFolder(), grand, "REG1");
    // Both polls must be named as summed, in the order stored, before the printed figures mean
    // anything.
    ASSERT_EQ(summed, (QList<int>{a, b}));
    // What is printed is the consolidated poll, not either of the two stored ones.
    const QStringList lines = printedLines(grand, cons, false, b);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("Consolidated Grand Total ")) << lines[0].toStdString();
    // Each column is summed by itself: 123.45 + 10.00 is 133.45, 100.00 + 10.00 is 110.00, and
    // -5.00 + 0.00 stays -5.00, printed in parentheses.
    EXPECT_TRUE(lines.contains("$133.45 $110.00 ($5.00)")) << lines.join('\n').toStdString();
}

// A stored product projection poll prints through a template of its own (the product mix
// template reads columns its table does not have).
TEST_F(Sam4sJournalMixPrintTest, AStoredProjectionPrintsThroughTheProductMixTemplate)
{
    tEcrRptSam4s7000ProductProj projection;
    // The projection's rows have a day and a quantity but no names or amounts. The day and product
    // are given as bare numbers, and day 0 is a real value that must still print.
    const int id = storeRows(projection, {"DayNumber", "ProdMixNumber", "TimePeriod", "Quantity"}, {{0, 3, 2, 1.5}});
    const QStringList lines = printedLines(projection, id);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("Product Projection ")) << lines.join('\n').toStdString();
    // The line is day, product, period and quantity in that order, with nothing printed between
    // them for a name or an amount.
    EXPECT_TRUE(lines.contains("0 3 2 1.5")) << lines.join('\n').toStdString();
}
