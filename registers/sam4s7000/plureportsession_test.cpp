// The PLU reports polled from the simulated Sam4s 7000 (their records and flags written by
// hand in the simulator's fixture) as X and then Z: PLU and PLU by Group read the same
// register file into their own tables, and two PLU polls add up level by level.
#include "registers/sam4s7000/reports/plu.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4splureportsessiontest {

class Sam4sPluReportSessionTest : public Sam4sSimBed {};

}  // namespace sam4splureportsessiontest

using namespace sam4splureportsessiontest;

TEST_F(Sam4sPluReportSessionTest, EachReportPollsAsXAndZIntoItsOwnTable)
{
    // Argument 0 asks for an X poll and 1 for a Z poll. The order counts: PLU by Group comes after
    // the PLU's Z, and the polls expected below are listed in this sequence.
    tCommList l = list();
    l.Items.push_back(reportPoll<tEcrRptSam4s7000PLU>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000PLU>(1));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000PLUByGroup>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000PLUStock>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000PLUStock>(1));
    run(l);
    // One status for each of the five jobs, all good.
    ASSERT_EQ(record.statuses, QList<int>(5, kGood)) << sessionLog.toStdString();
    EXPECT_EQ(pollsSeen(), (QStringList{"PLU X1003 area 1", "PLU Z1003 area 1", "PLU by Group X1004 area 1",
                                        "PLU Stock X1003 area 1", "PLU Stock Z1003 area 1"}))
        << "PLU by Group reads file 194 after the PLU's Z";

    const QStringList columns{"PLUCode", "Level", "Promo", "Waste", "Amount", "Quantity"};
    // Every PLU gives a row for each of its three levels, also where nothing was sold, so two PLUs
    // make six rows.
    const Rows plus{{101.0, 1, 1.0, 0.5, 2.5, 2.0}, {101.0, 2, 0.0, 0.0, 1.5, 1.0}, {101.0, 3, 0.0, 0.0, 0.0, 0.0},
                    {102.0, 1, 0.0, 0.0, 2.97, 3.0}, {102.0, 2, 0.0, 0.0, 0.0, 0.0}, {102.0, 3, 0.0, 0.0, 0.0, 0.0}};
    const tEcrRptSam4s7000PLU report;
    // The rows are grouped by poll number, so the X and the Z are two entries, and both must hold
    // the same figures.
    const QMap<int, Rows> polls = rowsByPoll(report.GetTableName(), columns);
    ASSERT_EQ(polls.size(), 2);
    for (const Rows& reading : polls)
        EXPECT_EQ(reading, plus);
    // The group report's table has the group number ahead of the PLU columns, and its single X
    // poll gives one entry.
    const QMap<int, Rows> byGroup = rowsByPoll(tEcrRptSam4s7000PLUByGroup().GetTableName(), QStringList{"Number"} + columns);
    ASSERT_EQ(byGroup.size(), 1);
    EXPECT_EQ(byGroup.first().first(), (QVariantList{0, 101.0, 1, 1.0, 0.5, 2.5, 2.0}));
    // Stock has one row for each PLU, with no levels, and its count may be negative, as the -1 of
    // 102 shows.
    const QMap<int, Rows> stock =
        rowsByPoll(tEcrRptSam4s7000PLUStock().GetTableName(), {"PLUCode", "Description", "StockCount"});
    ASSERT_EQ(stock.size(), 2);
    for (const Rows& reading : stock)
        EXPECT_EQ(reading, (Rows{{101.0, "COFFEE", 12.5}, {102.0, "Undefined", -1.0}}));

    const consolidation::Options options = everyPoll();
    // Both polls of the PLU report must be chosen, or the doubled sums below would not come out.
    const QList<int> chosen = consolidation::selectPolls(reportPath("Polling"), report.ClassName(), options);
    ASSERT_EQ(chosen, polls.keys());
    // The sums are written as a further poll of the same table. Its number is returned and picks
    // the rows out.
    const int cons = consolidation::writeConsolidatedPoll(reportPath("Polling"), report, "REG1", options, chosen);
    const Rows sums = rowsByPoll(report.GetTableName(), columns).value(cons);
    // Rows are added by PLU and level, so twelve rows become six and index 3 is level 1 of PLU
    // 102: 2.97 + 2.97 = 5.94 and 3 + 3 = 6.
    ASSERT_EQ(sums.size(), 6);
    EXPECT_EQ(sums[0], (QVariantList{101.0, 1, 2.0, 1.0, 5.0, 4.0}));
    EXPECT_EQ(sums[3], (QVariantList{102.0, 1, 0.0, 0.0, 5.94, 6.0}));
}
