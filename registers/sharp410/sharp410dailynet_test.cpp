// Daily Net polled from a simulated Sharp 410 through the queue over a pseudo-terminal, as a
// user asks for it on the communications selection: X, then Z twice (and the grand totals
// saved). Each Z poll saves the
// Current Z Counters first and is stamped with the counter its reset reaches; a Z poll whose
// counters did not come in is stamped with none; a corrupt report stores nothing.
#include "registers/sharp410/programming/counters.h"

#include "engine/ecrrpt.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/recordgolden.h"
#include "registers/sharp/sharpfamily.h"
#include "shell/queue/tfrmcommselection.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTreeWidget>

namespace sharp410dailynettest {

sim::Fixture shippedFixture()
{
    return sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-reports.txt"));
}

class Sharp410DailyNetTest : public TillLineTest {
protected:
    void start(sim::Fixture fixture)
    {
        auto dialect = std::make_unique<sim::SharpDialect>();
        dialect->setModel("410", "RCC1A");
        sharp = dialect.get();
        serve(std::move(dialect), std::move(fixture));
        EnterDirectMachine(dialogs, {"TILL 4", "P4", 4, kSharpMfg, 0, 0, "Till Line"});
    }

    // The report options dialog's "Retrieve" choices (its index; it starts on "All Items").
    static constexpr int kZeroSkip = 0;
    static constexpr int kAllItems = 1;

    // Polls Daily Net of TILL 4 in the period-to-date area, X (mode 0) or Z (mode 1).
    void poll(int mode, int retrieve = kAllItems) { run("Poll Reports From Register", "Daily Net", mode, retrieve); }

    // Checks `name` under `action` of TILL 4 in the selection and begins; a poll's options
    // are those of Daily Net in `mode` with the "Retrieve" choice `retrieve`.
    void run(const QString& action, const QString& name, int mode = 0, int retrieve = kAllItems)
    {
        pending.reset();   // the queue's data module is one at a time
        pending = std::make_unique<TdmPending>();
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        QTreeWidgetItem* job = jobItem(selection, "TILL 4", action, name);
        ASSERT_NE(job, nullptr);
        job->setCheckState(0, Qt::Checked);
        struct Options : IPendingDialogs {
            int mode = 0;
            int retrieve = 0;
            bool ReportOptions(tEcrRpt& rpt) override
            {
                rpt.SetOption(ReportOption::Mode, mode);
                rpt.SetOption(ReportOption::AreaToPoll, 1);
                rpt.SetOption(ReportOption::RetrievalType, retrieve);
                return true;
            }
            std::optional<TerminalChoice> Terminals(tMachine&, tEcrPrg&) override { return std::nullopt; }
        } options;
        options.mode = mode;
        options.retrieve = retrieve;
        setPendingDialogs(&options);
        selection.Begin();
        setPendingDialogs(nullptr);
    }

    // The read requests of Daily Net the register got, in order.
    QStringList dailyReads() const { return sharp->commands().filter(QStringLiteral("/20-00/71/")); }

    sim::SharpDialect* sharp = nullptr;

    // PollType, PollArea and ZCounter of every poll, and how many day rows each has.
    Rows polls()
    {
        platform::Table all(reportFolder(), "AllPolls");
        Rows rows = all.exists() ? ReadRows(all, {"PollId", "PollType", "PollArea", "ZCounter"}) : Rows();
        for (QVariantList& r : rows) {
            platform::Table days(reportFolder(), "tEcrRptSharp410Daily");
            days.open();
            days.setFilter(platform::Filter::ne("Day", 0) && platform::Filter::eq("PollId", r.takeFirst()));
            r << days.recordCount();
        }
        return rows;
    }
};

}  // namespace sharp410dailynettest

using namespace sharp410dailynettest;

TEST_F(Sharp410DailyNetTest, XThenTwoZPollsLandWithTheCountersTheirResetsReach)
{
    start(shippedFixture());
    poll(0);
    poll(1);
    poll(1);
    EXPECT_EQ(polls(), (Rows{{"X", 2, 0, 7}, {"Z", 2, 6, 7}, {"Z", 2, 7, 0}})) << historyLogs().toStdString();
    EXPECT_EQ(historyLogs().count("Saving Program Current Z Counters"), 2) << "ahead of each Z poll only";

    auto counters = tMachineContext::Of("TILL 4").OpenPrgTable(tEcrPrgSharp410CurrentZ());
    ASSERT_TRUE(counters->first());
    EXPECT_EQ(counters->value("DailyZ2"), 6) << "the counters from before the last reset";

    run("Save Programs From Register", "Current GT");
    auto totals = tMachineContext::Of("TILL 4").OpenPrgTable(tEcrPrgSharp410CurrentGT());
    ASSERT_TRUE(totals->first());
    EXPECT_EQ(totals->value("GT1"), 123456.78);
    EXPECT_EQ(totals->value("TrainGT"), 50.0);
}

// The report options dialog starts on "All Items": the read then carries the retrieval text
// beside Daily Net's own parameter. Both choices poll X and Z.
TEST_F(Sharp410DailyNetTest, EitherRetrieveChoicePollsXAndZ)
{
    start(shippedFixture());
    poll(0, kAllItems);
    poll(0, kZeroSkip);
    poll(1, kAllItems);
    poll(1, kZeroSkip);
    EXPECT_EQ(polls(), (Rows{{"X", 2, 0, 7}, {"X", 2, 0, 7}, {"Z", 2, 6, 7}, {"Z", 2, 7, 0}}))
        << historyLogs().toStdString();
    const QStringList reads = dailyReads();
    ASSERT_EQ(reads.size(), 4) << reads.join('\n').toStdString();
    for (int i : {0, 2})
        EXPECT_TRUE(reads[i].endsWith("/20-00/71///0100/0100/")) << reads[i].toStdString();
    for (int i : {1, 3})
        EXPECT_TRUE(reads[i].endsWith("/20-00/71///0100/")) << reads[i].toStdString();
    EXPECT_FALSE(historyLogs().contains("BAD COMMAND")) << historyLogs().toStdString();
}

TEST_F(Sharp410DailyNetTest, AZPollWhoseCountersDidNotComeInIsStampedWithNone)
{
    const sim::Fixture shipped = shippedFixture();
    sim::Fixture fixture;   // a register without counters: the save is skipped
    for (const QString& name : shipped.names())
        if (name != "file-C8")
            fixture.setBlocks(name, shipped.blocks(name));
    start(std::move(fixture));
    tEcrPrgSharp410CurrentZ old;
    auto counters = tMachineContext::Of("TILL 4").OpenPrgTable(tEcrPrgSharp410CurrentZ());
    old.InsertDefaults(*counters);
    counters.reset();
    poll(1);
    EXPECT_EQ(polls(), (Rows{{"Z", 2, QVariant(), 7}})) << historyLogs().toStdString();
    EXPECT_TRUE(historyLogs().contains("Z counter of Daily Net left empty: Current Z Counters was skipped by the register"))
        << historyLogs().toStdString();
}

TEST_F(Sharp410DailyNetTest, ACorruptReportStoresNothing)
{
    sim::Fixture fixture = shippedFixture();
    QList<QByteArray> report = fixture.blocks("report-71-2");
    report[1].chop(5);   // the last day cut short
    fixture.setBlocks("report-71-2", report);
    start(std::move(fixture));
    poll(0);
    EXPECT_TRUE(polls().isEmpty());
    EXPECT_TRUE(historyLogs().contains("Block Size Mismatch")) << historyLogs().toStdString();
}
