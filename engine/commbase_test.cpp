/*
 * Tests the behaviour that register modules share, by running a bare module on one end of a pair
 * of lines while the test plays the register on the other end. Jobs and log-ons start through the
 * module's own entry points, bytes or timer ticks then reach whatever step the test has assigned,
 * and the checks read the collected result codes, the log and the work file. A second fixture adds
 * a PLU table, sales and a settable wall clock, then reads back the rows that the sale preparation
 * or the change marking has rewritten. Events and results are queued, so a test has to settle or
 * advance the clock before it checks them.
 */
#include "engine/commbase.h"
#include "engine/ecrregistry.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/testing/commtestbed.h"
#include "engine/testing/testsaleplu.h"
#include "platform/clock/wallclock.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/scopedtimezone.h"

#include <stdexcept>
#include <vector>

namespace {

// A module whose jobs only record that they were started; the test drives its step.
class ProbeModule : public TdmCommBase {
public:
    using TdmCommBase::TdmCommBase;
    // Throws only after recording the call, so a test can tell a log-on that started and failed
    // from one that never started.
    void LogOn() override
    {
        calls << QStringLiteral("LogOn");
        if (throwInStart)
            throw std::runtime_error("boom");
    }
    void LogOff() override {}
    // Neither reports a result nor sets a step: after a normal start the job stays open until the
    // test calls ReportResult or ResetStep, or makes its step throw.
    void SendProgram(tCommItem&) override
    {
        calls << QStringLiteral("SendProgram");
        if (throwInStart)
            throw std::runtime_error("boom");
    }
    void GetProgram(tCommItem&) override { calls << QStringLiteral("GetProgram"); }
    void ReadReport(tCommItem&) override { calls << QStringLiteral("ReadReport"); }

    using TdmCommBase::AddEventPacket;
    using TdmCommBase::AppendWorkBlock;
    using TdmCommBase::BlockTimerActive;
    using TdmCommBase::CreateWorkFile;
    using TdmCommBase::EnablePacket;
    using TdmCommBase::FinishWorkFile;
    using TdmCommBase::ReportResult;
    using TdmCommBase::SetTableToUse;
    using TdmCommBase::SetWorkBlock;
    using TdmCommBase::StampSent;
    using TdmCommBase::StartBlockTimer;

    QStringList calls;
    bool throwInStart = false;
};

// A packet recognised by its single first byte. With autoEnable set, the tests receive it without
// calling EnablePacket first.
platform::PacketSpec startsWith(char byte)
{
    platform::PacketSpec spec;
    spec.start = QByteArray(1, byte);
    spec.autoEnable = true;
    return spec;
}

class CommBaseTest : public CommTestBed {
protected:
    // Create has to run before AddEventPacket, because it readies the packet reader that the new
    // packet goes into.
    void SetUp() override
    {
        CommTestBed::SetUp();
        commMachine = machine();
        commMachine->BaudRate = 19200;
        // Speed and data bits differ on purpose from what Create must set (19200 and 8), while odd
        // parity is something Create must leave alone; the format test depends on all three.
        pair.host().setFormat({9600, 7, platform::Parity::Odd, 1});
        pair.host().open();
        pair.device().open();
        // Each code the session would hear is appended to `results`, so an empty list means no
        // result was delivered and two entries would mean a job was answered twice.
        module.Create(log, 0, 0, pair.host(), *commMachine, [this](int code) { results << code; }, clock);
        ack = module.AddEventPacket(startsWith(0x06), PollMsg::GotAck);
        // StopPackets mutes the acknowledge packet through adpAck, so the id has to be stored
        // there as a family's module would do.
        module.adpAck = ack;
    }

    // The register sends `bytes`; everything that follows is delivered.
    void fromRegister(const QByteArray& bytes)
    {
        // Written on the device end, so the bytes arrive at the module's port as if the register
        // had sent them.
        pair.device().write(bytes);
        settle();
    }

    // The log and the machine are declared ahead of the module and so are destroyed after it; the
    // module keeps references to both, and they must outlive it.
    tCommLog log;
    std::unique_ptr<tCommMachine> commMachine;
    ProbeModule module;
    QList<int> results;
    int ack = -1;
};

} // namespace

TEST(CommBase, ZeroPad)
{
    // The width is a minimum, never a limit: 7 at width 3 gains two zeros, 12345 at width 3 stays
    // whole, and 42 at width 0 gets no padding.
    const struct {
        int value, width;
        const char* expected;
    } cases[] = {{7, 3, "007"}, {12345, 3, "12345"}, {0, 2, "00"}, {42, 0, "42"}, {123, 3, "123"}};
    for (const auto& c : cases)
        EXPECT_EQ(ZeroPadded(c.value, c.width), QString::fromLatin1(c.expected)) << c.value << " " << c.width;
}

TEST_F(CommBaseTest, CreateSetsTheMachinesBaudAndEightDataBitsKeepingParity)
{
    EXPECT_EQ(pair.host().format(), (platform::LineFormat{19200, 8, platform::Parity::Odd, 1}));
}

TEST_F(CommBaseTest, RunJobStartsTheTransferOfItsKindAndAnyOtherKindFailsAtOnce)
{
    // Kinds 1 to 3 expect an empty result list because the probe's transfers never report. Kinds 4
    // and 0 start no transfer, so the base has to deliver the failure itself.
    const struct {
        int action;
        QStringList calls;
        QList<int> results;
    } cases[] = {
        {1, {"SendProgram"}, {}},
        {2, {"GetProgram"}, {}},
        {3, {"ReadReport"}, {}},
        {4, {}, {int(CommResult::mpmFailed)}},
        {0, {}, {int(CommResult::mpmFailed)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        module.calls.clear();
        results.clear();
        tCommItem item;
        item.ActionType = c.action;
        module.RunJob(item);
        settle();
        EXPECT_EQ(module.calls, c.calls);
        EXPECT_EQ(results, c.results);
        // The probe leaves a started transfer waiting for its result; abandoning it here keeps one
        // case's open job out of the next.
        module.ResetStep();
    }
    EXPECT_TRUE(log.text().contains("No transfer for a job of kind 4"));
}

namespace {

// A file of the given capabilities, for the check every send passes before its module runs.
class CapabilityPrg : public tEcrPrg {
public:
    // The bits are handed in by the test, so one class can stand for a file that may be sent,
    // saved, both or neither.
    explicit CapabilityPrg(quint8 capabilities) : m_capabilities(capabilities) {}
    quint8 GetCapabilities() const override { return m_capabilities; }
    QString GetPrgName() const override { return QStringLiteral("Allocation"); }

private:
    quint8 m_capabilities;
};

} // namespace

// A file the register may not be sent (no send bit) or saved from (no save bit) is refused
// for every family, before the module's send or save starts and so before any byte; a job
// the file allows goes on as before.
TEST_F(CommBaseTest, AJobTheFilesCapabilitiesLackFailsBeforeTheModuleRuns)
{
    QByteArray wire;
    // Listens on the register's end and so gathers whatever the module puts on the line. It stays
    // connected through all cases, and the final check for an empty array covers each of them.
    QObject::connect(&pair.device(), &platform::Line::received, [&wire](const QByteArray& b) { wire += b; });
    const QString neverSent = QStringLiteral("\"Allocation\" is never sent to the register");
    const QString neverSaved = QStringLiteral("\"Allocation\" is never saved from the register");
    // An allowed job has its call recorded and no result; a refused one has no call and one
    // failure. For an allowed job the refusal column holds the text that must not appear.
    const struct {
        ActionType action;
        quint8 capabilities;
        QStringList calls;
        QList<int> results;
        QString refusal;
    } cases[] = {
        {ActionType::SendProgram, kCapSave | kCapMaintainList, {}, {int(CommResult::mpmFailed)}, neverSent},
        {ActionType::SendProgram, 0, {}, {int(CommResult::mpmFailed)}, neverSent},
        {ActionType::SendProgram, kCapSend | kCapPartialSend, {"SendProgram"}, {}, neverSent},
        {ActionType::SaveProgram, kCapSave | kCapMaintainList, {"GetProgram"}, {}, neverSaved},
        {ActionType::SaveProgram, kCapMaintainList | kCapImport | kCapExport, {}, {int(CommResult::mpmFailed)},
         neverSaved},
        {ActionType::SaveProgram, kCapSend | kCapPartialSend, {}, {int(CommResult::mpmFailed)}, neverSaved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, capabilities %2").arg(int(c.action)).arg(c.capabilities).toStdString());
        module.calls.clear();
        results.clear();
        // The log keeps growing over the cases and the same refusal text recurs, so only the
        // increase since this point belongs to the current case.
        const qsizetype refusals = log.text().count(c.refusal);
        tCommItem item;
        item.ActionType = int(c.action);
        item.Prg = std::make_unique<CapabilityPrg>(c.capabilities);
        module.RunJob(item);
        settle();
        EXPECT_EQ(module.calls, c.calls);
        // As vectors: Qt 6.4 compares two empty int lists with a null pointer, which the
        // undefined-behaviour checker refuses.
        EXPECT_EQ(std::vector<int>(results.begin(), results.end()),
                  std::vector<int>(c.results.begin(), c.results.end()));
        // The expected result list doubles as the expected number of refusals: one failure goes
        // with one new refusal line, and no result goes with none.
        EXPECT_EQ(log.text().count(c.refusal) - refusals, c.results.size()) << log.text().toStdString();
        module.ResetStep();
    }
    EXPECT_TRUE(wire.isEmpty());
}

TEST_F(CommBaseTest, WorkFileCountStaysZeroUntilFinished)
{
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        module.SetWorkBlock("first");
        module.CreateWorkFile();
        module.SetWorkBlock("second!");
        module.AppendWorkBlock();
        if (finished)
            module.FinishWorkFile();
        // The file stays open after FinishWorkFile, and in the unfinished pass nothing else closes
        // it, so it is closed here before its bytes are read from disk.
        module.WorkFile->close();
        EXPECT_EQ(module.WorkBlockCount, 2);
        // Both blocks are on disk in either pass and only the stored count differs: 0 when
        // unfinished, 2 when finished. WorkBlockCount in memory is already 2 both times.
        EXPECT_EQ(ReadWholeFile(WorkFilePath(0)), WorkFileBytes({"first", "second!"}, finished ? 2 : 0));
    }
    // One byte more than the longest block is the smallest length that must be refused.
    EXPECT_THROW(module.SetWorkBlock(QByteArray(tWorkFile::kMaxBlockLength + 1, 'x')), EWorkFileError);
}

// A save whose work file meets a full disk fails naming the cause, not "Unknown error". The
// size limit stands in for the full disk: the write is cut short the same way.
TEST_F(CommBaseTest, AFullDiskFailsTheSaveNamingTheCause)
{
    tCommItem item;
    item.ActionType = int(ActionType::SaveProgram);
    module.RunJob(item);
    settle();
    // Assigned after the job has started, since the probe's GetProgram sets no step. The exception
    // has to leave this step for the dispatcher to turn it into a failed job.
    module.Step = [this] {
        module.SetWorkBlock(QByteArray(1000, 'p'));
        module.CreateWorkFile();
        // With the block from CreateWorkFile this makes six blocks of 1000 bytes, about twice the
        // 3000 the limit below allows, so a write must fail before the loop's output is complete.
        for (int i = 0; i < 5; ++i)
            module.AppendWorkBlock();
    };
    {
        // Held only for this block, so the limit is gone again before the results are checked.
        const platform::FileSizeLimit limit(3000);
        fromRegister("\x06");
        settle();
    }
    EXPECT_EQ(results, QList<int>{int(CommResult::mpmFailed)});
    EXPECT_TRUE(log.lines().last().endsWith("Failed: Work file norvapollWORKFILE0.ECR: cannot write: File too large"))
        << log.lines().last().toStdString();
}

// Wherever a step throws, the job ends once as failed with the reason logged, the timer
// stops and later events find an idle module.
TEST_F(CommBaseTest, AnExceptionInAStepFailsTheJobOnce)
{
    // The four ways into the dispatcher: a received packet, the block timer, the start of a job
    // and the start of a log-on. In the last two no step is assigned, as the start itself throws.
    enum class Where { Packet, Timer, JobStart, LogOn };
    for (Where where : {Where::Packet, Where::Timer, Where::JobStart, Where::LogOn}) {
        SCOPED_TRACE(int(where));
        results.clear();
        int steps = 0;
        tCommItem item;
        item.ActionType = int(ActionType::SendProgram);
        module.throwInStart = where == Where::JobStart || where == Where::LogOn;
        if (where == Where::LogOn)
            module.StartLogOn();
        else
            module.RunJob(item);
        if (where == Where::Packet || where == Where::Timer) {
            module.Step = [&] {
                ++steps;
                throw std::runtime_error("boom");
            };
            // Armed in the packet case as well, so the later check on BlockTimerActive shows that
            // a failure stops a timer which had not yet fired.
            module.StartBlockTimer(5);
            if (where == Where::Packet)
                fromRegister("\x06");
            else
                advance(5);
        }
        settle();
        EXPECT_EQ(results, QList<int>{int(CommResult::mpmFailed)});
        EXPECT_FALSE(module.BlockTimerActive());
        EXPECT_TRUE(log.lines().last().endsWith("Failed: boom")) << log.lines().last().toStdString();
        // A late packet and ten more ticks, twice the timer's period, would run the throwing step
        // again if it were still assigned or the timer still running.
        fromRegister("\x06");
        advance(10);
        // One step for the packet and timer cases, which got as far as the assigned step; none for
        // the two that failed while starting.
        EXPECT_EQ(steps, where == Where::Packet || where == Where::Timer ? 1 : 0);
        EXPECT_EQ(results.size(), 1);
    }
}

TEST_F(CommBaseTest, EveryJobHasExactlyOneResult)
{
    tCommItem item;
    item.ActionType = int(ActionType::PollRegister);

    module.RunJob(item);
    // Both reports are made before events are delivered, so the first is still pending when the
    // second comes; the second must neither replace it nor follow it.
    module.ReportResult(CommResult::mpmPollSuccessful);
    module.ReportResult(CommResult::mpmFailed);
    settle();
    EXPECT_EQ(results, QList<int>{int(CommResult::mpmPollSuccessful)});

    // A cancel between the result and its delivery: the session already heard the cancel.
    results.clear();
    module.RunJob(item);
    // This result is queued but not yet delivered when the reset comes, so the reset has to drop
    // it. The report after the reset finds no job waiting and is dropped too.
    module.ReportResult(CommResult::mpmPollSuccessful);
    module.ResetStep();
    module.ReportResult(CommResult::mpmFailed);
    settle();
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(CommBaseTest, TheBlockTimerRepeatsUntilStopped)
{
    QList<PollMsg> seen;
    module.Step = [&] { seen << module.Msg; };
    module.StartBlockTimer(3);
    // Nine ticks at a period of three give three time-outs, from one call to StartBlockTimer.
    advance(9);
    EXPECT_EQ(seen, QList<PollMsg>(3, PollMsg::TimeOut));
    // Both stops the timer and replaces the step; nine more ticks must leave the count at three.
    module.ResetStep();
    advance(9);
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(CommBaseTest, ResetAndStopPacketsMuteTheModule)
{
    int steps = 0;
    module.Step = [&] { ++steps; };
    fromRegister("\x06");
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(module.LastPacket, QByteArray("\x06"));

    module.StopPackets();
    // The timer is armed after the first stop, so the second call has something to stop. Without
    // that call the five ticks below would raise time-outs and increase `steps`.
    module.StartBlockTimer(2);
    module.StopPackets();
    fromRegister("\x06");
    advance(5);
    EXPECT_EQ(steps, 1);

    // What came while stopped waits in the reader until the packet is enabled again.
    module.EnablePacket(ack);
    settle();
    // The count rises from 1 to 2 through the byte sent while the packet was muted; no new byte
    // was written for it.
    EXPECT_EQ(steps, 2);

    // The counting step is gone after this, so the byte that follows may still be read but no
    // longer reaches the counter.
    module.ResetStep();
    fromRegister("\x06");
    EXPECT_EQ(steps, 2);
}

// A step that lets events through (a progress window repainting) does not run the next
// event inside itself: it waits until the step has returned.
TEST_F(CommBaseTest, EventsArrivingDuringAStepWaitForIt)
{
    int depth = 0, maxDepth = 0;
    QList<PollMsg> order;
    // The depth would reach 2 if the second event ran inside the first, and the order list shows
    // that it was put off rather than lost.
    module.Step = [&] {
        maxDepth = std::max(maxDepth, ++depth);
        order << module.Msg;
        // Only the first pass writes a byte; otherwise each delivered packet would raise another
        // and the test would not end.
        if (order.size() == 1) {
            pair.device().write("\x06");
            // Delivers events while the step is still running, which is when the dispatcher has to
            // queue the packet instead of calling the step.
            settle();
        }
        --depth;
    };
    module.FireEvent(PollMsg::CommErr);
    settle();
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(order, (QList<PollMsg>{PollMsg::CommErr, PollMsg::GotAck}));
}

TEST_F(CommBaseTest, LogLinesAndPortLogEntries)
{
    QStringList entries;
    QObject::connect(&pair.host(), &platform::Line::logEntry, [&](const QString& text) { entries << text; });
    module.AddLog("one");
    module.AppendLog("ab");
    module.AddLogEx("two", true);
    module.AddPortLogEntry("MARK");
    // AppendLog extends line "one" rather than adding a line, and the blank flag adds an empty one
    // after "two", which makes three.
    ASSERT_EQ(log.lines().size(), 3);
    EXPECT_TRUE(log.lines()[0].endsWith(" oneab"));
    EXPECT_TRUE(log.lines()[1].endsWith(" two"));
    EXPECT_EQ(log.lines()[2], QString());
    EXPECT_EQ(entries, QStringList{"MARK"});
    // On a closed line a port log entry is quietly left out: the call does not throw, and the list
    // keeps its single entry.
    pair.host().close();
    module.AddPortLogEntry("gone");
    EXPECT_EQ(entries, QStringList{"MARK"});
}

// --- PLU preparation ---------------------------------------------------------------------------

namespace {

class PluSalesTest : public CommBaseTest {
protected:
    void SetUp() override
    {
        CommBaseTest::SetUp();
        job.Prg = std::make_unique<tEcrPrgTestSalePlu>();
        module.PrgItem = &job;
        pluTable = PrgTableName(commMachine->GetPrgId("PLU"), "tEcrPrgTestSalePlu");
        // The module does not create the table it prepares, so it has to exist before
        // SetTableToUse points at it.
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), job.Prg->GetFieldDefs(), job.Prg->GetIndexDefs(), pluTable));
        module.SetWallClock(wallClock);
        // Ten days before the fake now of 10 June 2026, 12:00, is 31 May, 12:00. The day offsets
        // given to addSale fall before or after the last send according to whether they lie below
        // or above -10.
        lastSent = wallClock.now().addDays(-10);
        commMachine->SetLastSent("PLU", lastSent);
        module.SetTableToUse(pluTable);
    }

    void addPlu(const QString& code, double price = 9.0)
    {
        // The row starts as on sale although no sale covers it, so a test can see the mark being
        // cleared. The sale price starts equal to the normal price, so an untouched one is
        // recognisable.
        appendRow(pluTable, {{"PLUCode", code}, {"Price", price}, {"SalePrice", price}, {"OnSale", true}, {"Changed", false}});
    }

    // A sale of `items` (PLU code, price) running from `startDays` to `endDays` from now.
    void addSale(int number, int startDays, int endDays, const QList<QPair<QString, double>>& items)
    {
        // Both ends take the time of day from the clock, so a sale's start and end lie whole days
        // from now: -1 is exactly 24 hours ago in a zone without a clock change between.
        const QDateTime now = wallClock.now();
        addSale(number, {now.addDays(startDays).date(), now.time()}, {now.addDays(endDays).date(), now.time()}, items);
    }
    // A sale between two wall times, each a date and a time of day as the screen keeps them.
    void addSale(int number, QPair<QDate, QTime> start, QPair<QDate, QTime> end, const QList<QPair<QString, double>>& items)
    {
        tEcrPrgTestPluSale sale;
        const QString id = commMachine->GetPrgId(sale.GetPrgName());
        const QString sales = PrgTableName(id, sale.ClassName());
        const QString saleItems = PrgTableName(id, sale.ClassName() + "Items");
        // The sale tables come into being with the first sale added. A test that adds none
        // therefore runs without them, which WithoutSaleTablesOnlyTheSaleMarksAreCleared needs.
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetFieldDefs(), sale.GetIndexDefs(), sales));
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), saleItems));
        appendRow(sales, {{"SaleNumber", number},
                          {"StartDate", start.first},
                          {"StartTime", start.second},
                          {"EndDate", end.first},
                          {"EndTime", end.second}});
        for (const auto& [code, price] : items)
            appendRow(saleItems, {{"SaleNumber", number}, {"PLUCode", code}, {"SalePrice", price}});
    }

    struct Plu {
        double salePrice;
        bool onSale;
        bool changed;
    };
    Plu plu(const QString& code)
    {
        // Opens the table through an object of its own, so the answer is what was stored and not
        // the state of the module's tblToUse.
        platform::Table t(dataFolder(), pluTable);
        t.open();
        EXPECT_TRUE(t.locate({"PLUCode"}, {code}));
        return {t.value("SalePrice").toDouble(), t.value("OnSale").toBool(), t.value("Changed").toBool()};
    }

    platform::FakeWallClock wallClock{QDateTime(QDate(2026, 6, 10), QTime(12, 0))};
    tCommItem job;
    QString pluTable;
    QDateTime lastSent;
};

} // namespace

TEST_F(PluSalesTest, TheLowestPriceOfOverlappingSalesWinsInEitherOrder)
{
    addPlu("A");
    addPlu("B");
    // A meets 5.0 first and then 3.0, B the other way round. A rule that kept the first or the
    // last price would get one of them wrong.
    addSale(1, -20, 5, {{"A", 5.0}, {"B", 3.0}});
    addSale(2, -15, 5, {{"A", 3.0}, {"B", 5.0}});
    module.ApplyPluSales("PLU");
    for (const char* code : {"A", "B"}) {
        const Plu p = plu(code);
        EXPECT_DOUBLE_EQ(p.salePrice, 3.0) << code;
        EXPECT_TRUE(p.onSale) << code;
        EXPECT_FALSE(p.changed) << code << ": both sales began before the last send";
    }
}

TEST_F(PluSalesTest, SalesAgainstTheLastSend)
{
    // Measured against a last send at day -10. The sale from -30 to -1 ended after it, so the
    // register still holds the sale: the price goes to 0 and the row counts as changed. The one
    // from -30 to -20 was over by then and changes nothing but the mark.
    const struct {
        const char* name;
        int startDays, endDays;
        Plu expected;
    } cases[] = {
        {"ended before the last send", -30, -20, {9.0, false, false}},
        {"ended since the last send", -30, -1, {0.0, false, true}},
        {"began since the last send", -1, 5, {4.0, true, true}},
        {"not begun", 2, 5, {9.0, false, false}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QStringLiteral("P%1").arg(++number);
        addPlu(code);
        // Items name the PLU in any case.
        addSale(number, c.startDays, c.endDays, {{code.toLower(), 4.0}});
    }
    // One run handles all four PLUs together, each with a sale of its own, so a sale must not
    // spill over to another PLU's row.
    module.ApplyPluSales("PLU");
    // Counting starts again so that the codes P1 to P4 match the cases in the same order.
    number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Plu p = plu(QStringLiteral("P%1").arg(++number));
        EXPECT_DOUBLE_EQ(p.salePrice, c.expected.salePrice);
        EXPECT_EQ(p.onSale, c.expected.onSale);
        EXPECT_EQ(p.changed, c.expected.changed);
    }
}

// A sale that begins or ends at a time the clocks skip (2:00 to 3:00 on the night they go
// forward) begins or ends that night, as far past the gap: never before every sale.
TEST_F(PluSalesTest, ASaleBeginningOrEndingInTheHourTheClocksSkipKeepsItsNight)
{
    // The rule starts summer time on the second Sunday of March, which in 2027 is the 14th; 2:00
    // to 3:00 does not exist that night.
    platform::testing::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    const QDate forward(2027, 3, 14);
    // An end at 2:30 lies half an hour into the gap and so counts as 3:30: at 1:00 the sale still
    // runs, at 4:00 it is over. A start at 2:00 counts as 3:00, so the sale is running at 3:30.
    const struct {
        const char* name;
        QDateTime now;
        QPair<QDate, QTime> start, end;
        bool onSale;
    } cases[] = {
        {"begins at 2:00, a week before", QDateTime(forward.addDays(-7), QTime(12, 0)), {forward, QTime(2, 0)},
         {forward.addDays(7), QTime(0, 0)}, false},
        {"begins at 2:00, that night at 3:30", QDateTime(forward, QTime(3, 30)), {forward, QTime(2, 0)},
         {forward.addDays(7), QTime(0, 0)}, true},
        {"ends at 2:30, that night at 1:00", QDateTime(forward, QTime(1, 0)), {forward.addDays(-7), QTime(0, 0)},
         {forward, QTime(2, 30)}, true},
        {"ends at 2:30, that night at 4:00", QDateTime(forward, QTime(4, 0)), {forward.addDays(-7), QTime(0, 0)},
         {forward, QTime(2, 30)}, false},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QStringLiteral("P%1").arg(++number);
        addPlu(code);
        addSale(number, c.start, c.end, {{code, 4.0}});
        // SetWallClock kept the address of this clock, so the module sees the new time without
        // being told again.
        wallClock.set(c.now);
        commMachine->SetLastSent("PLU", c.now.addDays(-30));
        module.ApplyPluSales("PLU");
        EXPECT_EQ(plu(code).onSale, c.onSale);
        platform::Table sales(dataFolder(), PrgTableName(commMachine->GetPrgId(tEcrPrgTestPluSale().GetPrgName()),
                                                          tEcrPrgTestPluSale().ClassName()));
        sales.open();
        // Removes this case's sale so that the next run meets only its own. The item rows stay
        // behind, but no sale carries their number any more.
        sales.emptyTable();
    }
}

TEST_F(PluSalesTest, WithoutSaleTablesOnlyTheSaleMarksAreCleared)
{
    addPlu("A", 7.0);
    // The missing sale tables must not make this throw. The sale price keeps its 7.0, unlike after
    // a sale that ended since the last send, and the table is closed again at the end.
    module.ApplyPluSales("PLU");
    const Plu p = plu("A");
    EXPECT_FALSE(p.onSale);
    EXPECT_DOUBLE_EQ(p.salePrice, 7.0);
    EXPECT_FALSE(module.tblToUse->isOpen());
}

TEST_F(PluSalesTest, MoreThanThreeHundredRowsShowTheProgressWindow)
{
    // The two sides of the threshold: 300 rows must run without a window, 301 must show one.
    for (int rows : {300, 301}) {
        SCOPED_TRACE(rows);
        progress.windows.clear();
        {
            platform::Table t(dataFolder(), pluTable);
            t.open();
            t.emptyTable();
            // One transaction around all appended rows, instead of one for each.
            t.session().begin();
            for (int i = 0; i < rows; ++i) {
                t.append();
                t.setValue("PLUCode", QString::number(i));
                t.post();
            }
            t.session().commit();
        }
        module.SetTableToUse(pluTable);
        module.ApplyPluSales("PLU");
        if (rows == 300) {
            EXPECT_TRUE(progress.windows.empty());
            continue;
        }
        ASSERT_EQ(progress.windows.size(), 1u);
        EXPECT_EQ(progress.windows[0]->caption, "Updating PLU Sales Information");
        EXPECT_EQ(progress.windows[0]->text, "Updating...");
        EXPECT_EQ(progress.windows[0]->maximum, 100);
        EXPECT_EQ(progress.windows[0]->positions.last(), 100);
        // The window must also be closed by the time the preparation returns.
        EXPECT_FALSE(progress.windows[0]->open);
    }
}

TEST_F(PluSalesTest, ChangesOnlyWorksOnTheFullFilesTableAndMarksChangedRows)
{
    addPlu("OLD");
    addPlu("NEW");
    addPlu("NONE");
    {
        platform::Table t(dataFolder(), pluTable);
        t.open();
        for (const auto& [code, modified] : {std::pair{"OLD", lastSent.addDays(-1)}, std::pair{"NEW", lastSent.addSecs(60)}}) {
            ASSERT_TRUE(t.locate({"PLUCode"}, {code}));
            t.edit();
            t.setValue("DtModified", modified);
            // Both marks are set the wrong way round, OLD as changed and NEW as unchanged, so the
            // test passes only if the marking clears one and sets the other.
            t.setValue("Changed", QString(code) == "OLD");
            t.post();
        }
    }
    // The module reaches the file through PrgItem, which still points at `job`, so exchanging Prg
    // is enough to turn the job into the changes-only variant.
    job.Prg = std::make_unique<tEcrPrgTestSalePluChangesOnly>();
    // Names the variant's own table, which this test never creates; MarkChangedRecords has to move
    // tblToUse to the full file's table, as the name check below confirms.
    module.SetTableToUse(PrgTableName(commMachine->GetPrgId("PLU Changes Only"), "tEcrPrgTestSalePluChangesOnly"));
    commMachine->SetLastSent("PLU Changes Only", lastSent);
    module.MarkChangedRecords("PLU Changes Only");
    EXPECT_EQ(module.tblToUse->name(), pluTable);
    EXPECT_FALSE(plu("OLD").changed);
    EXPECT_TRUE(plu("NEW").changed);
    // NONE has no DtModified at all, and an empty time must not count as later than the last send.
    EXPECT_FALSE(plu("NONE").changed);
}

// A changes-only send carries no deletion: after it the log names the rows deleted here since
// the file last went whole, which the register keeps; a whole send takes them off the
// register, so the count starts again; a save brings them back to the table.
TEST_F(PluSalesTest, AChangesOnlySendNamesTheDeletedRowsTheRegisterKeeps)
{
    EcrPrgClasses().add<tEcrPrgTestSalePlu>();   // the part's parent, made by its class name
    const tEcrPrgTestSalePlu whole;
    const tEcrPrgTestSalePluChangesOnly part;
    const QString id = commMachine->GetPrgId("PLU");
    // Returns only the lines this one send added, so the message of an earlier case cannot satisfy
    // a later check.
    const auto changesOnlySent = [&] {
        const qsizetype before = log.lines().size();
        module.StampSent(part, part.GetPrgName());
        return log.lines().mid(before).join(QLatin1Char('\n'));
    };
    const struct {
        int deleted;
        const char* said;
    } cases[] = {
        {0, nullptr},
        {1, "1 record deleted on this PC stays on the register until \"PLU\" is sent whole"},
        {2, "2 records deleted on this PC stay on the register until \"PLU\" is sent whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        // Sets the count back to zero for each case: the third case notes 2 deletions and must
        // report 2, not 3 with the one left from the case before.
        module.StampSent(whole, whole.GetPrgName());
        EXPECT_EQ(commMachine->GetDeletedSinceSent("PLU"), 0);
        if (c.deleted > 0)
            tMachine::NoteRowsDeleted(dataFolder(), "PLU", id, c.deleted);
        const QString said = changesOnlySent();
        if (!c.said) {
            EXPECT_FALSE(said.contains("deleted")) << said.toStdString();
            continue;
        }
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        // A changes-only send leaves the count as it is, so a second one repeats the same message;
        // only the whole send at the top of the loop clears it.
        EXPECT_TRUE(changesOnlySent().contains(c.said)) << "a second part leaves them there too";
    }
}
