// Each family's prints with Zero Skip ticked, through its shipped templates and print windows:
// a line whose one figure is any the print shows is printed, a line of zeros is not, and the
// total line is the sum of every line the register sent. Totals worked by hand.
#include "engine/ecrregistry.h"
#include "registers/families.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/templatecatalog.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* report;                 // class name
    QStringList columns;
    QList<QVariantList> rows;           // values in the order of `columns`
    QStringList printed;                // a text of each line printed
    QStringList skipped;                // a text of each line of zeros, not printed
    const char* total;                  // the total line, its runs of blanks made one; "" none
};

QString printedTotal(const QString& text)
{
    for (const QString& line : text.split('\n'))
        if (line.simplified().startsWith(QLatin1String("Total ")))
            return line.simplified();
    return {};
}

class ZeroSkipPrint : public pollstest::PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        RegisterFamilies();
        RegisterFamilyScreens();
        TemplateCatalog catalog;
        RegisterFamilyTemplates(catalog);
        catalog.writeAll(exeFolder() + "/Templates");
    }
};

}  // namespace

TEST_F(ZeroSkipPrint, ALineWithAnyFigureShownIsPrintedAndTheTotalsAreTheRegisters)
{
    const Case cases[] = {
        // TEA only refunded, SANDWICH only wasted, MUFFIN only promoted: each printed, and the
        // totals hold them: waste 1.50 + 0.75, refunds -3.00 - 2.00
        {"tEcrRptCasio8500Plu",
         {"PLUCode", "Description", "Amount", "Quantity", "WasteAmount", "RefundAmount", "PromoAmount"},
         {{1, "COFFEE", 30.0, 10.0, 1.5, -3.0, 0.0},
          {2, "TEA", 0.0, 0.0, 0.0, -2.0, 0.0},
          {3, "SANDWICH", 0.0, 0.0, 0.75, 0.0, 0.0},
          {4, "MUFFIN", 0.0, 0.0, 0.0, 0.0, 0.99},
          {5, "WATER", 0.0, 0.0, 0.0, 0.0, 0.0}},
         {"COFFEE", "TEA", "SANDWICH", "MUFFIN"},
         {"WATER"},
         "Total $30.00 10 $2.25 ($5.00) $0.99"},
        {"tEcrRptCasio8500PLUByDept",
         {"DeptNumber", "DeptName", "PLUCode", "Description", "Amount", "Quantity", "WasteAmount", "RefundAmount",
          "PromoAmount"},
         {{1, "DRINKS", 2, "TEA", 0.0, 0.0, 0.0, -2.0, 0.0},
          {1, "DRINKS", 5, "WATER", 0.0, 0.0, 0.0, 0.0, 0.0},
          {2, "FOOD", 3, "SANDWICH", 0.0, 0.0, 0.75, 0.0, 0.0}},
         {"TEA", "SANDWICH"},
         {"WATER"},
         "Total $0.00 0 $0.75 ($2.00) $0.00"},
        // SODA holds stock but sold nothing
        {"tEcrRptCasio8500Dept",
         {"DeptNumber", "Description", "Amount", "Quantity", "Stock"},
         {{1, "PIZZA", 10.0, 2.0, 0.0}, {2, "SODA", 0.0, 0.0, 12.5}, {3, "EMPTY", 0.0, 0.0, 0.0}},
         {"PIZZA", "SODA"},
         {"EMPTY"},
         "Total $10.00 2"},
        // an amount without a count and a count without an amount are both printed
        {"tEcrRptSam4s7000TimePeriod",
         {"TimePeriod", "Description", "Amount", "Quantity"},
         {{1, "BREAKFAST", 5.0, 0}, {2, "LUNCH", 0.0, 3}, {3, "NIGHT", 0.0, 0}, {4, "DINNER", 2.0, 1}},
         {"BREAKFAST", "LUNCH", "DINNER"},
         {"NIGHT"},
         "Total $7.00 4"},
        {"tEcrRptSam4s7000Daily",
         {"Day", "Amount", "Quantity"},
         {{1, 12.5, 0.0}, {2, 0.0, 0.0}, {3, 0.0, 4.0}},
         {},
         {},
         "Total $12.50 4"},
        // Sharp 600: an hour of guests alone, a department of OIL alone
        {"tEcrRptSharp600Hourly",
         {"Period", "Hour", "Amount", "Quantity", "GuestCount"},
         {{1, QTime(9, 0), 20.0, 2.0, 3}, {2, QTime(10, 0), 0.0, 0.0, 7}, {3, QTime(11, 0), 0.0, 0.0, 0}},
         {"9:00", "10:00"},
         {"11:00"},
         "Total $20.00 2 10"},
        {"tEcrRptSharp600Dept",
         {"Department", "Description", "Amount", "Quantity", "OIL"},
         {{1, "GROCERY", 4.0, 1.0, 0.0}, {2, "DELI", 0.0, 0.0, 6.0}, {3, "BAKERY", 0.0, 0.0, 0.0}},
         {"GROCERY", "DELI"},
         {"BAKERY"},
         "Total $4.00 1 6"},
        // TEC: an hour of customers alone
        {"tEcrRptTEC1595Hourly",
         {"Number", "Description", "Amount", "Quantity", "CustCount"},
         {{1, "08-09", 15.0, 3.0, 2}, {2, "09-10", 0.0, 0.0, 4}, {3, "10-11", 0.0, 0.0, 0}},
         {"08-09", "09-10"},
         {"10-11"},
         "Total $15.00 3 6"},
        // Sharp 410: a PLU sold only at its second level
        {"tEcrRptSharp410PLU",
         {"PLUCode", "Description", "Amount", "Quantity", "L2Amount", "L2Quantity"},
         {{101, "BREAD", 3.0, 1.0, 0.0, 0.0}, {102, "ROLLS", 0.0, 0.0, 1.5, 2.0}, {103, "CAKE", 0.0, 0.0, 0.0, 0.0}},
         {"BREAD", "ROLLS"},
         {"CAKE"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const std::unique_ptr<tEcrRpt> report = EcrRptClasses().create(QLatin1String(c.report));
        ASSERT_TRUE(report);
        const int poll = storeRows(*report, c.columns, c.rows);
        const QString text = print(*report, PollContext{poll, true, 0, 0});
        for (const QString& line : c.printed)
            EXPECT_FALSE(pollstest::lineOf(text, line).isEmpty()) << line.toStdString() << " left out\n" << text.toStdString();
        for (const QString& line : c.skipped)
            EXPECT_TRUE(pollstest::lineOf(text, line).isEmpty()) << line.toStdString() << " printed\n" << text.toStdString();
        if (*c.total)
            EXPECT_EQ(printedTotal(text).toStdString(), c.total) << text.toStdString();
        // every line printed without Zero Skip: the same totals
        const QString all = print(*report, PollContext{poll, false, 0, 0});
        for (const QString& line : c.skipped)
            EXPECT_FALSE(pollstest::lineOf(all, line).isEmpty()) << line.toStdString() << "\n" << all.toStdString();
        EXPECT_EQ(printedTotal(all).toStdString(), printedTotal(text).toStdString());
    }
}
