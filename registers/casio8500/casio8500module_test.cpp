// The Casio 8500 module against a scripted register on the in-memory line and the fake
// clock: each conversation's bytes, what every wait and retry is bounded by, a repeated block
// stored once, the block wait at 2,400 baud, and one result a job.
#include "registers/casio8500/programming/namelists.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/testing/commtestbed.h"
#include "protocols/casio/casio8500blocks.h"
#include "protocols/casio/tdmcommcasio8500.h"
#include "protocols/casio/testing/casio8500testreport.h"
#include "registers/casio8500/testing/casio8500files.h"

using namespace casio8500;

namespace casio8500moduletest {

const int kFailed = int(CommResult::mpmFailed), kDone = int(CommResult::mpmPollSuccessful);
constexpr int kGroupHeader = 48;   // the group file's header in the register's first block
// One wait of a save or read at 9600 baud: 5,000 ms and a block's time on the line.
const int kWait = TdmCommCasio8500::kReplyTicks + TdmCommBase::LineTicksFor(kBlockSize, 9600);

QByteArray one(char c)
{
    return QByteArray(1, c);
}

QByteArray groupRecord(const char* name)
{
    return QByteArray(name).leftJustified(16, ' ');
}

// A block of the register's: `data` behind the block header.
QByteArray registerBlock(quint8 number, quint8 position, const QByteArray& data)
{
    return Block(STX, number, kDataKind, position, data);
}

class Casio8500ModuleTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        mach = machine();
        mach->BaudRate = 9600;
        QObject::connect(&pair.device(), &platform::Line::received, [this](const QByteArray& b) { wire += b; });
        pair.host().open();
        pair.device().open();
        makeModule();
    }
    void TearDown() override
    {
        module.reset();
        CommTestBed::TearDown();
    }
    void makeModule()
    {
        module.reset();
        log = std::make_unique<tCommLog>();
        module = std::make_unique<TdmCommCasio8500>();
        module->Create(*log, 0, 0, pair.host(), *mach, [this](int code) { results << code; }, clock);
    }

    std::unique_ptr<tCommItem> job(ActionType kind)
    {
        if (kind == ActionType::PollRegister) {
            auto item = std::make_unique<tCommItem>();
            item->ActionType = int(kind);
            item->Rpt = std::make_unique<tEcrRptCasio8500TestGroup>();
            item->TableName = item->Rpt->GetTableName();
            return item;
        }
        auto group = std::make_unique<tEcrPrgCasio8500Group>();
        group->SetMachine(mach->Context());
        return kind == ActionType::SendProgram ? sendJob(std::move(group)) : saveJob(std::move(group));
    }
    // The register's bytes, then the PC's turn (its pauses run out).
    void answer(const QByteArray& bytes)
    {
        settle();
        pair.device().write(bytes);
        settle();
        advance(TdmCommCasio8500::kTurnTicks + 1);
        settle();
    }
    // Moves the clock until a result arrives or `limit` ticks passed.
    int runToResult(int limit = 20000)
    {
        settle();
        for (int t = 0; t < limit && results.isEmpty(); ++t)
            advance(1);
        return results.isEmpty() ? 0 : results.first();
    }
    // The command exchange of a save or read: "C", the command, ACK, EOT, ACK, "C".
    void openTransfer(const QByteArray& command)
    {
        answer(one(READY));
        EXPECT_EQ(wire, command);
        wire.clear();
        answer(one(ACK));
        EXPECT_EQ(wire, one(EOT));
        wire.clear();
        answer(one(ACK));
        EXPECT_EQ(wire, one(READY));
        wire.clear();
    }
    Rows groupRows()
    {
        tEcrPrgCasio8500Group group;
        group.SetMachine(mach->Context());
        auto table = group.Machine().OpenPrgTable(group);
        return ReadRows(*table, {"GroupNumber", "Description"});
    }

    std::unique_ptr<tCommLog> log;
    std::unique_ptr<tCommMachine> mach;
    std::unique_ptr<TdmCommCasio8500> module;
    QList<int> results;
    QByteArray wire;
};

}  // namespace casio8500moduletest

using namespace casio8500moduletest;

// Two blocks, the first sent twice (our ACK lost): each acknowledged, the records stored once,
// the first cut of the group file's header of 48 bytes, the second of 8.
TEST_F(Casio8500ModuleTest, ASaveStoresEachBlockOnceAndAcknowledgesTheRepeat)
{
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    settle();
    EXPECT_TRUE(wire.isEmpty()) << "nothing goes before the register's C";
    openTransfer(ProgramCommand("0006"));
    const QByteArray first = registerBlock(1, kFirst, QByteArray(kGroupHeader - 8, '\0') + groupRecord("FOOD"));
    answer(first);
    answer(first);
    answer(registerBlock(2, kLast, groupRecord("DRINK")));
    answer(one(EOT));
    EXPECT_EQ(runToResult(), kDone) << log->text().toStdString();
    EXPECT_EQ(wire, QByteArray(4, ACK));
    EXPECT_EQ(groupRows(), (Rows{{1, "FOOD            "}, {2, "DRINK           "}}));
    EXPECT_EQ(results.size(), 1);
}

// Every wait ends: the job fails after the bounded number of events, each one result.
TEST_F(Casio8500ModuleTest, EveryWaitAndRetryIsBounded)
{
    const struct {
        const char* what;
        ActionType kind;
        QByteArray before;    // the register's opening, answered in turn
        QByteArray repeated;  // then this, again and again; empty: silence
        QByteArray counted;   // what the PC sent that many times
        int count;
        const char* logged;
    } cases[] = {
        {"no C", ActionType::SaveProgram, {}, {}, {}, 0, "The register did not answer"},
        {"six command NAKs", ActionType::SaveProgram, {}, one(READY) + one(NAK), ProgramCommand("0006"), 6,
         "refused the command 6 times"},
        {"five opener NAKs", ActionType::SendProgram, {}, one(READY) + one(NAK), SendOpener(), 5,
         "refused the command 5 times"},
        {"bad blocks", ActionType::SaveProgram, one(READY) + one(ACK) + one(ACK),
         registerBlock(1, kOnly, QByteArray(60, 'A')).left(kBlockSize - 1) + 'x', {}, 0, "No good block"},
        {"endless ACKs", ActionType::SaveProgram, one(READY) + one(ACK) + one(ACK), one(ACK), {}, 0, "No good block"},
        {"silence after the command", ActionType::PollRegister, one(READY), {}, {}, 0, "The register did not answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        wire.clear();
        if (c.kind == ActionType::SendProgram)
            FilePrgTable(*job(c.kind)->Prg, dataFolder(), {"GroupNumber", "Description"}, {{1, "FOOD"}});
        auto item = job(c.kind);
        module->RunJob(*item);
        for (char b : c.before)
            answer(one(b));
        for (int round = 0; round < 40 && results.isEmpty(); ++round) {
            if (!c.repeated.isEmpty()) {
                for (qsizetype at = 0; at < c.repeated.size();) {
                    // a whole block goes in one piece, single bytes one by one
                    const qsizetype n = c.repeated[at] == STX ? c.repeated.size() - at : 1;
                    answer(c.repeated.mid(at, n));
                    at += n;
                }
            }
            advance(kWait / 2);   // more often than the block wait: events buy no time
        }
        EXPECT_EQ(runToResult(3000), kFailed) << log->text().toStdString();
        EXPECT_EQ(results.size(), 1);
        if (c.count > 0) {
            EXPECT_EQ(wire.count(c.counted), c.count) << wire.toHex(' ').toStdString();
        }
        EXPECT_TRUE(log->text().contains(c.logged)) << log->text().toStdString();
        makeModule();   // a fresh module for each case: nothing carries over but the line
    }
}

// A job's time-outs are its own: four in one save, then the register answers; the next job
// still waits through five.
TEST_F(Casio8500ModuleTest, ASecondJobCountsItsOwnTimeouts)
{
    auto first = job(ActionType::SaveProgram);
    module->RunJob(*first);
    settle();
    advance(4 * kWait + 2);
    EXPECT_TRUE(results.isEmpty());
    openTransfer(ProgramCommand("0006"));
    answer(registerBlock(1, kOnly, QByteArray(kGroupHeader - 8, '\0') + groupRecord("FOOD")));
    answer(one(EOT));
    ASSERT_EQ(runToResult(), kDone) << log->text().toStdString();

    results.clear();
    auto second = job(ActionType::SaveProgram);
    module->RunJob(*second);
    settle();
    advance(4 * kWait + 2);
    EXPECT_TRUE(results.isEmpty()) << "four time-outs are not yet five";
    EXPECT_EQ(runToResult(), kFailed);
}

// At 2,400 baud a block takes 4.3 s (79 ticks) on the line: the block wait covers it.
TEST_F(Casio8500ModuleTest, TheBlockWaitCoversABlockAtTheLinesSpeed)
{
    mach->BaudRate = 2400;
    makeModule();
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    openTransfer(ProgramCommand("0006"));
    const int lineTicks = TdmCommBase::LineTicksFor(kBlockSize, 2400);
    EXPECT_GE(lineTicks, 78);
    advance(TdmCommCasio8500::kReplyTicks + lineTicks - 2);
    EXPECT_TRUE(wire.isEmpty()) << "no NAK while a block may still be on its way";
    answer(registerBlock(1, kOnly, QByteArray(kGroupHeader - 8, '\0') + groupRecord("TEA")));
    answer(one(EOT));
    EXPECT_EQ(runToResult(), kDone) << log->text().toStdString();
    EXPECT_EQ(groupRows(), (Rows{{1, "TEA             "}}));
}

// A send: the opener, EOT, then on the register's C one STX block of the work file (only
// block, numbered 1), sent again after a NAK, then EOT; done on its ACK.
TEST_F(Casio8500ModuleTest, ASendSendsItsBlockAgainAfterANak)
{
    FilePrgTable(*job(ActionType::SendProgram)->Prg, dataFolder(), {"GroupNumber", "Description"},
                 {{1, "FOOD"}, {2, "DRINK"}});
    auto send = job(ActionType::SendProgram);
    module->RunJob(*send);
    answer(one(READY));
    EXPECT_EQ(wire, SendOpener());
    wire.clear();
    answer(one(ACK));
    EXPECT_EQ(wire, one(EOT));
    wire.clear();
    answer(one(ACK));
    answer(one(READY));
    ASSERT_EQ(wire.size(), kBlockSize);
    EXPECT_EQ(wire.left(3), QByteArray::fromHex("0201FE"));
    EXPECT_EQ(quint8(wire[7]), kOnly);
    const QByteArray block = wire;
    EXPECT_EQ(block.mid(kBlockHeader, 18).toHex(), "482000000000000000000000000200004900");
    EXPECT_EQ(block.mid(DataLength(block) - 32, 32), groupRecord("FOOD") + groupRecord("DRINK"))
        << "the common header, the descriptor, the records";
    wire.clear();
    answer(one(NAK));
    EXPECT_EQ(wire, block);
    wire.clear();
    answer(one(ACK));
    EXPECT_EQ(wire, one(EOT));
    answer(one(ACK));
    EXPECT_EQ(runToResult(), kDone) << log->text().toStdString();
    EXPECT_EQ(results.size(), 1);
}

// A report: the header of 51 bytes ends in the count (2); the third record is not taken.
TEST_F(Casio8500ModuleTest, AReportReadTakesTheRecordCountFromTheHeader)
{
    auto poll = job(ActionType::PollRegister);
    module->RunJob(*poll);
    openTransfer(ReportCommand("0011"));
    QByteArray header(51 - 8, '\0');
    header[header.size() - 1] = 2;
    answer(registerBlock(1, kOnly, header + QByteArray::fromHex("0001" "000012" "0000001250" "0002" "000003" "0000000500"
                                                              "0003" "000099" "0000009999")));
    answer(one(EOT));
    EXPECT_EQ(runToResult(), kDone) << log->text().toStdString();
    EXPECT_EQ(dynamic_cast<tEcrRptCasio8500&>(*poll->Rpt).RecordCount, 2);
    platform::Table rows(reportPath("Polling"), tEcrRptCasio8500TestGroup().GetTableName());
    EXPECT_EQ(ReadRows(rows, {"Number", "Quantity", "Amount"}), (Rows{{1, 12, 12.5}, {2, 3, 5.0}}));
}

// A first block whose data are shorter than the header fails the transfer; nothing stored.
TEST_F(Casio8500ModuleTest, AHeaderLongerThanItsBlockFailsTheSave)
{
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    openTransfer(ProgramCommand("0006"));
    answer(registerBlock(1, kOnly, QByteArray(20, '\0')));
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_TRUE(log->text().contains("fewer than its header of 48")) << log->text().toStdString();
}

// The log-on is the CTS test; a job that finds CTS off closes the line for five seconds and
// opens it again before it begins.
TEST_F(Casio8500ModuleTest, TheLogOnAndTheLineCheckAskCts)
{
    pair.host().setModemSignals({platform::SignalState::Off, platform::SignalState::On, platform::SignalState::On});
    module->StartLogOn();
    EXPECT_EQ(runToResult(10), kFailed);
    results.clear();
    makeModule();
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    settle();
    EXPECT_TRUE(log->text().contains("Register Has Dropped Comm")) << log->text().toStdString();
    EXPECT_FALSE(pair.host().isOpen());
    pair.host().setModemSignals({});   // a line that cannot tell counts as on
    advance(TdmCommBase::kDropWaitTicks + 1);
    EXPECT_TRUE(pair.host().isOpen());
    EXPECT_TRUE(log->text().contains("Re-Establishing Comm")) << log->text().toStdString();
    openTransfer(ProgramCommand("0006"));
    answer(registerBlock(1, kOnly, QByteArray(kGroupHeader - 8, '\0') + groupRecord("TEA")));
    answer(one(EOT));
    EXPECT_EQ(runToResult(), kDone) << log->text().toStdString();

    results.clear();
    makeModule();
    module->StartLogOn();
    EXPECT_EQ(runToResult(10), int(CommResult::mpmSuccessful));
}
