// The custom, journal, grand total, product mix and station reports polled from the simulated
// Sam4s 7000 (their blocks written by hand in the simulator's fixture) as X and Z, each into
// its own table; the custom report through the lines its file, saved first, defines; two
// polls of a report added up.
#include "registers/sam4s7000/programming/macro.h"
#include "registers/sam4s7000/programming/reportlines.h"
#include "registers/sam4s7000/reports/custom.h"
#include "registers/sam4s7000/reports/journal.h"
#include "registers/sam4s7000/reports/productmix.h"

#include "engine/ecrregistry.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4sjournalmixsessiontest {

// Three of the tests run a list of jobs against the simulated register and check the result
// through stored tables; the fourth only asks the model registry for report objects by name and by
// index. The custom report depends on its line file, so that save must precede its polls in the
// same list. The other reports can be polled without a save before them. Poll names, Z counters
// and table rows are checked separately, because a poll may store the right rows under the wrong
// heading.
class Sam4sJournalMixSessionTest : public Sam4sSimBed {};

}  // namespace sam4sjournalmixsessiontest

using namespace sam4sjournalmixsessiontest;

TEST_F(Sam4sJournalMixSessionTest, TheCustomReportIsPolledThroughTheLinesSavedBeforeIt)
{
    tCommList l = list();
    // The polls below are read through the line definitions this job stores, so it has to stay
    // first in the list.
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000CustomReport>()));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Custom>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Custom>(1));
    run(l);
    // Three jobs ran, the save and two polls, but only the polls leave an entry in pollsSeen().
    ASSERT_EQ(record.statuses, QList<int>(3, kGood)) << sessionLog.toStdString();
    EXPECT_EQ(pollsSeen(), (QStringList{"Custom X1003 area 1", "Custom Z1003 area 1"}));
    EXPECT_EQ(sam->zCounter(213), 1004);

    const tEcrRptSam4s7000Custom report;
    const QStringList columns{"CustomNumber", "Description", "Amount", "Quantity", "Line"};
    const QMap<int, Rows> polls = rowsByPoll(report.GetTableName(), columns);
    // One entry for X and one for Z; the save adds no poll of its own.
    ASSERT_EQ(polls.size(), 2);
    // line 1 the net sales total (count as read), line 2 a count in hundredths, line 3 the
    // separator, line 4 the subtotal of both; lines 5 to 50 undefined
    for (const Rows& reading : polls)
        EXPECT_EQ(reading, (Rows{{1, "NET SALES", 1000.0, 40.0, false},
                                 {2, "GROSS SALES", 1080.0, 40.0, false},
                                 {3, "----------", 0.0, 0.0, true},
                                 {4, "SUBTOTAL", 2080.0, 80.0, false}}));

    const consolidation::Options options = everyPoll();
    const QList<int> chosen = consolidation::selectPolls(reportPath("Polling"), report.ClassName(), options);
    // Both polls must be chosen, in ascending order, or the doubled sums below would not hold.
    ASSERT_EQ(chosen, polls.keys());
    const int cons = consolidation::writeConsolidatedPoll(reportPath("Polling"), report, "REG1", options, chosen);
    const Rows sums = rowsByPoll(report.GetTableName(), columns).value(cons);
    // The two polls of four lines are merged by line, so the result has four rows and not eight.
    ASSERT_EQ(sums.size(), 4);
    EXPECT_EQ(sums[0], (QVariantList{1, "NET SALES", 2000.0, 80.0, false}));
    // The separator takes part in the merge but keeps its text, its zeros and its Line flag, so
    // the consolidated report can still be laid out like a single one.
    EXPECT_EQ(sums[2], (QVariantList{3, "----------", 0.0, 0.0, true}));
}

TEST_F(Sam4sJournalMixSessionTest, TheJournalGrandTotalProductMixAndStationArePolledXAndZ)
{
    tCommList l = list();
    // The second argument picks the area: 1 here shows up as "area 2" in the poll's name, and
    // leaving it out gives "area 1".
    l.Items.push_back(reportPoll<tEcrRptSam4s7000EJ>(0, 1));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000GrandTotal>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000GrandTotal>(1));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000ProductMix>(0, 1));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000ProductMix>(1, 1));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Station>(1));
    run(l);
    ASSERT_EQ(record.statuses, QList<int>(6, kGood)) << sessionLog.toStdString();
    EXPECT_EQ(pollsSeen(), (QStringList{"Electronic Journal X0 area 2", "Grand Total X1003 area 1",
                                        "Grand Total Z1003 area 1", "Product Mix Group X1003 area 2",
                                        "Product Mix Group Z1003 area 2", "Station Total Z1003 area 1"}))
        << "the journal has no header block to give a Z counter";
    // The list holds three Z polls, and each moves one counter from 1003 to 1004. The X polls
    // queued before two of them did not, as those Z polls still read 1003.
    EXPECT_EQ(sam->zCounter(240), 1004);
    EXPECT_EQ(sam->zCounter(205), 1004);
    EXPECT_EQ(sam->zCounter(214), 1004);

    // The journal was polled once, so first() is that poll; it needs a map that is not empty.
    const Rows journal = rowsByPoll(tEcrRptSam4s7000EJ().GetTableName(), {"EJId", "Description", "EJFlag"}).first();
    ASSERT_EQ(journal.size(), 40);
    EXPECT_EQ(journal[0], (QVariantList{1, "RECEIPT 0001", 1203}));
    // The flag has to keep its sign: -5 read as an unsigned 16-bit number would be 65531. The
    // tilde in the text must survive as well.
    EXPECT_EQ(journal[1], (QVariantList{2, "CAKE~SLICE", -5}));
    EXPECT_EQ(journal[39], (QVariantList{40, "LINE 40", 0}));

    // X and Z must store the same totals, as the Z reads them before the reset.
    for (const Rows& totals : rowsByPoll(tEcrRptSam4s7000GrandTotal().GetTableName(), {"Gross", "Net", "Negative"}))
        EXPECT_EQ(totals, (Rows{{123.45, 100.0, -5.0}}));

    const QMap<int, Rows> mix = rowsByPoll(tEcrRptSam4s7000ProductMix().GetTableName(),
                                           {"ProdMixNumber", "TimePeriod", "TimeDesc", "Quantity", "Amount", "ProdMixDesc"});
    ASSERT_EQ(mix.size(), 2);
    for (const Rows& reading : mix) {
        ASSERT_EQ(reading.size(), 20 * 24) << "the allocation's 20 groups of 24 periods";
        // Rows run through the 24 periods of one group before the next group starts, so group g,
        // period p is at (g - 1) * 24 + p - 1.
        EXPECT_EQ(reading[0], (QVariantList{1, 1, "Undefined", 2.5, 15.0, "Prod Mix Group1"}));
        // Index 18 * 24 = 432 is the first period of group 19. Its zeros show that a group without
        // sales still gets its rows.
        EXPECT_EQ(reading[18 * 24], (QVariantList{19, 1, "Undefined", 0.0, 0.0, "Prod Mix Group19"})) << "the fourth block";
        EXPECT_EQ(reading.last(), (QVariantList{20, 24, "Undefined", 1.0, 2.5, "Prod Mix Group20"}));
    }

    EXPECT_EQ(rowsByPoll(tEcrRptSam4s7000Station().GetTableName(),
                         {"NetQuantity", "NetAmount", "GrossQuantity", "GrossAmount", "CouponQuantity", "CouponAmount"})
                  .first(),
              (Rows{{40.0, 1000.0, 45.0, 1080.0, 2.0, -2.5}}));
}

TEST_F(Sam4sJournalMixSessionTest, TheMacroAndReportLineFilesComeBackAsTheRegisterHeldThem)
{
    // 512 and 768 have a low byte of zero, so a key code cut to one byte would come back as 0 and
    // look like an empty place.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000Macro>(27, {"Number", "Description", "XOnly", "FunctionKey01",
                                                            "FunctionKey02", "FunctionKey50"}),
              (Rows{{1, "MACRO1", true, 12, 512, 0}, {2, "LUNCH", false, 0, 0, 768}}));
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000CustomReport>(41, {"Number", "Description", "RptNum", "TotalNum", "Red",
                                                                  "NonAdd"})
                  .mid(0, 5),
              (Rows{{1, "NET SALES", 1, 74, false, 1},
                    {2, "GROSS SALES", 1, 79, true, 1},
                    {3, "----------", 0, 998, false, 0},
                    {4, " ", 0, 999, false, 0},
                    {5, " ", 0, 0, false, 0}}));
    const Rows financial = savedAndSentBack<tEcrPrgSam4s7000FinancialReport>(50, {"Number", "Description", "Print", "Red"});
    ASSERT_EQ(financial.size(), 180);
    EXPECT_EQ(financial[73], (QVariantList{74, "NET SALES", true, true}));
    // This row is expected without a description value, unlike the single space of the blank
    // custom report lines.
    EXPECT_EQ(financial[161], (QVariantList{162, QVariant(), false, false}));
    const Rows employee = savedAndSentBack<tEcrPrgSam4s7000EmployeeReport>(51, {"Number", "Description", "Print", "Red"});
    ASSERT_EQ(employee.size(), 118);
    EXPECT_EQ(employee[0], (QVariantList{1, "NET SALES", true, true}));
}

// A stored poll opens by the name AllPolls keeps: the offered reports by theirs (the product
// mix listed as "Product Mix group" but stored as "Product Mix Group"), the product
// projection, never polled, as a stored report only.
TEST_F(Sam4sJournalMixSessionTest, StoredPollsOpenByTheNamesAllPollsKeeps)
{
    // This local hides the fixture's simulator of the same name; from here on sam is the register
    // model, and nothing is polled.
    const std::unique_ptr<tEcr> sam = EcrModels().create(kSam4sMfg, 0, false, 3);
    ASSERT_NE(sam, nullptr);
    const std::pair<const char*, const char*> names[] = {
        {"Custom", "tEcrRptSam4s7000Custom"},
        {"Electronic Journal", "tEcrRptSam4s7000EJ"},
        {"Grand Total", "tEcrRptSam4s7000GrandTotal"},
        {"Product Mix Group", "tEcrRptSam4s7000ProductMix"},
        {"Station Total", "tEcrRptSam4s7000Station"},
        {"Product Projection", "tEcrRptSam4s7000ProductProj"},
    };
    for (const auto& [name, className] : names) {
        const std::unique_ptr<tEcrRpt> report = sam->CreateReportByName(QLatin1String(name));
        ASSERT_NE(report, nullptr) << name;
        EXPECT_EQ(report->ClassName(), className);
    }
    EXPECT_EQ(sam->ReportName(21), "Product Mix group");
    // Opening by index covers just the offered reports, so 22 gives null although the same report
    // was opened by name above. Callers that go by index must check for null.
    EXPECT_EQ(sam->CreateReport(22), nullptr) << "the projection is never polled";
}
