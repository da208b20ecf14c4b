// Whole sessions of a Sam4s 7000 against the simulated register over a pseudo-terminal (real
// time, scaled ticks): the log-on saves the memory allocation, the Group file goes out and
// comes back equal, and what the register refuses fails as it should; every count of NAKs,
// time-outs and repeats at its edge (the last allowed, and one more).
#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/memallocation.h"
#include "registers/sam4s7000/programming/plusale.h"
#include "registers/sam4s7000/programming/plutemplate.h"
#include "registers/sam4s7000/programming/smode.h"

#include "engine/commitem.h"
#include "engine/logfiles.h"
#include "engine/commmachine.h"
#include "engine/commsession.h"
#include "engine/commwindow.h"
#include "engine/tdmpending.h"
#include "engine/testing/realtimesessionbed.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/testing/sam4smachine.h"
#include "registers/sam4s7000/testing/sam4stestreport.h"
#include "tools/simulator/sam4sdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QFile>

namespace sam4ssessiontest {

const int kSessionGood = int(CommStatus::Successful);
const QStringList kSessionGroupColumns{"Number", "Description", "AddToTotal"};

class Sam4sSessionTest : public RealTimeSessionBed {
protected:
    // REG1 as a Sam4s 7000 of store 51 on the simulator's pseudo-terminal (behind a modem
    // when `modem`).
    tCommList list(bool modem = false)
    {
        MakeSam4sMachine(dataFolder(), "REG1", 3, 51);
        tCommList l;
        l.Machine = machine();
        auto dialect = std::make_unique<sim::Sam4sDialect>();
        sam = dialect.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), fixture);
        if (modem)
            core->setModem({"CONNECT 9600"});
        l.Machine->CommPort = core->openPty();
        if (modem) {
            l.Machine->CommType = kCommModem;
            l.Machine->Phone = QStringLiteral("555-0199");
        }
        return l;
    }

    std::unique_ptr<platform::Table> groupTable(tCommMachine& m, const Rows& rows)
    {
        tEcrPrgSam4s7000Group group;
        group.SetMachine(m.Context());
        return FilePrgTable(group, dataFolder(), kSessionGroupColumns, rows);
    }

    static Rows groups(int count)
    {
        Rows rows;
        for (int n = 1; n <= count; ++n)
            rows << QVariantList{n, QStringLiteral("G%1 \x10\x03").arg(n), n % 3 == 0};   // DLE ETX inside
        return rows;
    }

    sim::Fixture fixture;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::Sam4sDialect* sam = nullptr;
};

}  // namespace sam4ssessiontest

using namespace sam4ssessiontest;

TEST_F(Sam4sSessionTest, TheLogOnStoresTheAllocationAndGroupGoesOutAndComesBackEqual)
{
    tCommList l = list();
    auto table = groupTable(*l.Machine, groups(100));
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000Group>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Group>()));
    run(l);
    EXPECT_EQ(record.statuses, (QList<int>{kSessionGood, kSessionGood})) << sessionLog.toStdString();

    const MemAlloc alloc = MemAlloc::Read(tMachineContext::Of("REG1"));
    EXPECT_EQ(alloc.PriceLevels(), 4);
    EXPECT_EQ(alloc.LinesPerWlu(), 28);
    // byte 86 of the allocation is 10 (check tracking): doubled on the line, whole in the table
    const auto allocTable = tMachineContext::Of("REG1").OpenExistingPrgTable("Memory and Version",
                                                                            "tEcrPrgSam4s7000MemAllocation");
    ASSERT_TRUE(allocTable && allocTable->first());
    EXPECT_TRUE(allocTable->value("ChkTracking").toBool());
    EXPECT_FALSE(allocTable->value("PLURpt").toBool());
    ASSERT_FALSE(sam->requests().isEmpty());
    EXPECT_EQ(sam->requests().first().toHex(' '), "e0 f1 00 00 51 01 01") << "the log-on saves file 241 first";

    // the register got two blocks counted down, 1 then 0
    const QList<QByteArray> sent = core->fixture().stored("sam4s-1");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].left(7).toHex(' '), "01 00 01 00 00 62 00");
    EXPECT_EQ(sent[1].left(7).toHex(' '), "00 00 01 63 00 63 00");
    EXPECT_EQ(ReadRows(*table, kSessionGroupColumns), groups(100)) << "saved back equal";
    EXPECT_TRUE(sessionLog.contains("Status Check")) << sessionLog.toStdString();
    EXPECT_FALSE(sessionLog.contains("Unexpected")) << sessionLog.toStdString();
}

TEST_F(Sam4sSessionTest, ARefusedAllocationFailsTheLogOn)
{
    tCommList l = list();
    sam->setStatus(241, 'E');
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Group>()));
    run(l);
    EXPECT_FALSE(record.statuses.contains(kSessionGood)) << sessionLog.toStdString();
    EXPECT_EQ(MemAlloc::Read(tMachineContext::Of("REG1")).priceLvls, 0);
    EXPECT_TRUE(sessionLog.contains("Allocation Error")) << sessionLog.toStdString();
}

TEST_F(Sam4sSessionTest, ABusyRegisterIsAskedAgainAfterASend)
{
    tCommList l = list();
    groupTable(*l.Machine, groups(3));
    sam->setBusy(2);
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000Group>()));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kSessionGood}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("BBO")) << sessionLog.toStdString();
}

TEST_F(Sam4sSessionTest, AFileTheRegisterLacksEndsDoneAndLeavesTheTable)
{
    tCommList l = list();
    auto table = groupTable(*l.Machine, groups(2));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Group>()));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kSessionGood}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Empty File")) << sessionLog.toStdString();
    EXPECT_EQ(ReadRows(*table, kSessionGroupColumns), groups(2));
}

// A test report read X and then Z: consolidated first (C1, then C0), its rows and its AllPolls
// row with the register's date and Z counter stored, the flag cleared; the Z read raises the
// register's Z counter. The header's date (3 October, 10:03) and counter (1003) hold 10 03,
// which must not end the frame.
TEST_F(Sam4sSessionTest, ATestReportIsPolledXThenZIntoAllPolls)
{
    fixture.setBlocks("sam4s-report-190", {QByteArray::fromHex("BE00000100" "0001" "000000125C" "0002" "000000050D")});
    tCommList l = list();
    for (int mode : {0, 1}) {
        auto poll = std::make_unique<tCommItem>();
        poll->ActionType = int(ActionType::PollRegister);
        poll->Rpt = std::make_unique<tEcrRptSam4sTestGroup>();
        poll->Rpt->SetOption(ReportOption::Mode, mode);
        poll->Rpt->SetOption(ReportOption::FromRegister, 1);
        poll->Rpt->SetOption(ReportOption::ToRegister, 1);
        poll->TableName = poll->Rpt->GetTableName();
        l.Items.push_back(std::move(poll));
    }
    run(l);
    EXPECT_EQ(record.statuses, (QList<int>{kSessionGood, kSessionGood})) << sessionLog.toStdString();
    EXPECT_EQ(sam->zCounter(190), 1004);

    platform::Table polls(reportPath("Polling"), "AllPolls");
    polls.open();
    QStringList seen;
    for (bool more = polls.first(); more; more = polls.next())
        seen << polls.value("PollType").toString() + polls.value("ZCounter").toString() + " " +
                    polls.value("EcrDate").toDateTime().toString("yyyy-MM-dd hh:mm") + " " + polls.value("Data2").toString();
    EXPECT_EQ(seen, (QStringList{"X1003 2026-10-03 10:03 1 to 1", "Z1003 2026-10-03 10:03 1 to 1"}));
    platform::Table rows(reportPath("Polling"), tEcrRptSam4sTestGroup().GetTableName());
    EXPECT_EQ(ReadRows(rows, {"Number", "Amount"}), (Rows{{1, 1.25}, {2, -0.5}, {1, 1.25}, {2, -0.5}}));
    QStringList commands;
    for (const QByteArray& request : sam->requests())
        commands << request.left(1).toHex();
    EXPECT_EQ(commands, (QStringList{"e0", "c1", "a0", "d0", "b0", "a0", "c0", "a0", "d0", "b0", "a0"}));
}

// A report holding one group twice: the second row goes to the report's ".err" file, the
// poll stands with the first, and the log names the file.
TEST_F(Sam4sSessionTest, ARowStoredTwiceGoesToTheErrFileAndThePollStands)
{
    fixture.setBlocks("sam4s-report-190", {QByteArray::fromHex("BE00000200" "0001" "000000125C" "0001" "000000050D" "0002" "000000100C")});
    tCommList l = list();
    auto poll = std::make_unique<tCommItem>();
    poll->ActionType = int(ActionType::PollRegister);
    poll->Rpt = std::make_unique<tEcrRptSam4sTestGroup>();
    poll->Rpt->SetOption(ReportOption::FromRegister, 1);
    poll->Rpt->SetOption(ReportOption::ToRegister, 1);
    poll->TableName = poll->Rpt->GetTableName();
    l.Items.push_back(std::move(poll));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kSessionGood}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Duplicate Key found in Report Data, see file: ")) << sessionLog.toStdString();
    platform::Table rows(reportPath("Polling"), tEcrRptSam4sTestGroup().GetTableName());
    EXPECT_EQ(ReadRows(rows, {"Number", "Amount"}), (Rows{{1, 1.25}, {2, 1.0}}));
    QFile err(logPath("\\tEcrRptSam4s7000TestGroup.err"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(err.readAll()).trimmed().endsWith(", 1, -0.5"));
}

TEST_F(Sam4sSessionTest, ThroughAModemTheAllocationAndGroupComeInToo)
{
    fixture.setBlocks("sam4s-1", {QByteArray::fromHex("0100000100") + QByteArray("BREAD").leftJustified(12, '\0') + char(0x40) +
                                  QByteArray("SODA").leftJustified(12, '\0') + char(0x00)});
    tCommList l = list(true);
    auto table = groupTable(*l.Machine, {});
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Group>()));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kSessionGood}) << sessionLog.toStdString();
    EXPECT_EQ(MemAlloc::Read(tMachineContext::Of("REG1")).digitRptTotals, 8);
    EXPECT_EQ(ReadRows(*table, kSessionGroupColumns), (Rows{{1, "BREAD", true}, {2, "SODA", false}}));
}

// Rows queued for the machine run through the pending queue: the log-on stores the
// allocation, Group (file index 17) is sent and saved back, and the history says so.
TEST_F(Sam4sSessionTest, QueuedJobsRunThroughThePendingQueue)
{
    tCommList l = list();
    groupTable(*l.Machine, groups(5));
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("CommPort", l.Machine->CommPort);
        machines.post();
    }
    QueueJobs(dataFolder(), "REG1", {{ActionType::SendProgram, 17}, {ActionType::SaveProgram, 17}});
    TdmPending pending;
    ASSERT_TRUE(pending.RunPending(0));

    const HistoryRun run = OnlyHistoryRun(dataFolder());
    EXPECT_EQ(run.status, kSessionGood) << run.commLog.toStdString();
    EXPECT_TRUE(run.commLog.contains("Saving Program Memory and Version")) << run.commLog.toStdString();
    EXPECT_EQ(run.itemStatuses, (QList<int>{kSessionGood, kSessionGood}));
    EXPECT_EQ(core->fixture().blocks("sam4s-1").size(), 1);
    EXPECT_EQ(MemAlloc::Read(tMachineContext::Of("REG1")).PriceLevels(), 4);
}

namespace sam4ssessiontest {

// Faults a case sets on the simulated register before its session.
using Fault = std::function<void(sim::Sam4sDialect&)>;

// Three Group blocks as the register holds them: file 1, the record's index twice, one record.
QList<QByteArray> heldGroups()
{
    QList<QByteArray> blocks;
    for (int i = 0; i < 3; ++i)
        blocks << QByteArray::fromHex("01") + char(i) + '\0' + char(i) + '\0' +
                      QByteArray(1, char('A' + i)).leftJustified(12, '\0') + char(0x40);
    return blocks;
}

// The test report (file 190) in three blocks after its header, one record each: groups 1 to
// 3, 1.25 each.
QList<QByteArray> heldReport()
{
    QList<QByteArray> blocks;
    for (int n = 1; n <= 3; ++n)
        blocks << QByteArray::fromHex("BE00000100") + char(0) + char(n) + QByteArray::fromHex("000000125C");
    return blocks;
}

std::unique_ptr<tCommItem> reportPoll(int mode, int from = 1, int to = 1)
{
    auto poll = std::make_unique<tCommItem>();
    poll->ActionType = int(ActionType::PollRegister);
    poll->Rpt = std::make_unique<tEcrRptSam4sTestGroup>();
    poll->Rpt->SetOption(ReportOption::Mode, mode);
    poll->Rpt->SetOption(ReportOption::FromRegister, from);
    poll->Rpt->SetOption(ReportOption::ToRegister, to);
    poll->TableName = poll->Rpt->GetTableName();
    return poll;
}

enum class Job { SaveGroup, SendGroup, PollReport };

// A counter at its edge: the register commits `fault` once with the last allowed count (the
// job is good) and once with one more (it fails); `requests` of `command` go out either way.
struct Edge {
    const char* what;
    Job job;
    std::function<void(sim::Sam4sDialect&, int)> fault;
    int lastAllowed;
    quint8 command;
    int requests;
    double tickSpeed = 10;   // time-outs are waited out faster
};

class Sam4sSessionEdgeTest : public Sam4sSessionTest {
protected:
    // One session of `job` (after the log-on) against a register committing `fault`.
    void runJob(Job job, const std::function<void(sim::Sam4sDialect&)>& fault)
    {
        fixture.setBlocks("sam4s-1", heldGroups());
        fixture.setBlocks("sam4s-report-190", heldReport());
        tCommList l = list();
        groupTable(*l.Machine, groups(3));
        fault(*sam);
        switch (job) {
        case Job::SaveGroup: l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Group>())); break;
        case Job::SendGroup: l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000Group>())); break;
        case Job::PollReport: l.Items.push_back(reportPoll(0)); break;
        }
        run(l);
    }
    bool good() const { return record.statuses == QList<int>{kSessionGood}; }
    int requestsOf(quint8 command) const
    {
        int n = 0;
        for (const QByteArray& r : sam->requests())
            n += quint8(r[0]) == command && (command != 0xE0 || r.size() < 2 || quint8(r[1]) != 0xF1);
        return n;
    }
    // The command bytes of the requests, in order ("e0" ...).
    QStringList commands() const
    {
        QStringList list;
        for (const QByteArray& request : sam->requests())
            list << request.left(1).toHex();
        return list;
    }
    int logOnRequests() const
    {
        int n = 0;
        for (const QByteArray& r : sam->requests())
            n += r.startsWith(QByteArray::fromHex("E0F1"));
        return n;
    }

    void checkEdges(const QList<Edge>& edges)
    {
        for (const Edge& e : edges) {
            for (int count : {e.lastAllowed, e.lastAllowed + 1}) {
                const bool allowed = count == e.lastAllowed;
                SCOPED_TRACE(std::string(e.what) + (allowed ? ": the last allowed" : ": one more"));
                platform::ScopedTickSpeed speed(e.tickSpeed);
                runJob(e.job, [&](sim::Sam4sDialect& d) { e.fault(d, count); });
                EXPECT_EQ(good(), allowed) << sessionLog.toStdString();
                EXPECT_EQ(requestsOf(e.command), e.requests) << sessionLog.toStdString();
            }
        }
    }
};

}  // namespace sam4ssessiontest

// The log-on's request goes again after four NAKs or time-outs (and after four first blocks
// that failed their check, each after two seconds); the fifth fails the log-on.
TEST_F(Sam4sSessionEdgeTest, TheLogOnRequestIsSentFiveTimesAtMost)
{
    const struct {
        const char* what;
        Fault fault;
        bool good;
    } cases[] = {
        {"four NAKs", [](sim::Sam4sDialect& d) { d.setRequestNaks(0xE0, 4); }, true},
        {"five NAKs", [](sim::Sam4sDialect& d) { d.setRequestNaks(0xE0, 5); }, false},
        {"four silences", [](sim::Sam4sDialect& d) { d.setSilentRequests(0xE0, 4); }, true},
        {"five silences", [](sim::Sam4sDialect& d) { d.setSilentRequests(0xE0, 5); }, false},
        {"four bad first blocks", [](sim::Sam4sDialect& d) { d.setBadBlocks(241, 0, 4); }, true},
        {"five bad first blocks", [](sim::Sam4sDialect& d) { d.setBadBlocks(241, 0, 5); }, false},
    };
    platform::ScopedTickSpeed faster(50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runJob(Job::SaveGroup, c.fault);
        EXPECT_EQ(good(), c.good) << sessionLog.toStdString();
        EXPECT_EQ(logOnRequests(), 5) << sessionLog.toStdString();
    }
}

// After the first block of a save or read, bad blocks are answered DLE NAK four times in a
// row and the fifth fails; so does the register's fifth NAK of our ACK; ten time-outs in a
// row are answered DLE ACK and the eleventh fails; a block sent again is acknowledged and
// dropped five times, and the sixth fails.
TEST_F(Sam4sSessionEdgeTest, BlocksAfterTheFirstAreAnsweredToTheEdge)
{
    checkEdges({
        {"save, bad blocks", Job::SaveGroup, [](sim::Sam4sDialect& d, int n) { d.setBadBlocks(1, 1, n); }, 4, 0xE0, 1},
        {"save, NAKs of our ACK", Job::SaveGroup, [](sim::Sam4sDialect& d, int n) { d.setAckNaks(1, 1, n); }, 4, 0xE0, 1},
        {"read, bad blocks", Job::PollReport, [](sim::Sam4sDialect& d, int n) { d.setBadBlocks(190, 2, n); }, 4, 0xD0, 1},
        {"read, NAKs of our ACK", Job::PollReport, [](sim::Sam4sDialect& d, int n) { d.setAckNaks(190, 1, n); }, 4, 0xD0, 1},
        {"read, lost ACKs", Job::PollReport, [](sim::Sam4sDialect& d, int n) { d.setLostAcks(190, 2, n); }, 10, 0xD0, 1, 50},
        {"save, a block sent again", Job::SaveGroup, [](sim::Sam4sDialect& d, int n) { d.setRepeatedBlocks(1, 1, n); }, 5, 0xE0, 1},
        {"read, a block sent again", Job::PollReport, [](sim::Sam4sDialect& d, int n) { d.setRepeatedBlocks(190, 2, n); }, 5, 0xD0, 1},
    });
}

// Requests go again as often as their step allows: a send's ten times, the status check
// after it four times after a NAK, a consolidation and a report request ten and fifty times.
TEST_F(Sam4sSessionEdgeTest, RequestsGoAgainToTheEdge)
{
    checkEdges({
        {"send request", Job::SendGroup, [](sim::Sam4sDialect& d, int n) { d.setRequestNaks(0xF0, n); }, 10, 0xF0, 11},
        {"sent block", Job::SendGroup, [](sim::Sam4sDialect& d, int n) { d.setSentBlockNaks(n); }, 10, 0xF0, 1},
        {"status check", Job::SendGroup, [](sim::Sam4sDialect& d, int n) { d.setRequestNaks(0xA0, n); }, 4, 0xA0, 5},
        {"consolidation", Job::PollReport, [](sim::Sam4sDialect& d, int n) { d.setRequestNaks(0xC1, n); }, 10, 0xC1, 11},
        {"report request", Job::PollReport, [](sim::Sam4sDialect& d, int n) { d.setRequestNaks(0xD0, n); }, 50, 0xD0, 51},
    });
}

// A clear-flag request refused an eleventh time leaves the flag set, logged; the report is
// stored all the same.
TEST_F(Sam4sSessionEdgeTest, AClearFlagRefusedPastItsRepeatsLeavesTheReportStored)
{
    for (int naks : {10, 11}) {
        SCOPED_TRACE(naks);
        runJob(Job::PollReport, [naks](sim::Sam4sDialect& d) { d.setRequestNaks(0xB0, naks); });
        EXPECT_TRUE(good()) << sessionLog.toStdString();
        EXPECT_EQ(requestsOf(0xB0), 11);
        EXPECT_EQ(sessionLog.contains("The register's report flag was not cleared"), naks == 11) << sessionLog.toStdString();
    }
}

// A first report block that fails its check starts the read again with its consolidation;
// the fifth fails the read.
TEST_F(Sam4sSessionEdgeTest, ABadFirstReportBlockAsksForTheConsolidationAgain)
{
    runJob(Job::PollReport, [](sim::Sam4sDialect& d) { d.setBadBlocks(190, 0, 1); });
    EXPECT_TRUE(good()) << sessionLog.toStdString();
    EXPECT_EQ(commands(), (QStringList{"e0", "c1", "a0", "d0", "c1", "a0", "d0", "b0", "a0"}));
    platform::Table rows(reportPath("Polling"), tEcrRptSam4sTestGroup().GetTableName());
    EXPECT_EQ(ReadRows(rows, {"Number"}), (Rows{{1}, {2}, {3}}));

    checkEdges({{"bad first blocks", Job::PollReport, [](sim::Sam4sDialect& d, int n) { d.setBadBlocks(190, 0, n); }, 4,
                 0xC1, 5}});
}

// A report whose block numbers skip one fails naming the block; the poll before it keeps its
// rows and its AllPolls row.
TEST_F(Sam4sSessionEdgeTest, AReportWithAMissingBlockFailsAndLeavesTheOlderPoll)
{
    fixture.setBlocks("sam4s-report-190", heldReport());
    tCommList l = list();
    const QString port = l.Machine->CommPort;
    l.Items.push_back(reportPoll(0));
    run(l);
    ASSERT_EQ(record.statuses, QList<int>{kSessionGood}) << sessionLog.toStdString();

    // the second data block of three left out: the register numbers 4 (the header), 3, 2, 1,
    // so 1 comes after 3
    sam->setLeftOutBlock(190, 2);
    tCommList again;
    again.Machine = machine();
    again.Machine->CommPort = port;
    again.Items.push_back(reportPoll(0));
    run(again);
    EXPECT_EQ(record.statuses, QList<int>{kBad}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Report block 2 is missing: block 1 came after block 3")) << sessionLog.toStdString();

    platform::Table polls(reportPath("Polling"), "AllPolls");
    polls.open();
    EXPECT_EQ(polls.recordCount(), 1);
    platform::Table rows(reportPath("Polling"), tEcrRptSam4sTestGroup().GetTableName());
    EXPECT_EQ(ReadRows(rows, {"Number"}), (Rows{{1}, {2}, {3}}));
}

// "Memory and Version" is never sent, whoever made the job: it fails before any byte of it,
// and the register keeps its allocation.
TEST_F(Sam4sSessionEdgeTest, AHandMadeSendOfTheAllocationIsRefusedBeforeAnyByte)
{
    tCommList l = list();
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000MemAllocation>()));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kBad}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("\"Memory and Version\" is never sent to the register")) << sessionLog.toStdString();
    EXPECT_EQ(commands(), QStringList{"e0"}) << "the log-on only";
    EXPECT_FALSE(core->fixture().has("sam4s-241"));
}

// The files only the PC keeps have no number the register knows: a save of one, whoever made
// the job, fails before its request (no "E0 00" goes out), naming the file, and the next job
// of the session still runs.
TEST_F(Sam4sSessionEdgeTest, AHandMadeSaveOfAFileOnlyThePcKeepsIsRefusedBeforeAnyByte)
{
    tCommList l = list();
    groupTable(*l.Machine, groups(3));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLUSale>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLUTemplate>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000TermConnectTbl>()));
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000Group>()));
    run(l);
    EXPECT_EQ(record.statuses, (QList<int>{kBad, kBad, kBad, kSessionGood})) << sessionLog.toStdString();
    for (const char* name : {"PLU Sale", "PLU Template", "Terminal Connection"})
        EXPECT_TRUE(sessionLog.contains(QStringLiteral("\"%1\" is never saved from the register").arg(name)))
            << name << "\n" << sessionLog.toStdString();
    EXPECT_FALSE(sessionLog.contains("Empty File")) << sessionLog.toStdString();
    EXPECT_EQ(commands().count("e0"), 1) << "the log-on's request, no save's";
    EXPECT_TRUE(commands().contains("f0")) << "the Group send";
}

// Registers 100 to 159 go as the tens times 16 plus the units: 100 as A0, 159 as F9.
TEST_F(Sam4sSessionEdgeTest, ARangeOfRegisters100To159IsPolled)
{
    fixture.setBlocks("sam4s-report-190", heldReport());
    tCommList l = list();
    l.Items.push_back(reportPoll(0, 100, 159));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kSessionGood}) << sessionLog.toStdString();
    ASSERT_GE(sam->requests().size(), 4);
    EXPECT_EQ(sam->requests()[3].toHex(' '), "d0 be 00 00 51 a0 f9");
    platform::Table polls(reportPath("Polling"), "AllPolls");
    polls.open();
    ASSERT_TRUE(polls.first());
    EXPECT_EQ(polls.value("Data2").toString(), "100 to 159");
}
