// Whole sessions of a Sam4s 7000 against the simulated register over a pseudo-terminal (real
// time, scaled ticks): the log-on saves the memory allocation, the Group file goes out and
// comes back equal, and what the register refuses fails as it should.
#include "registers/sam4s7000/programs/group.h"
#include "registers/sam4s7000/programs/memallocation.h"

#include "engine/commitem.h"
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
