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
    // The messages the register took but the acknowledgements, as "<command bytes and
    // digits> <counter> <the two bytes after the length, in hex>".
    std::string requestsTaken()
    {
        QStringList requests;
        for (const QByteArray& m : reg().messages())
            if (!m.startsWith("T CCJAC0"))
                requests << QString::fromLatin1(m.mid(3, 6) + ' ' + m.mid(9, 4) + ' ' + m.mid(32, 2).toHex());
        return requests.join(',').toStdString();
    }
    // The whole messages the register took with these command bytes and digits ("3XA800").
    QList<QByteArray> sentMessages(const QByteArray& command)
    {
        QList<QByteArray> found;
        for (const QByteArray& m : reg().messages())
            if (m.mid(3, 6) == command)
                found << m;
        return found;
    }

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

std::unique_ptr<tCommItem> readJob(int mode, int area = 0, std::unique_ptr<tEcrRpt> rpt = std::make_unique<tEcrRptTecTestA>())
{
    auto item = std::make_unique<tCommItem>();
    item->ActionType = int(ActionType::PollRegister);
    item->Rpt = std::move(rpt);
    item->Rpt->SetOption(ReportOption::Mode, mode);
    item->Rpt->SetOption(ReportOption::AreaToPoll, area);
    item->Rpt->MachineId = QStringLiteral("REG1");
    item->TableName = item->Rpt->GetTableName();
    return item;
}

QList<int> passValues(const tCommItem& item)
{
    return dynamic_cast<const tEcrRptTecTestA&>(*item.Rpt).passValues;
}

int reportRows(const QString& tableName = tEcrRptTecTestA().GetTableName())
{
    platform::Table table(reportPath("Polling"), tableName);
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
    EXPECT_EQ(passValues(*read), (QList<int>{0, 2, 1, 99})) << "the readings still to come, then the consolidation";
    EXPECT_EQ(results.size(), 1) << "the job ends once";
}

// "Consolidate Report Only": the register gathers terminals 1, 3 and 5 on the request and two
// next-terminal requests, a third ends the gathering, and the consolidation is the one pass.
TEST_F(TecModuleTest, AConsolidationOnlyGathersTheTerminalsThenReadsOnePass)
{
    sim::Fixture fixture;
    fixture.setBlocks("rpt-XA-T1", {reportRecord(31, 1, "00000000100C", "000000001C")});
    QList<QByteArray> consolidated;
    for (int n = 1; n <= 31; ++n)   // two replies of data after the two gathering answers
        consolidated << reportRecord(31, n, "00000000100C", "000000001C");
    fixture.setBlocks("rpt-ZA-C", consolidated);
    simulate(fixture);
    auto read = readJob(1);
    read->Rpt->SetOption(ReportOption::RegisterType, 1);
    read->Rpt->SetOption(ReportOption::ConsolidateType, 2);
    for (int t : {1, 3, 5})
        read->Rpt->SetConsolidateFlag(t, 1);
    module->RunJob(*read);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reportRows(), 31) << "the consolidation only; no terminal's own records";
    EXPECT_EQ(passValues(*read), QList<int>{99});
    QStringList wire = reg().log();
    wire.removeIf([](const QString& m) { return m.contains("CJAC0"); });   // the acknowledgements
    EXPECT_EQ(wire.join(","), "O DG7D00,O 3ZA800,gathered 1,O 3ZA800,gathered 3,O 3ZA800,gathered 5,O 3ZA800,"
                              "O DGE800,O 3ZA800")
        << "status, request, three next-terminal requests, the consolidation, then the clear";
    const QByteArray request = sentMessages("3ZA800").value(0);
    ASSERT_EQ(request.size(), 78);
    EXPECT_EQ(quint8(request[33]), 0x00) << "no data with the request's answer";
    EXPECT_EQ(request.mid(62, 16).toHex(), "40004000400000000000000000000000");

    results.clear();   // the clear emptied the consolidated totals
    auto again = readJob(1);
    again->Rpt->SetOption(ReportOption::RegisterType, 1);
    again->Rpt->SetOption(ReportOption::ConsolidateType, 2);
    again->Rpt->SetConsolidateFlag(1, 1);
    module->RunJob(*again);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reportRows(), 31);
}

TEST_F(TecModuleTest, ReadsEachCashierChosenFromItsOwnStatusRequest)
{
    sim::Fixture fixture;
    fixture.setBlocks("rpt-XD-K2", {reportRecord(31, 1, "00000000100C", "000000001C")});
    fixture.setBlocks("rpt-XD-K5", {reportRecord(31, 1, "00000000200C", "000000001C"),
                                    reportRecord(31, 2, "00000000300C", "000000001C")});
    simulate(fixture);
    auto read = readJob(0, 0, std::make_unique<tEcrRptTecTestD>());
    read->Rpt->SetFloatingFlag(2, 1);
    read->Rpt->SetFloatingFlag(5, 1);
    module->RunJob(*read);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(reportRows(tEcrRptTecTestD().GetTableName()), 3) << "cashier 2, then cashier 5";
    EXPECT_EQ(reg().log().filter("DG7D00").size(), 2) << "a status request a cashier";
    EXPECT_EQ(passValues(*read), (QList<int>{0, 0}));
    const QList<QByteArray> requests = sentMessages("3XD800");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].mid(48, 14).toHex(), "0000000000000200000000000000");
    EXPECT_EQ(requests[1].mid(48, 14).toHex(), "0000000000000500000000000000");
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

// Every wait of a reading is bounded: silence, refusals of the status request (asked again
// four times, whatever the code), a known refusal of the report request, a refused clear.
// Each job ends once.
TEST_F(TecModuleTest, AReadingsWaitsAndRepeatsAreBounded)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int result;
        const char* logText;
        int statusRequests;   // -1: not counted
    };
    const QList<Case> cases = {
        {"silence",
         [this] {
             core->stop();
             if (!pair.device().isOpen())
                 pair.device().open();
         },
         kFailed, "did not answer", 5},
        {"unknown refusals without end", [this] { reg().failNext("status", "33", 99); }, kFailed,
         "refused the request", 5},
        {"two unknown refusals", [this] { reg().failNext("status", "33", 2); }, kGood, "Reading Report", 3},
        {"four known refusals", [this] { reg().failNext("status", "10", 4); }, kGood, "Poll Failed, BUSY - General.", 5},
        {"silence while the report comes", [this] { reg().silenceNext("ack", 99); }, kFailed,
         "stopped sending the report", 1},
        {"a known refusal", [this] { reg().failNext("report", "10"); }, kFailed,
         "Poll Failed, BUSY - General.", 1},
        {"a refused clear", [this] { reg().failNext("clear", "26"); }, kFailed, "Poll Failed, Data in use.",
         1},
        {"an unanswered clear", [this] { reg().delayNext("clear", 0); }, kGood, "did not answer the clear", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Fixture fixture;
        fixture.setBlocks("rpt-XA", {reportRecord(31, 1, "00000000100C", "000000001C")});
        simulate(fixture);
        results.clear();
        c.arrange();
        QByteArray wire;   // what reached the register's end of the line
        const QMetaObject::Connection tap =
            QObject::connect(&pair.device(), &platform::Line::received, [&wire](const QByteArray& b) { wire += b; });
        auto read = readJob(QByteArray(c.name).contains("clear") ? 1 : 0);
        module->RunJob(*read);
        EXPECT_EQ(runToResult(TdmCommTec1595::kReadTicks * 8), c.result);
        EXPECT_TRUE(log->text().contains(c.logText)) << log->text().toStdString();
        advance(TdmCommTec1595::kReadTicks * 8);
        EXPECT_EQ(results.size(), 1) << "the job ends once";
        QObject::disconnect(tap);
        EXPECT_EQ(wire.count("DG7D00"), c.statusRequests);
        module.reset();
        core.reset();
    }
}

TEST_F(TecModuleTest, AReplyLongerThanTheRegisterSendsFailsTheJob)
{
    simulate();
    core->stop();
    if (!pair.device().isOpen())
        pair.device().open();
    auto read = readJob(0);
    module->RunJob(*read);
    settle();
    QByteArray head = tec::StatusRequest(1, QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))).left(30);
    head += QByteArray::fromHex("0FE1");   // 4,065 bytes to follow: 4,097 in all
    pair.device().write(head);
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_TRUE(log->text().contains("more than 4096")) << log->text().toStdString();
}

TEST_F(TecModuleTest, TheLogOnRefusesAMachineNotSetUpForTcpIp)
{
    simulate();
    mach->CommType = kCommDirect;
    module->StartLogOn();
    settle();
    EXPECT_EQ(results, QList<int>{int(CommResult::mpmFailed)});
    EXPECT_TRUE(log->text().contains("over TCP/IP only")) << log->text().toStdString();
    results.clear();
    mach->CommType = kCommTcpIp;
    module->StartLogOn();
    settle();
    EXPECT_EQ(results, QList<int>{int(CommResult::mpmSuccessful)});
}

namespace {

// A reply of a save carrying `records` group names (the first also the file's total), as
// the register frames it: the request's head, the length word, count at 35, total at 41.
QByteArray saveReply(const QList<QByteArray>& records, int total, char letter)
{
    QByteArray body = QByteArray(3, '\0') + QByteArray::fromHex("00") + char(records.size());
    if (total > 0)
        body += QByteArray(4, '\0') + QByteArray::fromHex("00") + char(total);
    body += records.join();
    QByteArray reply = tec::ProgramRequest("4P4").left(30) + char(body.size() >> 8) + char(body.size() & 0xFF) + body;
    reply[19] = letter;
    return reply;
}

}  // namespace

// However the network cuts the register's replies, each is taken whole: three written at
// once, or the same three a byte at a time.
TEST_F(TecModuleTest, RepliesSplitAtEveryByteOrJoinedAreTakenWhole)
{
    const QByteArray replies = saveReply({groupRecord("A")}, 3, 'M') + saveReply({groupRecord("B")}, 0, 'M') +
                               saveReply({groupRecord("C")}, 0, 'E');
    for (bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "a byte at a time" : "three at once");
        simulate();
        core->stop();
        if (!pair.device().isOpen())
            pair.device().open();
        results.clear();
        auto save = job(ActionType::SaveProgram);
        module->RunJob(*save);
        settle();
        if (byteByByte) {
            for (char c : replies) {
                pair.device().write(QByteArray(1, c));
                settle();
            }
        } else {
            pair.device().write(replies);
        }
        ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
        EXPECT_EQ(RowTextsOf(groups()), "1 | A           \n2 | B           \n3 | C           ");
        module.reset();
        core.reset();
    }
}

// After the data of a send the register's refusal or silence fails it: nothing is stamped
// as sent. Each job ends once.
TEST_F(TecModuleTest, ARefusalOrSilenceAfterTheDataFailsTheSend)
{
    const QList<std::pair<const char*, std::function<void()>>> cases = {
        {"refused data", [this] { reg().failNext("data", "25"); }},
        {"silence after the data", [this] { reg().silenceNext("data"); }},
        {"silence after a next-terminal frame", [this] { reg().silenceNext("next"); }},
        {"silence after the closing frame", [this] { reg().silenceNext("close"); }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        simulate();
        fillGroups(3);
        results.clear();
        arrange();
        auto send = job(ActionType::SendProgram, 39, {1, 2});
        module->RunJob(*send);
        EXPECT_EQ(runToResult(), kFailed) << log->text().toStdString();
        advance(TdmCommTec1595::kSaveTicks * 4);
        EXPECT_EQ(results.size(), 1) << "the job ends once";
        EXPECT_FALSE(mach->GetLastSent(QStringLiteral("Group Name")).isValid()) << "nothing stamped";
        module.reset();
        core.reset();
    }
}

TEST_F(TecModuleTest, AnUnansweredOpeningFrameIsSentFourTimes)
{
    simulate();
    fillGroups(3);
    reg().silenceNext("open", 99);
    auto send = job(ActionType::SendProgram);
    module->RunJob(*send);
    EXPECT_EQ(runToResult(TdmCommTec1595::kSaveTicks * 6), kFailed);
    EXPECT_TRUE(log->text().contains("did not answer")) << log->text().toStdString();
    EXPECT_EQ(reg().log().filter("4P4700").size(), 4) << reg().log().join(',').toStdString();
    EXPECT_FALSE(mach->GetLastSent(QStringLiteral("Group Name")).isValid());
}

namespace {

// `count` report records numbered from `first`: the numbers tell whose reading a row is.
QList<QByteArray> numberedRecords(int count, int first)
{
    QList<QByteArray> r;
    for (int n = 0; n < count; ++n)
        r << reportRecord(31, first + n, "00000000100C", "000000001C");
    return r;
}

// Terminals 1, 3 and 5 and their consolidation: records 10-11, 20-22, 30-33 and 40-44.
sim::Fixture threeTerminals()
{
    sim::Fixture fixture;
    fixture.setBlocks("rpt-XA-T1", numberedRecords(2, 10));
    fixture.setBlocks("rpt-XA-T3", numberedRecords(3, 20));
    fixture.setBlocks("rpt-XA-T5", numberedRecords(4, 30));
    fixture.setBlocks("rpt-XA-C", numberedRecords(5, 40));
    return fixture;
}

std::unique_ptr<tCommItem> perTerminalJob(int mode, int floating)
{
    auto read = readJob(mode);
    read->Rpt->SetOption(ReportOption::RegisterType, 1);
    read->Rpt->SetOption(ReportOption::ConsolidateType, 1);
    read->Rpt->SetOption(ReportOption::Floating, floating);
    for (int t : {1, 3, 5})
        read->Rpt->SetConsolidateFlag(t, 1);
    return read;
}

// The rows each pass of `item` stored, in the order of the passes: "<AllPolls terminal
// value>: <record numbers>", passes apart by " | ".
QString rowsByPass(const tCommItem& item)
{
    const QList<int> values = passValues(item);
    platform::Table table(reportPath("Polling"), tEcrRptTecTestA().GetTableName());
    QMap<int, QStringList> numbers;   // PollId -> its rows' numbers
    for (const QVariantList& row : ReadRows(table, {"PollId", "Number"}))
        numbers[row[0].toInt()] << row[1].toString();
    QList<int> polls = numbers.keys();
    polls = polls.mid(std::max<qsizetype>(0, polls.size() - values.size()));   // this job's passes that stored rows
    QStringList passes;
    for (int i = 0; i < values.size(); ++i)
        passes << QStringLiteral("%1: %2").arg(values[i]).arg(i < polls.size() ? numbers[polls[i]].join(' ') : QString());
    return passes.join(QStringLiteral(" | "));
}

}  // namespace

// A reading over terminals 1, 3 and 5 then their consolidation, with the register's faults at
// its requests: whatever it does, a terminal's rows land in that terminal's pass or nowhere.
// The counters are the register's: status and report request 0001, then one more for each
// answer and data reply taken (one reply a terminal here). A Z reading whose cashiers do not
// float clears each pass once it is stored: the clear carries 0001 and so does the request
// after it; the clear's answer is taken in the four ticks after it or not at all, and the job
// goes on without it. The requests show their counter and the two bytes after the length.
TEST_F(TecModuleTest, EachTerminalsReadingLandsInItsOwnPassOrNowhere)
{
    const QString allFour = "0: 10 11 | 2: 20 21 22 | 1: 30 31 32 33 | 99: 40 41 42 43 44";
    const char* x = "DG7D00 0001 0000,3XA800 0001 0010,3XA800 0003 0001,3XA800 0005 0001,DGE800 0007 0000";
    const char* z = "DG7D00 0001 0000,3ZA800 0001 0010,3ZA800 0001 0002,3ZA800 0001 0001,3ZA800 0001 0002,"
                    "3ZA800 0001 0001,3ZA800 0001 0002,DGE800 0001 0000,3ZA800 0001 0002";
    struct Case {
        const char* name;
        int mode;   // 0: X; 1: Z, cashiers not floating
        std::function<void()> arrange;
        int result;
        QString passes;
        const char* logText;
        std::string requests;   // as the register took them, acknowledgements left out
    };
    const QList<Case> cases = {
        {"no fault", 0, [] {}, kGood, allFour, "Save Completed", x},
        // the register moved on to terminal 3 and its answer never came: asking again would
        // move it on to terminal 5 and store terminal 5's reading as terminal 3's
        {"the answer to a next-terminal request lost", 0, [this] { reg().delayNext("next", 0); }, kFailed, "0: 10 11",
         "did not answer the request for terminal 3: nothing is stored for it",
         "DG7D00 0001 0000,3XA800 0001 0010,3XA800 0003 0001"},
        {"a next-terminal request answered late", 0,
         [this] { reg().delayNext("next", TdmCommTec1595::kReadTicks + 20); }, kGood, allFour, "Save Completed", x},
        {"the status request refused once", 0, [this] { reg().failNext("status", "10"); }, kGood, allFour,
         "Poll Failed, BUSY - General.", std::string("DG7D00 0001 0000,") + x},
        {"the status request answered late, then asked again", 0,
         [this] { reg().delayNext("status", TdmCommTec1595::kReadTicks + 5); }, kGood, allFour,
         "A reply that answers no request of this job was dropped (DG7D00 0001)", std::string("DG7D00 0001 0000,") + x},
        {"the first reading never comes", 0, [this] { reg().silenceNext("ack", 99); }, kFailed, "",
         "stopped sending the report Test A (terminal 1): nothing is stored for it",
         "DG7D00 0001 0000,3XA800 0001 0010"},
        {"every clear answered", 1, [] {}, kGood, allFour, "Save Completed", z},
        {"no clear answered", 1, [this] { reg().delayNext("clear", 0, 4); }, kGood, allFour,
         "The register did not answer the clear", z},
        {"every clear answered late", 1, [this] { reg().delayNext("clear", TdmCommTec1595::kClearTicks + 3, 4); },
         kGood, allFour, "The register did not answer the clear", z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulate(threeTerminals());
        results.clear();
        c.arrange();
        auto read = perTerminalJob(c.mode, c.mode == 0 ? 1 : 0);
        module->RunJob(*read);
        EXPECT_EQ(runToResult(TdmCommTec1595::kReadTicks * 8), c.result) << log->text().toStdString();
        advance(TdmCommTec1595::kReadTicks * 2);
        EXPECT_EQ(results.size(), 1) << "the job ends once";
        EXPECT_EQ(rowsByPass(*read).toStdString(), c.passes.toStdString());
        EXPECT_TRUE(log->text().contains(c.logText)) << log->text().toStdString();
        EXPECT_EQ(requestsTaken(), c.requests);
        module.reset();
        core.reset();
    }
}

// The reply a reading waited for in vain comes while the next job waits for its status
// answer: it is dropped, and the next job stores its own reading only.
TEST_F(TecModuleTest, AReplyLateForOneJobIsNotTakenByTheNext)
{
    sim::Fixture fixture;
    fixture.setBlocks("rpt-XA", numberedRecords(3, 1));
    simulate(fixture);
    const int late = TdmCommTec1595::kReadTicks * TdmCommTec1595::kReportWaits + 30;
    reg().delayNext("ack", late);   // the report's one data reply, after the job gave up
    auto first = readJob(0);
    module->RunJob(*first);
    ASSERT_EQ(runToResult(late), kFailed) << log->text().toStdString();

    results.clear();
    reg().delayNext("status", 60);   // the late reply comes first
    auto second = readJob(0);
    module->RunJob(*second);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_TRUE(log->text().contains("A reply that answers no request of this job was dropped (3XA800 0001)"))
        << log->text().toStdString();
    EXPECT_EQ(reportRows(), 3);
    platform::Table polls(reportPath("Polling"), "AllPolls");
    polls.open();
    EXPECT_EQ(polls.recordCount(), 1) << "the failed reading stored nothing";
}

// The data frames of a send go a tick apart, and five ticks apart after every tenth while
// more than 100 blocks remain: of 130 blocks of one record each, after frames 10 and 20.
TEST_F(TecModuleTest, DataFramesGoATickApartAndLongFilesPauseEveryTenth)
{
    const QList<std::pair<int, QList<int>>> cases = {{3, {}}, {130, {10, 20}}};
    for (const auto& [blocks, longGapsAfter] : cases) {
        SCOPED_TRACE(blocks);
        simulate();
        fillGroups(blocks);
        results.clear();
        QList<qint64> frameTicks;   // when each data frame reached the register's end
        const QMetaObject::Connection tap =
            QObject::connect(&pair.device(), &platform::Line::received, [this, &frameTicks](const QByteArray& bytes) {
                for (qsizetype at = bytes.indexOf("T C4P4700"); at >= 0; at = bytes.indexOf("T C4P4700", at + 1))
                    if (QByteArray("SME").contains(bytes.at(at + 19)))
                        frameTicks << clock.ticks();
            });
        auto prg = std::make_unique<tEcrPrgTEC1595TestGroup>();
        prg->perBlock = 1;
        prg->entries = blocks;
        auto send = sendJob(std::move(prg));
        module->RunJob(*send);
        ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
        QObject::disconnect(tap);
        EXPECT_EQ(reg().records(1, "4P4").size(), blocks);
        ASSERT_EQ(frameTicks.size(), blocks);
        QList<qint64> gaps, expected;
        for (int i = 1; i < blocks; ++i) {
            gaps << frameTicks[i] - frameTicks[i - 1];
            expected << (longGapsAfter.contains(i) ? 5 : 1);
        }
        EXPECT_EQ(gaps, expected);
        module.reset();
        core.reset();
    }
}

// "Consolidate Report Only" cashier by cashier: each cashier's pass starts from the status
// request and the register gathers terminals 1 and 3 for it anew, each pass the consolidated
// one.
TEST_F(TecModuleTest, EachCashierIsGatheredAnew)
{
    sim::Fixture fixture;
    fixture.setBlocks("rpt-XD-C", numberedRecords(2, 1));
    simulate(fixture);
    auto read = readJob(0, 0, std::make_unique<tEcrRptTecTestD>());
    read->Rpt->SetOption(ReportOption::RegisterType, 1);
    read->Rpt->SetOption(ReportOption::ConsolidateType, 2);
    for (int t : {1, 3})
        read->Rpt->SetConsolidateFlag(t, 1);
    for (int cashier : {2, 5})
        read->Rpt->SetFloatingFlag(cashier, 1);
    module->RunJob(*read);
    ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
    EXPECT_EQ(passValues(*read), (QList<int>{99, 99}));
    const std::string pass = "DG7D00 0001 0000,3XD800 0001 0000,3XD800 0002 0001,3XD800 0003 0001,DGE800 0003 0000";
    EXPECT_EQ(requestsTaken(), pass + ',' + pass);
}

// A register written apart from us may number its replies with a counter of its own, and send
// the consolidated reading under the report request's command bytes: a save of three replies,
// a send to two terminals, and a reading over terminals (the first in two replies) with their
// consolidation all end Successful with every record where it belongs.
TEST_F(TecModuleTest, ARegisterThatNumbersItsOwnRepliesIsUnderstood)
{
    for (const bool consolidationAsReport : {false, true}) {
        SCOPED_TRACE(consolidationAsReport ? "consolidation under the report's command" : "consolidation under its own");
        sim::Fixture fixture = threeTerminals();
        QList<QByteArray> groupsHeld;
        for (int n = 1; n <= 90; ++n)   // three replies of 39, 39 and 12
            groupsHeld << groupRecord(QStringLiteral("G%1").arg(n).toLatin1());
        fixture.setBlocks("prg-4P4", groupsHeld);
        fixture.setBlocks("rpt-XA-T1", numberedRecords(40, 50));   // two replies of 29 and 11
        simulate(fixture);
        ASSERT_EQ(tec->setOption("counter", "own"), QString());
        ASSERT_EQ(tec->setOption("consolidation", consolidationAsReport ? "report" : "own"), QString());

        results.clear();
        auto save = job(ActionType::SaveProgram);
        module->RunJob(*save);
        ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
        EXPECT_EQ(groups().size(), 90);

        results.clear();
        auto send = job(ActionType::SendProgram, 39, {1, 2});
        module->RunJob(*send);
        ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
        EXPECT_EQ(reg().records(2, "4P4").size(), 90);

        results.clear();
        auto terminals = perTerminalJob(0, 1);
        module->RunJob(*terminals);
        ASSERT_EQ(runToResult(), kGood) << log->text().toStdString();
        QStringList first;
        for (int n = 50; n < 90; ++n)
            first << QString::number(n);
        EXPECT_EQ(rowsByPass(*terminals), "0: " + first.join(' ') + " | 2: 20 21 22 | 1: 30 31 32 33 | 99: 40 41 42 43 44");
        EXPECT_FALSE(log->text().contains("was dropped")) << log->text().toStdString();
        module.reset();
        core.reset();
    }
}

// A report or consolidation request left unanswered is sent again within the read's count:
// once, and the reading ends Successful; for good, and it fails within its count with nothing
// stored for the pass. A next-terminal request is never sent again (the register may have
// moved on).
TEST_F(TecModuleTest, AnUnansweredReportOrConsolidationRequestIsSentAgainWithinItsCount)
{
    const struct {
        const char* name;
        const char* kind;
        int times;
        int result;
        const char* passes;
        const char* logText;
        int reportRequests;   // "3XA800" messages with the request's 0x10 (not next-terminal ones)
        int consolidationRequests;
    } cases[] = {
        {"the report request once", "report", 1, kGood, "0: 10 11 | 2: 20 21 22 | 1: 30 31 32 33 | 99: 40 41 42 43 44",
         "Save Completed", 2, 1},
        {"the report request for good", "report", 99, kFailed, "",
         "did not answer the request for terminal 1: nothing is stored for it", 5, 0},
        {"the consolidation request once", "consolidation", 1, kGood,
         "0: 10 11 | 2: 20 21 22 | 1: 30 31 32 33 | 99: 40 41 42 43 44", "Save Completed", 1, 2},
        {"the consolidation request for good", "consolidation", 99, kFailed,
         "0: 10 11 | 2: 20 21 22 | 1: 30 31 32 33",
         "did not answer the request for the consolidation: nothing is stored for it", 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simulate(threeTerminals());
        results.clear();
        reg().silenceNext(c.kind, c.times);
        auto read = perTerminalJob(0, 1);
        module->RunJob(*read);
        EXPECT_EQ(runToResult(TdmCommTec1595::kReadTicks * 8), c.result) << log->text().toStdString();
        advance(TdmCommTec1595::kReadTicks * 2);
        EXPECT_EQ(results.size(), 1) << "the job ends once";
        EXPECT_EQ(rowsByPass(*read).toStdString(), std::string(c.passes));
        EXPECT_TRUE(log->text().contains(c.logText)) << log->text().toStdString();
        int requests = 0;
        for (const QByteArray& m : sentMessages("3XA800"))
            requests += m.mid(32, 2) == QByteArray::fromHex("0010") ? 1 : 0;
        EXPECT_EQ(requests, c.reportRequests);
        EXPECT_EQ(sentMessages("DGE800").size(), c.consolidationRequests);
        EXPECT_EQ(sentMessages("3XA800").size() - requests, c.consolidationRequests == 0 ? 0 : 2)
            << "two next-terminal requests, never repeated";
        module.reset();
        core.reset();
    }
}
