// A TEC 1595 machine reached over localhost TCP: the simulated register (norva-sim's "tec"
// dialect) behind a real socket, jobs queued and run by the pending queue into the history.
#include "protocols/tec/testing/tectestmodel.h"

#include "engine/commmachine.h"
#include "engine/tdmpending.h"
#include "engine/testing/commtestbed.h"
#include "engine/testing/recordgolden.h"
#include "platform/clock/scopedtickspeed.h"
#include "tools/simulator/simulatorcore.h"
#include "tools/simulator/tecdialect.h"

namespace {

const int kGoodStatus = int(CommStatus::Successful);

// Gives each test a simulated register on a local socket and a machine REG1 set up to reach it.
class TecSessionTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        RegisterTec1595TestFamily();
        auto dialect = std::make_unique<sim::TecDialect>();
        // The dialect moves into the core below; this plain pointer keeps it reachable for checks
        // and is valid only while the core lives.
        tec = dialect.get();
        sim::Fixture fixture;   // report "A": three records of type 31, amounts 1.23 to 3.45
        fixture.setBlocks("rpt-XA", {QByteArray::fromHex("31" "000000" "01" "00000000123C" "000000001C"),
                                     QByteArray::fromHex("31" "000000" "02" "00000000234C" "000000001C"),
                                     QByteArray::fromHex("31" "000000" "03" "00000000345C" "000000001C")});
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), fixture);
        // The core must be listening first, because the machine's setup takes what listenTcp
        // returns. Port 0 conventionally asks the system for a free port.
        SetTecTcpMachine(dataPath("Polling"), "REG1", core->listenTcp(0));
    }
    void TearDown() override
    {
        // The simulator goes before the base test bed is torn down; tec must not be used after
        // this.
        core.reset();
        CommTestBed::TearDown();
    }

    platform::ScopedTickSpeed speed{10};
    std::unique_ptr<sim::SimulatorCore> core;
    sim::TecDialect* tec = nullptr;
};

}  // namespace

TEST_F(TecSessionTest, GroupNamesSentAndSavedBackAndAReportReadThroughTheQueue)
{
    tEcrPrgTEC1595TestGroup prg;
    prg.SetMachine(tMachineContext(QStringLiteral("REG1")));
    // Number 3 is left out on purpose, to see how a gap travels to the register and back.
    FilePrgTable(prg, dataPath("Polling"), {"Number", "Description"},
                 {{1, "PRODUCE"}, {2, "DAIRY"}, {4, "BAKERY"}});
    const QVariantMap terminals{{"ConsolidateOpts", "101"}};   // stored: terminals 1 and 3, no dialog
    // The order matters: the save reads back what the send has just put into the register.
    QueueJobs(dataPath("Polling"), "REG1",
              {{ActionType::SendProgram, 0, terminals}, {ActionType::SaveProgram, 0}, {ActionType::PollRegister, 0}});
    TdmPending pending;
    // Fatal on failure, since the checks below rely on the finished run.
    ASSERT_TRUE(pending.RunPending(0));

    platform::Table history(dataPath("Polling"), "History");
    history.open();
    ASSERT_TRUE(history.first());
    const QString commLog = history.value("CommLog").toString();
    EXPECT_EQ(history.value("Status").toInt(), kGoodStatus) << commLog.toStdString();
    EXPECT_TRUE(commLog.contains("Sending Program Group Name")) << commLog.toStdString();
    EXPECT_TRUE(commLog.contains("Saving Program Group Name")) << commLog.toStdString();
    EXPECT_TRUE(commLog.contains("Reading Report Test A")) << commLog.toStdString();
    platform::Table report(reportPath("Polling"), tEcrRptTecTestA().GetTableName());
    report.open();
    EXPECT_EQ(report.recordCount(), 3);
    // entry 3 went out blank; it comes back as a blank entry
    ASSERT_NE(tec->tecRegister(), nullptr);
    // Four records for three rows: the gap at 3 is sent as well.
    EXPECT_EQ(tec->tecRegister()->records(1, "4P4").size(), 4);
    EXPECT_EQ(tec->tecRegister()->records(3, "4P4").size(), 4) << "the terminals the job row keeps";
    // The middle digit of "101" is 0, so terminal 2 must have received nothing.
    EXPECT_TRUE(tec->tecRegister()->records(2, "4P4").isEmpty());
    platform::Table table(dataPath("Polling"), prg.GetTableName());
    // The names return padded to 12 characters, and the save has added a row 3 that the table did
    // not have before.
    EXPECT_EQ(RowTextsOf(ReadRows(table, {"Number", "Description"})),
              "1 | PRODUCE     \n2 | DAIRY       \n3 |             \n4 | BAKERY      ");
}
