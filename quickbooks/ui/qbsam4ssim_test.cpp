// PLU reports polled from the simulated Sam4s 7000 (tools/simulator/fixtures/sam4s-7000.txt)
// and written for QuickBooks: the Z poll through the automatic transfer, the same poll by
// hand, the X poll left alone. The cash sale below was worked out by hand from the fixture's
// PLU records: PLU 101 at level 1 (2 sold for 2.50, 0.5 wasted, 1 promotion) and level 2
// (1 for 1.50), PLU 102 at level 1 (3 for 2.97); the other levels are empty. The journal
// entries, from its financial totals "Gross" (12,345.67) and "Negative" (-5.00). The time
// activities, from its one employee ANNA, who worked job 1 (COOK): 8.50 hours regular, 1 hour
// and 50 hundredths overtime.
#include "quickbooks/qbtransfers.h"
#include "quickbooks/testing/qbexportbed.h"
#include "registers/sam4s7000/reports/financial.h"
#include "registers/sam4s7000/programming/staff.h"
#include "registers/sam4s7000/reports/plu.h"
#include "registers/sam4s7000/reports/timekeeping.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace {

class QbSam4sSimTest : public Sam4sSimBed, public QbExportFixtures {
protected:
    void SetUp() override
    {
        Sam4sSimBed::SetUp();
        machineId = "REG1";
        programId = "11";
    }
    // The one poll of AllPolls of type `type`.
    qb::TransferPoll pollOf(const char* type)
    {
        for (const qb::TransferPoll& poll : qb::readManualTransfer())
            if (poll.xorZ == QLatin1String(type))
                return poll;
        ADD_FAILURE() << "no " << type << " poll";
        return {};
    }
};

TEST_F(QbSam4sSimTest, PolledPluReportsWrittenAsCashSales)
{
    tCommList l = list();
    l.Items.push_back(reportPoll<tEcrRptSam4s7000PLU>(0));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000PLU>(1));
    run(l);
    ASSERT_EQ(record.statuses, QList<int>(2, kGood)) << sessionLog.toStdString();
    prepareExport();
    makeMap(qb::PluMap, "Daily", qb::PluMapItemColumns::kLayout,
            {{"DepAcct", "Undeposited Funds"}, {"TaxAcct", "State Tax"}},
            {{{"PLUCode", 101}, {"Description", "Coffee"}, {"QBItem", "Coffee"}},
             {{"PLUCode", 102}, {"Description", "Bagel"}, {"QBItem", "Bagel"}}});
    includeMap("Daily", qb::PluMap);

    const QString automatic = home.filePath("auto.iif");
    const qb::TransferOutcome run = qb::runAutoTransfer({automatic, false, 1});
    ASSERT_TRUE(run.error.isEmpty()) << qPrintable(run.error);
    const qb::TransferPoll z = pollOf("Z");
    const QByteArray day = z.pollDate.date().toString("MM/dd/yy").toLatin1();
    const QByteArray golden =
        "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\r\n"
        "!SPL\tSPLID\tACCNT\tAMOUNT\tMEMO\tQNTY\tINVITEM\tTAXABLE\tEXTRA\tNAME\tPRICE\r\n"
        "!ENDTRNS\r\n"
        "TRNS\tCASH SALE\t" + day + "\tUndeposited Funds\t7.30\r\n"
        "SPL\t1\tSales\t-2.5\tCoffee Sales\t-2\tCoffee\tY\t\t\t\r\n"
        "SPL\t2\tSales\t0\tCoffee Waste\t-0.5\tCoffee\tN\t\t\t\r\n"
        "SPL\t3\tSales\t0\tCoffee Promo\t-1\tCoffee\tN\t\t\t\r\n"
        "SPL\t4\tSales\t-1.5\tCoffee Sales\t-1\tCoffee\tY\t\t\t\r\n"
        "SPL\t5\tSales\t-2.97\tBagel Sales\t-3\tBagel\tN\t\t\t\r\n"
        "SPL\t6\tSales Tax Payable\t-0.33\tSales Tax\t\tState Tax\tN\tAUTOSTAX\tState Board\t8.25%\r\n"
        "ENDTRNS\r\n";
    EXPECT_EQ(ReadWholeFile(automatic), golden);
    EXPECT_EQ(transferred(), QSet<qint64>{z.pollId});

    // The same poll by hand, written again as the user chose, gives the same file.
    const QString byHand = home.filePath("hand.iif");
    const qb::TransferOutcome manual = qb::transferPolls(mapChoice(qb::PluMap, "Daily"), {z}, byHand, {z.pollId});
    ASSERT_TRUE(manual.error.isEmpty()) << qPrintable(manual.error);
    EXPECT_EQ(ReadWholeFile(byHand), golden);
    EXPECT_FALSE(pollOf("X").transferred);
}

TEST_F(QbSam4sSimTest, PolledFinancialReportWrittenAsJournalEntries)
{
    tCommList l = list();
    l.Items.push_back(reportPoll<tEcrRptSam4s7000Financial>(1));
    run(l);
    ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    prepareExport();
    makeMap(qb::FinancialMap, "Totals", qb::FinancialMapItemColumns::kLayout, {{"ClassName", "Store 1"}},
            {{{"DataItem", "gross"}, {"DebitAcct", "Undeposited Funds"}, {"CreditAcct", "Sales"}, {"VendCustName", "Walk-in"}},
             {{"DataItem", "Negative"}, {"DebitAcct", "Sales Tax Payable"}, {"CreditAcct", "Checking"},
              {"VendCustName", "State Board"}}});
    includeMap("Totals", qb::FinancialMap);

    const QString automatic = home.filePath("auto.iif");
    const qb::TransferOutcome run = qb::runAutoTransfer({automatic, false, 1});
    ASSERT_TRUE(run.error.isEmpty()) << qPrintable(run.error);
    const QByteArray day = pollOf("Z").pollDate.date().toString("MM/dd/yy").toLatin1();
    EXPECT_EQ(ReadWholeFile(automatic),
              "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\tMEMO\tCLASS\tNAME\r\n"
              "!SPL\tSPLID\tACCNT\tAMOUNT\tMEMO\tCLASS\tNAME\r\n"
              "!ENDTRNS\r\n"
              "TRNS\tGENERAL JOURNAL\t" + day + "\tUndeposited Funds\t12345.67\tFinancial Data From Vantrel\tStore 1\t\r\n"
              "SPL\t1\tSales\t-12345.67\tFinancial Data From Vantrel\tStore 1\t\r\n"
              "ENDTRNS\r\n"
              "TRNS\tGENERAL JOURNAL\t" + day + "\tSales Tax Payable\t-5\tFinancial Data From Vantrel\tStore 1\tState Board\r\n"
              "SPL\t1\tChecking\t5\tFinancial Data From Vantrel\tStore 1\t\r\n"
              "ENDTRNS\r\n");
    EXPECT_TRUE(pollOf("Z").transferred);
}

TEST_F(QbSam4sSimTest, PolledTimeKeepingWrittenAsTimeActivities)
{
    // The employees and job codes first: the poll names each employee's jobs from them.
    tCommList l = list();
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Employee>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000JobCode>()));
    l.Items.push_back(reportPoll<tEcrRptSam4s7000TimeKeeping>(1));
    run(l);
    ASSERT_EQ(record.statuses, QList<int>(3, kGood)) << sessionLog.toStdString();
    prepareExport();
    makeMap(qb::TimeKeepingMap, "Hours", qb::TimeKeepingMapItemColumns::kLayout, {},
            {{{"EmployeeNum", 1}, {"JobCode", "1"}, {"IncludeOT", true}, {"QBPayItem", "Hourly Wage"},
              {"QBEmployee", "Jane Doe"}, {"OTPayItem", "Overtime"}}});
    includeMap("Hours", qb::TimeKeepingMap);

    const QString automatic = home.filePath("auto.iif");
    const qb::TransferOutcome run = qb::runAutoTransfer({automatic, false, 1});
    ASSERT_TRUE(run.error.isEmpty()) << qPrintable(run.error);
    const QByteArray day = pollOf("Z").pollDate.date().toString("MM/dd/yy").toLatin1();
    // 8.50 hours are 8 h 30 min; 1 hour and 50 hundredths of overtime are 1 h 30 min. Her
    // second job (WAITER) is not mapped.
    EXPECT_EQ(ReadWholeFile(automatic),
              "!TIMEACT\tDATE\tEMP\tPITEM\tDURATION\tNOTE\r\n"
              "TIMEACT\t" + day + "\tJane Doe\tHourly Wage\t08:30\tVantrel Time Keeping Information\r\n"
              "TIMEACT\t" + day + "\tJane Doe\tOvertime\t01:30\tVantrel Time Keeping Information\r\n");
    EXPECT_TRUE(pollOf("Z").transferred);
}

}  // namespace
