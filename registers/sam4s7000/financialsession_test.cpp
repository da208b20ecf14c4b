// The Financial report polled from the simulated Sam4s 7000 (its totals written by hand in
// the simulator's fixture) as X and then Z: both land in AllPolls with the register's Z
// counter, every total in the report table, and the two polls add up into one consolidated
// poll.
#include "registers/sam4s7000/reports/financial.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4sfinancialsessiontest {

class Sam4sFinancialSessionTest : public Sam4sSimBed {
protected:
    Rows totals(int pollId, const QStringList& columns)
    {
        platform::Table t(reportPath("Polling"), tEcrRptSam4s7000Financial().GetTableName());
        Rows out;
        for (QVariantList row : ReadRows(t, QStringList{"PollId"} + columns))
            if (row.takeFirst().toInt() == pollId)
                out << row;
        return out;
    }
};

}  // namespace sam4sfinancialsessiontest

using namespace sam4sfinancialsessiontest;

TEST_F(Sam4sFinancialSessionTest, AnXAndAZPollLandInAllPollsAndAddUp)
{
    tCommList l = list();
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Financial>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Financial>(1));
    run(l);
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    EXPECT_EQ(sam->zCounter(190), 1004) << "the Z poll reset the report";

    platform::Table polls(reportPath("Polling"), "AllPolls");
    polls.open();
    QList<int> ids;
    QStringList seen;
    for (bool more = polls.first(); more; more = polls.next()) {
        ids << polls.value("PollId").toInt();
        seen << polls.value("ReportName").toString() + " " + polls.value("PollType").toString() +
                    polls.value("ZCounter").toString();
    }
    EXPECT_EQ(seen, (QStringList{"Financial X1003", "Financial Z1003"}));
    ASSERT_EQ(ids.size(), 2);
    const QStringList columns{"TotalNum", "Description", "Amount", "Quantity"};
    for (int id : ids) {
        const Rows rows = totals(id, columns);
        ASSERT_EQ(rows.size(), 184);
        EXPECT_EQ(rows[0], (QVariantList{1, "Undefined", 150.0, 12.5}));
        EXPECT_EQ(rows[73], (QVariantList{74, "Undefined", 1000.0, 40}));
        EXPECT_EQ(rows[149], (QVariantList{150, "Undefined", 2.5, 7}));
        EXPECT_EQ(rows[180], (QVariantList{181, "AVG. Guest", 25.0, 2.44}));
        EXPECT_EQ(rows[181], (QVariantList{182, "Gross", 12345.67, {}}));
        EXPECT_EQ(rows[183], (QVariantList{184, "Negative", -5.0, {}}));
    }

    const consolidation::Options options = everyPoll();
    const tEcrRptSam4s7000Financial report;
    const QList<int> chosen = consolidation::selectPolls(reportPath("Polling"), report.ClassName(), options);
    ASSERT_EQ(chosen, ids);
    const int cons = consolidation::writeConsolidatedPoll(reportPath("Polling"), report, "REG1", options, chosen);
    const Rows sums = totals(cons, columns);
    ASSERT_EQ(sums.size(), 184);
    EXPECT_EQ(sums[0], (QVariantList{1, "Undefined", 300.0, 25.0}));
    EXPECT_EQ(sums[87], (QVariantList{88, "Undefined", 1801.0, 70}));
    // two equal readings: the average a guest is the readings' own, not twice it
    EXPECT_EQ(sums[180], (QVariantList{181, "AVG. Guest", 25.0, 2.44}));
    EXPECT_EQ(sums[181], (QVariantList{182, "Gross", 24691.34, {}})) << "a total without a count keeps none";
}

// A gross grand total the table cannot hold fails a Z poll: the log names the total and its
// amount, the register's clear flag is not asked for, and nothing of the reading is stored.
TEST_F(Sam4sFinancialSessionTest, AGrandTotalTheTableCannotHoldFailsTheZPollNamingIt)
{
    tCommList l = list();
    QList<QByteArray> held = core->fixture().blocks("sam4s-report-190");
    ASSERT_EQ(held.size(), 2);
    // block 3: its 5-byte header, totals 145 to 180 of 9 bytes, then the gross
    const int gross = 5 + 36 * 9;
    ASSERT_EQ(held[1].mid(gross, 10).toHex(), "0000000000001234567c") << "the fixture's gross of 12345.67";
    held[1].replace(gross, 10, QByteArray::fromHex("1234567890123456789C"));
    core->fixture().setBlocks("sam4s-report-190", held);
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Financial>(1));
    run(l);
    ASSERT_EQ(record.statuses, QList<int>{kBad}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Financial: total 182 \"Gross\" of 12345678901234567.89 cannot be stored"))
        << sessionLog.toStdString();
    EXPECT_FALSE(sessionLog.contains("Duplicate Key found")) << sessionLog.toStdString();
    EXPECT_FALSE(commands().contains("b0")) << "no clear flag after a reading that was not stored";
    platform::Table polls(reportPath("Polling"), "AllPolls");
    EXPECT_TRUE(!polls.exists() || ReadRows(polls, {"PollId"}).isEmpty());
    platform::Table rows(reportPath("Polling"), tEcrRptSam4s7000Financial().GetTableName());
    EXPECT_TRUE(!rows.exists() || ReadRows(rows, {"TotalNum"}).isEmpty());
}
