// The TEC 1595 module's save and send against the simulated register on the device end of
// an in-memory line (fake clock): files saved and sent back, several terminals, errors,
// silence and replies however the network cuts them.
#include "protocols/tec/tdmcommtec1595.h"

#include "engine/commlog.h"
#include "engine/logfiles.h"
#include "engine/testing/commtestbed.h"
#include "engine/testing/recordgolden.h"
#include "protocols/tec/testing/tectestmodel.h"
#include "tools/simulator/simulatorcore.h"
#include "tools/simulator/tecdialect.h"

namespace {

QByteArray groupRecord(const char* text) { return QByteArray(text).leftJustified(12, ' '); }

class TecModuleTest : public CommTestBed {
protected:
    void TearDown() override
    {
        module.reset();
        core.reset();
        CommTestBed::TearDown();
    }

    void simulate(sim::Fixture fixture = {})
    {
        log = std::make_unique<tCommLog>();
        auto dialect = std::make_unique<sim::TecDialect>();
        tec = dialect.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), std::move(fixture), sim::FaultPlan{}, clock);
        core->serve(pair.device());
        mach = machine();
        pair.host().open();
        if (!pair.device().isOpen())
            pair.device().open();
        settle();
        module = std::make_unique<TdmCommTec1595>();
        module->Create(*log, 0, 0, pair.host(), *mach, [this](int code) { results << code; }, clock);
        module->SetMessageClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7)); });
    }

    int runToResult(int limit = 3000)
    {
        settle();
        for (int t = 0; t < limit && results.isEmpty(); ++t)
            advance(1);
        return results.isEmpty() ? 0 : results.first();
    }

    std::unique_ptr<tCommItem> job(ActionType type, int perBlock = 39, std::initializer_list<int> terminals = {})
    {
        auto prg = std::make_unique<tEcrPrgTEC1595TestGroup>();
        prg->perBlock = perBlock;
        for (int t : terminals)
            prg->SetTerminal(t, 1);
        auto item = type == ActionType::SendProgram ? sendJob(std::move(prg)) : saveJob(std::move(prg));
        return item;
    }

    Rows groups()
    {
        platform::Table table(dataFolder(), tEcrPrgTEC1595TestGroup().GetTableName());
        return ReadRows(table, {"Number", "Description"});
    }

    void fillGroups(int count)
    {
        tEcrPrgTEC1595TestGroup prg;
        Rows rows;
        for (int n = 1; n <= count; ++n)
            rows << QVariantList{n, QStringLiteral("GROUP %1").arg(n)};
        FilePrgTable(prg, dataFolder(), {"Number", "Description"}, rows);
    }

    sim::TecRegister& reg() { return *tec->tecRegister(); }

    std::unique_ptr<tCommLog> log;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::TecDialect* tec = nullptr;
    std::unique_ptr<tCommMachine> mach;
    std::unique_ptr<TdmCommTec1595> module;
    QList<int> results;
};

const int kGood = int(CommResult::mpmPollSuccessful);
const int kFailed = int(CommResult::mpmFailed);

}  // namespace

TEST_F(TecModuleTest, SavesAFileOfSeveralReplies)
{
    sim::Fixture fixture;
    QList<QByteArray> records;
    for (int n = 1; n <= 30; ++n)
        records << groupRecord(QStringLiteral("G%1").arg(n).toLatin1());
    fixture.setBlocks("prg-4P4", records);
    simulate(fixture);
    auto item = job(ActionType::SaveProgram);
    module->RunJob(*item);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    const Rows rows = groups();
    ASSERT_EQ(rows.size(), 30);
    EXPECT_EQ(rows[29][1].toString().trimmed(), "G30");
    const QString trace = QString::fromLatin1(ReadWholeFile(logPath(QStringLiteral("\\TecTrace.Txt"))));
    EXPECT_TRUE(trace.contains("GetPrgStateMachine - tEcrPrgTEC1595TestGroup")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("Total Record Count: 30"));
}

TEST_F(TecModuleTest, SendsToThreeTerminalsAndSavesBack)
{
    simulate();
    fillGroups(30);   // 20 and 10: frames "S" and "E"
    auto send = job(ActionType::SendProgram, 20, {1, 3, 5});
    module->RunJob(*send);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    for (int t : {1, 3, 5})
        EXPECT_EQ(reg().records(t, "4P4").size(), 30) << t;
    EXPECT_TRUE(reg().records(2, "4P4").isEmpty());
    const QStringList wire = reg().log();
    EXPECT_EQ(wire.filter("4P4700").size(), 6) << "opening, S, E, two next-terminal frames, closing";
    EXPECT_EQ(wire.filter("4P4700").join(","), "O 4P4700,S 4P4700,E 4P4700,O 4P4700,O 4P4700,O 4P4700");

    results.clear();
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(groups().size(), 30);
}

TEST_F(TecModuleTest, KnownErrorsFailWithTheirTextAndSilenceIsBounded)
{
    simulate();
    fillGroups(3);
    reg().failNext("data", "26");
    auto send = job(ActionType::SendProgram);
    module->RunJob(*send);
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_TRUE(log->text().contains("Poll Failed, Data in use.")) << log->text().toStdString();

    // a file the register does not hold
    results.clear();
    sim::Fixture empty;
    simulate(empty);
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_TRUE(log->text().contains("Designated Table nonexistent"));

    // nobody answers: the request goes four times, then the job fails
    results.clear();
    core->stop();
    auto silent = job(ActionType::SaveProgram);
    module->RunJob(*silent);
    EXPECT_EQ(runToResult(TdmCommTec1595::kSaveTicks * 6), kFailed);
}

TEST_F(TecModuleTest, AnEmptySendIsDone)
{
    simulate();
    fillGroups(0);
    auto send = job(ActionType::SendProgram);
    module->RunJob(*send);
    EXPECT_EQ(runToResult(), kGood);
    EXPECT_TRUE(log->text().contains("No Data for: Group Name"));
}

namespace {

// A report record: type, 3 unused, number, amount in cents (signed BCD 6), count (signed BCD 5).
QByteArray reportRecord(int type, int number, const char* amount, const char* count)
{
    return QByteArray::fromHex(QByteArray::number(type).rightJustified(2, '0') + "000000" +
                               QByteArray::number(number).rightJustified(2, '0') + amount + count);
}

std::unique_ptr<tCommItem> readJob(int mode, int area = 0)
{
    auto item = std::make_unique<tCommItem>();
    item->ActionType = int(ActionType::PollRegister);
    item->Rpt = std::make_unique<tEcrRptTecTestA>();
    item->Rpt->SetOption(ReportOption::Mode, mode);
    item->Rpt->SetOption(ReportOption::AreaToPoll, area);
    item->Rpt->MachineId = QStringLiteral("REG1");
    item->TableName = item->Rpt->GetTableName();
    return item;
}

int reportRows()
{
    platform::Table table(reportPath("Polling"), tEcrRptTecTestA().GetTableName());
    table.open();
    return table.recordCount();
}

}  // namespace

TEST_F(TecModuleTest, ReadsAReportAndClearsAfterAZOnceStored)
{
    sim::Fixture fixture;
    QList<QByteArray> records;
    for (int n = 1; n <= 40; ++n)   // two replies: 29 and 11
        records << reportRecord(31, n % 100, "00000012345C", "000000002C");
    fixture.setBlocks("rpt-XA", records);
    simulate(fixture);
    auto x = readJob(0);
    module->RunJob(*x);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reportRows(), 40);
    EXPECT_EQ(reg().log().filter("3XA800").size(), 1);

    results.clear();
    auto z = readJob(1);
    module->RunJob(*z);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reportRows(), 80) << "the Z reading is stored too";
    EXPECT_EQ(reg().log().filter("3ZA800").size(), 2) << "the request and, after storing, the clear";

    results.clear();
    auto again = readJob(1);
    module->RunJob(*again);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reportRows(), 80) << "the register was cleared";
}

TEST_F(TecModuleTest, AReadingTheRegisterCannotBeAskedForFailsBeforeAnyByte)
{
    simulate();
    auto area = readJob(0, 2);
    module->RunJob(*area);
    EXPECT_EQ(runToResult(), kFailed);
    auto consolidated = readJob(0);
    consolidated->Rpt->SetOption(ReportOption::RegisterType, 1);
    results.clear();
    module->RunJob(*consolidated);
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_TRUE(reg().log().isEmpty()) << reg().log().join(',').toStdString();
}

TEST_F(TecModuleTest, RepliesWithoutRecordsNeverEndASave)
{
    simulate();
    core->stop();
    if (!pair.device().isOpen())
        pair.device().open();
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    settle();
    // the first reply announces 5 records and carries none
    QByteArray reply = tec::ProgramRequest("4P4").left(30) + QByteArray::fromHex("000B") +
                       QByteArray::fromHex("0000000000") + QByteArray(4, '\0') + QByteArray::fromHex("0005");
    reply[19] = 'M';
    pair.device().write(reply.left(20));   // split across two reads
    settle();
    pair.device().write(reply.mid(20));
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_TRUE(log->text().contains("without records before the 5 it announced")) << log->text().toStdString();
}

TEST_F(TecModuleTest, ReadsEachTerminalThenTheConsolidation)
{
    sim::Fixture fixture;
    const auto records = [](int count, int first) {
        QList<QByteArray> r;
        for (int n = 0; n < count; ++n)
            r << reportRecord(31, first + n, "00000000100C", "000000001C");
        return r;
    };
    fixture.setBlocks("rpt-XA-T1", records(2, 10));
    fixture.setBlocks("rpt-XA-T3", records(3, 20));
    fixture.setBlocks("rpt-XA-T5", records(4, 30));
    fixture.setBlocks("rpt-XA-C", records(5, 40));
    simulate(fixture);
    auto read = readJob(0);
    read->Rpt->SetOption(ReportOption::RegisterType, 1);
    read->Rpt->SetOption(ReportOption::ConsolidateType, 1);
    read->Rpt->SetOption(ReportOption::Floating, 1);
    for (int t : {1, 3, 5})
        read->Rpt->SetConsolidateFlag(t, 1);
    module->RunJob(*read);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reportRows(), 2 + 3 + 4 + 5);
    EXPECT_EQ(reg().log().filter("3XA800").size(), 3) << "the request and two next-terminal requests";
    EXPECT_EQ(reg().log().filter("DGE800").size(), 1);
    platform::Table polls(reportPath("Polling"), "AllPolls");
    polls.open();
    EXPECT_EQ(polls.recordCount(), 4) << "a row a pass";
}

TEST_F(TecModuleTest, ReadsEachCashierChosenFromItsOwnStatusRequest)
{
    sim::Fixture fixture;
    fixture.setBlocks("rpt-XA-K2", {reportRecord(31, 1, "00000000100C", "000000001C")});
    fixture.setBlocks("rpt-XA-K5", {reportRecord(31, 1, "00000000200C", "000000001C"),
                                    reportRecord(31, 2, "00000000300C", "000000001C")});
    simulate(fixture);
    auto read = readJob(0);
    read->Rpt->SetFloatingFlag(2, 1);
    read->Rpt->SetFloatingFlag(5, 1);
    module->RunJob(*read);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reportRows(), 3) << "cashier 2, then cashier 5";
    EXPECT_EQ(reg().log().filter("DG7D00").size(), 2) << "a status request a cashier";
    platform::Table polls(reportPath("Polling"), "AllPolls");
    polls.open();
    EXPECT_EQ(polls.recordCount(), 2);
}

TEST_F(TecModuleTest, LinkPluGoesWholeInBlocksOf64WhileSending)
{
    simulate();
    const auto fill = [this](int count) {
        tEcrPrgTEC1595TestLinkPlu prg;
        Rows rows;
        for (int n = 1; n <= count; ++n)
            rows << QVariantList{n, double(1000 + n)};
        FilePrgTable(prg, dataFolder(), {"Number", "PLUCode"}, rows);
    };
    fill(99);
    auto send = sendJob(std::make_unique<tEcrPrgTEC1595TestLinkPlu>());
    module->RunJob(*send);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reg().records(1, "4Pu").size(), 99);
    EXPECT_EQ(reg().log().filter("4Pu700").mid(0, 3).join(","), "O 4Pu700,S 4Pu700,E 4Pu700") << "448 and 245 bytes";
    EXPECT_FALSE(TecSendingFlag) << "cleared after the send's first step";
    EXPECT_EQ(tEcrPrgTEC1595TestLinkPlu().RecordsInSentBlock(0), 67);

    results.clear();
    fill(98);
    auto short98 = sendJob(std::make_unique<tEcrPrgTEC1595TestLinkPlu>());
    const int before = int(reg().log().size());
    module->RunJob(*short98);
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_EQ(reg().log().size(), before) << "nothing went out";
    EXPECT_TRUE(log->text().contains("Link-PLU must hold its 99 entries")) << log->text().toStdString();
}
