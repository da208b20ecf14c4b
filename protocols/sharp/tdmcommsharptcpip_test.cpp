// The Sharp TCP/IP module against a scripted register on the in-memory line and the fake
// clock: frames stored and replayed in order whatever the cut of the stream, each limit to
// its count, refusals and bad frames failing the job, the skips that move no file, and the
// program RJE with the status check of an in-line master.
#include "protocols/sharp/tdmcommsharptcpip.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/folders.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "protocols/sharp/testing/sharptestbed.h"

#include <functional>
#include <optional>

using namespace sharp::tcp;

namespace {

const int kJobFailed = int(CommResult::mpmFailed), kJobDone = int(CommResult::mpmPollSuccessful);
constexpr quint8 kAddress = 114;   // the sandbox PC's address ends .114

// The Test File with a file code and an allocation entry, as the in-line and allocated files.
struct CodedFile : tEcrPrgSharpTestFile {
    QString GetFileCodeText() const override { return QStringLiteral("4100"); }
};
struct AllocatedFile : tEcrPrgSharpTestFile {
    int AllocFileNumber() const override { return 172; }
};

// A data frame's body: four bytes of head, then the test file's records (the test file reads
// records after the first "/" of a block, two places in).
QByteArray data(const QByteArray& records)
{
    return QByteArray(4, '\0') + "xx/" + records + "zzz";
}

// A frame of the register to the PC.
QByteArray reply(quint8 type, const QByteArray& body = {}, quint8 seq = 0)
{
    return frame(kAddress, seq, type, body);
}

// The register's answer to each frame of the PC.
using Peer = std::function<QList<QByteArray>(const Frame& pcFrame)>;

class SharpTcpIpTest : public CommTestBed {
protected:
    enum class Cut { Whole, Bytes, Joined };

    void SetUp() override
    {
        CommTestBed::SetUp();
        RegisterSharpTestFiles();
        mach = machine();
        mach->Model = 2;
        mach->PCAddress = QStringLiteral("192.168.1.114");
        pair.host().open();
        pair.device().open();
        QObject::connect(&pair.device(), &platform::Line::received, [this](const QByteArray& bytes) {
            wire += bytes;
            pcStream.push(bytes);
            while (const auto r = pcStream.next()) {
                ASSERT_TRUE(r->frame) << r->fault.toStdString();
                pcFrames << *r->frame;
                if (peer)
                    deliver(peer(*r->frame));
            }
        });
        tables = std::make_shared<SandboxSharpTables>(dataPath(QStringLiteral("Polling")));
        tables->define(false, 1, 0, {}, {});
        module = std::make_unique<TdmCommSharpTcpIp>();
        module->Create(log, 0, 0, pair.host(), *mach, [this](int code) { results << code; }, clock);
        module->SetModelTables(tables);
    }

    void TearDown() override
    {
        module.reset();
        CommTestBed::TearDown();
    }

    void deliver(const QList<QByteArray>& frames)
    {
        if (cut == Cut::Joined) {
            pair.device().write(frames.join());
            return;
        }
        for (const QByteArray& f : frames) {
            if (cut == Cut::Whole) {
                pair.device().write(f);
                continue;
            }
            for (char c : f)
                pair.device().write(QByteArray(1, c));
        }
    }

    int run(tCommItem& item, int limit = 5000)
    {
        results.clear();
        module->RunJob(item);
        settle();
        for (int t = 0; t < limit && results.isEmpty(); ++t)
            advance(1);
        return results.isEmpty() ? 0 : results.first();
    }

    std::unique_ptr<tCommItem> job(ActionType kind, std::unique_ptr<tEcrPrg> prg = std::make_unique<tEcrPrgSharpTestFile>())
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(kind);
        item->Prg = std::move(prg);
        return item;
    }

    void fillTestFile(const QList<QPair<int, QString>>& rows)
    {
        tEcrPrgSharpTestFile prg;
        auto table = OpenMachinePrgTable(*mach, prg);
        table->emptyTable();
        platform::Transaction writing = table->session().transaction();
        for (const auto& [code, name] : rows) {
            table->append();
            table->setValue("Code", code);
            table->setValue("Name", name);
            table->post();
        }
        writing.commit();
    }

    QStringList savedRows()
    {
        tEcrPrgSharpTestFile prg;
        auto table = OpenMachinePrgTable(*mach, prg);
        QStringList rows;
        for (table->first(); !table->eof(); table->next())
            rows << table->value("Code").toString() + "=" + table->value("Name").toString();
        return rows;
    }

    QStringList commands() const
    {
        QStringList out;
        for (const Frame& f : pcFrames)
            if (f.type == Command)
                out << QString::fromLatin1(f.body);
        return out;
    }

    std::unique_ptr<tCommItem> poll(std::unique_ptr<tEcrRpt> rpt)
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(ActionType::PollRegister);
        item->Rpt = std::move(rpt);
        item->TableName = item->Rpt->GetTableName();
        return item;
    }

    // The rows the report's polls stored, "Code=Name", and the number of polls.
    QStringList reportRows(const tEcrRpt& rpt)
    {
        QString folder;
        GetReportPath(QStringLiteral("Polling"), folder);
        if (!platform::tablefiles::exists(folder, rpt.GetTableName()))
            return {};
        platform::Table table(folder, rpt.GetTableName());
        table.open();
        QStringList rows;
        for (table.first(); !table.eof(); table.next())
            rows << table.value("Code").toString() + "=" + table.value("Name").toString();
        return rows;
    }

    QString logSince(qsizetype mark) const { return log.lines().mid(mark).join('\n'); }

    tCommLog log;
    std::unique_ptr<tCommMachine> mach;
    std::shared_ptr<SandboxSharpTables> tables;
    std::unique_ptr<TdmCommSharpTcpIp> module;
    QList<int> results;
    QByteArray wire;
    FrameAssembler pcStream;
    QList<Frame> pcFrames;
    Peer peer;
    Cut cut = Cut::Whole;
};

// 'C', 0x04, 0x04, 'D': kept, then written in arrival order, the header at offset 6; the PC
// acknowledges with 0x81 under the sequence after its command's. Whatever the cut.
TEST_F(SharpTcpIpTest, ASaveKeepsTheFramesInOrderWhateverTheCut)
{
    for (const Cut c : {Cut::Whole, Cut::Bytes, Cut::Joined}) {
        SCOPED_TRACE(int(c));
        cut = c;
        pcFrames.clear();
        peer = [](const Frame& f) -> QList<QByteArray> {
            if (f.type != Command)
                return {};
            return {reply(Ack), reply(FirstOfMany, "/HDR1/", 0), reply(MoreData, data("1,APPLE;"), 1),
                    reply(MoreData, data("2,PEAR;"), 2), reply(LastData, data("3,PLUM;"), 3)};
        };
        auto item = job(ActionType::SaveProgram);
        ASSERT_EQ(run(*item), kJobDone) << log.text().toStdString();
        EXPECT_EQ(savedRows(), (QStringList{"1=APPLE", "2=PEAR", "3=PLUM"}));
        EXPECT_EQ(static_cast<tEcrPrgSharpTestFile&>(*item->Prg).ReceivedBlockCount, 4);
        ASSERT_EQ(pcFrames.size(), 2);
        EXPECT_EQ(pcFrames[0].body, "/20-00/2A/");
        EXPECT_EQ(frame(kAddress, pcFrames[1].seq, pcFrames[1].type, {}), emptyAck(kAddress, 1));
        EXPECT_TRUE(log.text().contains("SSSSPPPPE")) << log.text().toStdString();
        EXPECT_TRUE(mach->GetLastSaved("Test File").isValid());
    }
}

// A register that hung up between jobs is connected to again; one that cannot be reached
// fails the job, named.
TEST_F(SharpTcpIpTest, AJobConnectsAgainToARegisterThatHungUp)
{
    peer = [](const Frame& f) -> QList<QByteArray> {
        if (f.type != Command)
            return {};
        return {reply(Ack), reply(FirstOfMany, "/HDR1/", 0), reply(LastData, data("1,APPLE;"), 1)};
    };
    pair.host().close();
    auto item = job(ActionType::SaveProgram);
    ASSERT_EQ(run(*item), kJobDone) << log.text().toStdString();
    EXPECT_EQ(savedRows(), QStringList{"1=APPLE"});

    pair.host().close();
    pair.host().failNextOpen(platform::OpenFailure::Unavailable, "Connection refused");
    EXPECT_EQ(run(*item), kJobFailed);
    EXPECT_TRUE(log.text().contains("Error connecting to Register")) << log.text().toStdString();
}

// Each wait has its count: the command goes again three times, the frames are awaited four
// time-outs long, and a refusal or a frame that is not one fails at once.
TEST_F(SharpTcpIpTest, EachLimitToItsCount)
{
    const struct {
        const char* what;
        ActionType kind;
        Peer peer;
        int commands;
        const char* logged;
    } cases[] = {
        {"save unanswered", ActionType::SaveProgram, {}, 4, "The register did not answer"},
        {"send unanswered", ActionType::SendProgram, {}, 4, "The register did not answer"},
        {"blocks stop", ActionType::SaveProgram,
         [](const Frame&) { return QList<QByteArray>{reply(Ack), reply(FirstOfMany, "/HDR1/")}; }, 1,
         "The register stopped sending the file"},
        {"busy", ActionType::SaveProgram, [](const Frame&) { return QList<QByteArray>{QByteArray::fromHex("0004720082" "01F9")}; },
         1, " ECR Busy "},
        {"bad check", ActionType::SaveProgram,
         [](const Frame&) { return QList<QByteArray>{reply(Ack), reply(FirstOfMany, "/HDR1/").chopped(1) + 'x'}; }, 1,
         "failed its check byte"},
        {"data before the header", ActionType::SaveProgram,
         [](const Frame&) { return QList<QByteArray>{reply(Ack), reply(MoreData, data("1,A;"))}; }, 1,
         "did not begin with its header"},
        {"data frame too short", ActionType::SaveProgram,
         [](const Frame&) { return QList<QByteArray>{reply(Ack), reply(FirstOfMany, "/HDR1/"), reply(LastData, "abc")}; }, 1,
         "too short"},
    };
    fillTestFile({{1, "APPLE"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pcFrames.clear();
        peer = c.peer;
        auto item = job(c.kind);
        EXPECT_EQ(run(*item, 2000), kJobFailed);
        EXPECT_EQ(commands().size(), c.commands) << commands().join('|').toStdString();
        EXPECT_TRUE(log.text().contains(c.logged)) << log.text().toStdString();
    }
    EXPECT_FALSE(mach->GetLastSaved("Test File").isValid());
    EXPECT_FALSE(mach->GetLastSent("Test File").isValid());
}

// Files that move nothing end done and stamp nothing; a PC address the frames cannot carry
// fails before any byte.
TEST_F(SharpTcpIpTest, SkipsAndRefusalsBeforeAnyByte)
{
    tables->define(false, 1, 0, {20, 50}, {});
    const struct {
        const char* what;
        ActionType kind;
        std::function<std::unique_ptr<tEcrPrg>()> prg;
        QString address;
        int result;
        const char* logged;
    } cases[] = {
        {"send not allocated", ActionType::SendProgram, [] { return std::make_unique<AllocatedFile>(); }, "10.0.0.114",
         kJobDone, "Test File Not Allocated"},
        {"save not allocated", ActionType::SaveProgram, [] { return std::make_unique<AllocatedFile>(); }, "10.0.0.114",
         kJobDone, "Test File Not Allocated"},
        {"nothing to send", ActionType::SendProgram, [] { return std::make_unique<tEcrPrgSharpTestFile>(); },
         "10.0.0.114", kJobDone, "No Data for: Test File"},
        {"no address octet", ActionType::SendProgram, [] { return std::make_unique<tEcrPrgSharpTestFile>(); },
         "10.0.0.", kJobFailed, "has no number after its last point"},
    };
    fillTestFile({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mach->PCAddress = c.address;
        auto item = job(c.kind, c.prg());
        EXPECT_EQ(run(*item), c.result);
        EXPECT_TRUE(log.text().contains(c.logged)) << log.text().toStdString();
    }
    EXPECT_TRUE(wire.isEmpty());
    EXPECT_FALSE(mach->GetLastSent("Test File").isValid());
    EXPECT_FALSE(mach->GetLastSaved("Test File").isValid());
}

// A send to an in-line master with automatic download: the burst, 0x81, the program RJE with
// the file code, the wait, the status check. The register has the file whatever follows: an
// in-line error is only logged, and so is an RJE refused or unanswered (sent again once);
// the send ends done after its status check.
TEST_F(SharpTcpIpTest, AnInLineMasterGetsTheRjeAndTheStatusCheck)
{
    const struct {
        const char* what;
        std::optional<quint8> rjeAnswer;   // none: no answer
        QStringList commands;
        const char* logged;
    } cases[] = {
        {"taken", AckEnd, {"/10-01/", "/31-00/4100////00/", "/99-00/"}, " INLINE ERROR "},
        {"refused", NakEnd, {"/10-01/", "/31-00/4100////00/", "/99-00/"}, "RJE Refused"},
        {"unanswered", std::nullopt, {"/10-01/", "/31-00/4100////00/", "/31-00/4100////00/", "/99-00/"}, "RJE Failed"},
    };
    fillTestFile({{1, "APPLE"}, {2, "PEAR"}, {3, "PLUM"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tables->define(true, 1, 0, {}, {1, 2, 3}, true);
        pcFrames.clear();
        const qsizetype mark = log.lines().size();
        peer = [&c](const Frame& f) -> QList<QByteArray> {
            if (f.type == Command && f.body.startsWith("/10-"))
                return {reply(Ack)};
            if (f.type == LastData)
                return {reply(Ack)};
            if (f.type == Command && f.body.startsWith("/31-"))
                return c.rjeAnswer ? QList<QByteArray>{reply(*c.rjeAnswer)} : QList<QByteArray>{};
            if (f.type == Command && f.body.startsWith("/99-"))
                return {reply(StatusReply, QByteArray(4, '\0') + "0005")};
            return {};
        };
        auto item = job(ActionType::SendProgram, std::make_unique<CodedFile>());
        EXPECT_EQ(run(*item, 3000), kJobDone) << logSince(mark).toStdString();
        EXPECT_EQ(commands(), c.commands);
        // the burst: header 0x03 from 0, then 0x04 and 'D' numbered on
        QList<int> burst;
        for (const Frame& f : pcFrames)
            if (isDataType(f.type))
                burst << f.type * 1000 + f.seq;
        EXPECT_EQ(burst, (QList<int>{3000, 4001, 0x44 * 1000 + 2}));
        EXPECT_TRUE(logSince(mark).contains(c.logged)) << logSince(mark).toStdString();
        EXPECT_TRUE(logSince(mark).contains("Status Check"));
    }
}

// Past 256 frames the burst's sequence wraps; the socket's output buffer bounds what is
// written at a time.
TEST_F(SharpTcpIpTest, ALongBurstWrapsItsSequence)
{
    QList<QPair<int, QString>> rows;
    for (int i = 1; i <= 600; ++i)
        rows << QPair<int, QString>{i, QStringLiteral("ITEM%1").arg(i)};
    fillTestFile(rows);
    peer = [](const Frame& f) -> QList<QByteArray> {
        return f.type == Command || f.type == LastData ? QList<QByteArray>{reply(Ack)} : QList<QByteArray>{};
    };
    auto item = job(ActionType::SendProgram);
    ASSERT_EQ(run(*item), kJobDone) << log.text().toStdString();
    QList<int> seqs;
    for (const Frame& f : pcFrames)
        if (isDataType(f.type))
            seqs << f.seq;
    ASSERT_EQ(seqs.size(), 301);   // the header and 300 blocks of two
    for (int i = 0; i < seqs.size(); ++i)
        ASSERT_EQ(seqs[i], i % 256) << i;
    EXPECT_TRUE(mach->GetLastSent("Test File").isValid());
}

// --- reports ------------------------------------------------------------------------------------

// A Sharp 600 report as the read asks of it: its name, file, job code and the answers a
// real report class gives (print wait, where its frames end).
struct TcpReport : tEcrRptSharpTest {
    QString name = QStringLiteral("Sharp Test");
    int file = 0x31;
    QString job = QStringLiteral("50");
    int fixedWait = 0;      // else 36 ticks a row
    int frames = 0;
    int allocFile = 0;
    QString GetReportName() const override { return name; }
    int GetFileNumber() const override { return file; }
    int RequestParamLength() const override { return 20; }
    QString GetReportJobCode() const override { return job; }
    int PrintWaitTicks(int rows) const override { return fixedWait ? fixedWait : 36 * rows; }
    int ReadFrameCount() const override { return frames; }
    int ReadFramesByAllocation() const override { return allocFile; }
    QString fault;          // why no request can be built
    QString RequestFault() const override { return fault; }
};

// The report's frames: 'C' with the header, a 0x04 for each record but the last, 'D'.
QList<QByteArray> reportFrames(int records)
{
    QList<QByteArray> out{reply(Ack), reply(FirstOfMany, "/HDR1/")};
    for (int i = 1; i <= records; ++i)
        out << reply(i == records ? LastData : MoreData, data(QByteArray::number(i) + ",ITEM;"), quint8(i));
    return out;
}

// A register that answers a read with `records` records, its RJE and consolidation with
// `rje`, its status with 00.
Peer registerWith(int records, quint8 rje = AckEnd, quint8 consolidation = AckEnd)
{
    return [=](const Frame& f) -> QList<QByteArray> {
        if (f.type != Command)
            return {};
        if (f.body.startsWith("/20-"))
            return reportFrames(records);
        if (f.body.startsWith("/32-30/"))
            return {reply(consolidation)};
        if (f.body.startsWith("/32-") || f.body.startsWith("/31-"))
            return {reply(rje)};
        if (f.body.startsWith("/99-"))
            return {reply(StatusReply, QByteArray(4, '\0') + "0000")};
        return {};
    };
}

// A stand-alone read: the request, the frames into the poll (whatever their cut), the RJE
// with the register's print wait counted down, the status check.
TEST_F(SharpTcpIpTest, AReportIsReadStoredAndPrinted)
{
    for (const Cut c : {Cut::Whole, Cut::Bytes, Cut::Joined}) {
        SCOPED_TRACE(int(c));
        cut = c;
        pcFrames.clear();
        const qsizetype mark = log.lines().size();
        peer = registerWith(3);
        auto item = poll(std::make_unique<TcpReport>());
        ASSERT_EQ(run(*item), kJobDone) << logSince(mark).toStdString();
        EXPECT_EQ(commands(), (QStringList{"/20-00/31///11000000000000000000/", "/32-00/0150////07/", "/99-00/"}));
        EXPECT_EQ(reportRows(*item->Rpt).mid(reportRows(*item->Rpt).size() - 3), (QStringList{"1=ITEM", "2=ITEM", "3=ITEM"}));
        // three rows printed: 108 ticks, counted down from the second 18-tick step
        EXPECT_TRUE(logSince(mark).contains("Waiting for register  4 3 2 1 0")) << logSince(mark).toStdString();
        EXPECT_TRUE(logSince(mark).contains("PPPPE")) << logSince(mark).toStdString();
        EXPECT_EQ(item->Rpt->TransferMode, 2);
    }
}

// What the register prints decides the wait after the RJE: a row count times the report's
// ticks a row, or its fixed time; a report not printed waits for nothing, its RJE sent all
// the same (an X read's is "32-30", as the consolidation's).
TEST_F(SharpTcpIpTest, ThePrintWaitFollowsTheReportAndItsRows)
{
    const struct {
        const char* what;
        int fixedWait;
        int printType, mode;
        const char* logged;        // nullptr: no countdown
        const char* rje;           // after the read, before the status check
    } cases[] = {
        {"Hourly: 3 ticks a row, one pause", 30, 0, 0, nullptr, "/32-00/0150////07/"},
        {"Daily Net: 180 ticks", 180, 0, 1, "Waiting for register  8 7 6 5 4 3 2 1 0", "/32-01/0150////07/"},
        {"Department: 36 ticks a row", 0, 0, 0, "Waiting for register  18 17 16", "/32-00/0150////07/"},
        {"not printed, Z", 0, 3, 1, nullptr, "/32-31/0150////07/"},
        {"not printed, X", 0, 3, 0, nullptr, "/32-30/0150////07/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pcFrames.clear();
        const qsizetype mark = log.lines().size();
        peer = registerWith(10);
        auto rpt = std::make_unique<TcpReport>();
        rpt->fixedWait = c.fixedWait;
        rpt->SetOption(ReportOption::PrintType, c.printType);
        rpt->SetOption(ReportOption::Mode, c.mode);
        auto item = poll(std::move(rpt));
        ASSERT_EQ(run(*item), kJobDone) << logSince(mark).toStdString();
        EXPECT_EQ(commands().mid(1), (QStringList{c.rje, "/99-00/"}));
        EXPECT_EQ(logSince(mark).contains("Waiting for register"), c.logged != nullptr) << logSince(mark).toStdString();
        EXPECT_TRUE(!c.logged || logSince(mark).contains(c.logged)) << logSince(mark).toStdString();
    }
}

// Each limit of a read to its count, and each failure fails the read: a consolidation
// refused, a register that stops.
TEST_F(SharpTcpIpTest, EachReadLimitToItsCount)
{
    const struct {
        const char* what;
        bool inLine;
        Peer peer;
        QStringList commands;
        int pollRows;
        const char* logged;
    } cases[] = {
        {"request unanswered", false, {}, QStringList(6, "/20-00/31///11000000000000000000/"), 0,
         "The register did not answer"},
        {"frames stop", false,
         [](const Frame&) { return QList<QByteArray>{reply(Ack), reply(FirstOfMany, "/HDR1/")}; },
         {"/20-00/31///11000000000000000000/"}, 0, "The register stopped sending the report"},
        {"data before the header", false,
         [](const Frame&) { return QList<QByteArray>{reply(Ack), reply(LastData, data("1,A;"))}; },
         {"/20-00/31///11000000000000000000/"}, 0, "did not begin with its header"},
        {"consolidation refused", true, registerWith(2, AckEnd, NakEnd), {"/32-30/1150///000012/07/"}, 0,
         "Consolidation Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tables->define(c.inLine, 1, 0, {}, {12, 23});
        pcFrames.clear();
        const qsizetype mark = log.lines().size();
        peer = c.peer;
        auto rpt = std::make_unique<TcpReport>();
        rpt->SetConsolidateFlag(3, c.inLine ? 1 : 0);
        auto item = poll(std::move(rpt));
        const int before = int(reportRows(*item->Rpt).size());
        EXPECT_EQ(run(*item), kJobFailed) << logSince(mark).toStdString();
        EXPECT_EQ(commands(), c.commands);
        EXPECT_EQ(reportRows(*item->Rpt).size() - before, c.pollRows);
        EXPECT_TRUE(logSince(mark).contains(c.logged)) << logSince(mark).toStdString();
    }
}

// The RJE after the poll is stored neither stores nor fails it: refused or unanswered (sent
// again three times) it is logged, and the read ends done after its status check. A Z whose
// RJE was refused says the register did not reset the report.
TEST_F(SharpTcpIpTest, ARefusedOrUnansweredRjeLeavesTheReadDone)
{
    const QString read = "/20-00/31///11000000000000000000/";
    const struct {
        const char* what;
        std::optional<quint8> rjeAnswer;   // none: no answer
        int mode;
        QStringList commands;
        QStringList logged;
    } cases[] = {
        {"X refused", NakEnd, 0, {read, "/32-00/0150////07/", "/99-00/"}, {"RJE Refused"}},
        {"Z refused", NakEnd, 1, {read, "/32-01/0150////07/", "/99-00/"},
         {"RJE Refused", "The register did not reset the report"}},
        {"X unanswered", std::nullopt, 0, QStringList{read} + QStringList(4, "/32-00/0150////07/") + QStringList{"/99-00/"},
         {"RJE Failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pcFrames.clear();
        const qsizetype mark = log.lines().size();
        peer = [&c](const Frame& f) -> QList<QByteArray> {
            if (f.type == Command && f.body.startsWith("/32-"))
                return c.rjeAnswer ? QList<QByteArray>{reply(*c.rjeAnswer, {}, 0)} : QList<QByteArray>{};
            return registerWith(2)(f);
        };
        auto rpt = std::make_unique<TcpReport>();
        rpt->SetOption(ReportOption::Mode, c.mode);
        auto item = poll(std::move(rpt));
        const int before = int(reportRows(*item->Rpt).size());
        EXPECT_EQ(run(*item), kJobDone) << logSince(mark).toStdString();
        EXPECT_EQ(commands(), c.commands);
        EXPECT_EQ(reportRows(*item->Rpt).size() - before, 2) << "the poll is stored";
        for (const QString& text : c.logged)
            EXPECT_TRUE(logSince(mark).contains(text)) << text.toStdString() << "\n" << logSince(mark).toStdString();
        EXPECT_EQ(logSince(mark).contains("did not reset"), c.mode == 1 && c.rjeAnswer);
    }
}

// An X read not printed at the register: its RJE goes all the same, framed as every command.
// Worked from the frame layout: body "/32-30/" + place "0150" (not in line, the daily area,
// job code 50) + "////07/" (no range, no satellites, "07"), 18 bytes; length 22 (00 16),
// address 114 (72), sequence 0 (each RJE starts it again), type 00, 00. The byte sum is
// 136 for the six bytes of head and 875 for the body, 1,011 in all: 1011 mod 255 = 246,
// 1011 div 255 = 3, and 246 - 3 = 243 (F3) is the check byte.
TEST_F(SharpTcpIpTest, AnXReadNotPrintedSendsItsRjeAllTheSame)
{
    peer = registerWith(1);
    auto rpt = std::make_unique<TcpReport>();
    rpt->SetOption(ReportOption::PrintType, 3);
    rpt->SetOption(ReportOption::Mode, 0);
    auto item = poll(std::move(rpt));
    ASSERT_EQ(run(*item), kJobDone) << log.text().toStdString();
    const QByteArray rje = QByteArray::fromHex("0016720000") + QByteArray(1, '\0') + "/32-30/0150////07/" + QByteArray::fromHex("F3");
    EXPECT_TRUE(wire.contains(rje)) << wire.toHex(' ').toStdString();
    EXPECT_FALSE(log.text().contains("Waiting for register")) << "nothing printed, nothing waited for";
}

// An in-line master with satellite rows 12, 23, 34 and terminals 3 and 5 chosen: the
// consolidation first, then the read of what it gathered, the RJE of a stand-alone master
// ("RegisterIs" 0) with no satellites, and the status check.
TEST_F(SharpTcpIpTest, AnInLineMasterConsolidatesBeforeTheRead)
{
    tables->define(true, 0, 0, {}, {12, 23, 34});
    peer = registerWith(1);
    auto rpt = std::make_unique<TcpReport>();
    rpt->name = QStringLiteral("Hourly");
    rpt->file = 0x61;
    rpt->job = QStringLiteral("60");
    rpt->SetConsolidateFlag(3, 1);
    rpt->SetConsolidateFlag(5, 1);
    auto item = poll(std::move(rpt));
    ASSERT_EQ(run(*item), kJobDone) << log.text().toStdString();
    EXPECT_EQ(commands(), (QStringList{"/32-30/1160///000012,000034/07/", "/20-00/61///10100000000000000000/",
                                       "/32-00/0160////07/", "/99-00/"}));
    EXPECT_TRUE(log.text().contains("Consolidating Hourly")) << log.text().toStdString();
}

// Where the frames end is the report's: after a count of frames (the markdown's header and
// data for each key: the first header and the data kept), or after the servers the file
// allocation counts (no last frame needed); without that count the read fails before a byte.
TEST_F(SharpTcpIpTest, AReadEndsWhereTheReportSays)
{
    {
        SCOPED_TRACE("by count");
        peer = [](const Frame& f) -> QList<QByteArray> {
            if (f.type != Command || !f.body.startsWith("/20-"))
                return f.type == Command ? registerWith(0)(f) : QList<QByteArray>{};
            QList<QByteArray> out{reply(Ack)};
            for (int key = 1; key <= 3; ++key)
                out << reply(FirstOfMany, "/HDR1/") << reply(LastData, data(QByteArray::number(key) + ",KEY;"));
            return out;
        };
        auto rpt = std::make_unique<TcpReport>();
        rpt->frames = 6;
        rpt->job.clear();
        auto item = poll(std::move(rpt));
        ASSERT_EQ(run(*item), kJobDone) << log.text().toStdString();
        EXPECT_EQ(reportRows(*item->Rpt), (QStringList{"1=KEY", "2=KEY", "3=KEY"}));
    }
    {
        SCOPED_TRACE("by the allocation");
        tables->define(false, 1, 0, {81}, {}, false, {{81, 2}});
        peer = [](const Frame& f) -> QList<QByteArray> {
            if (f.type == Command && f.body.startsWith("/20-"))
                return {reply(Ack), reply(FirstOfMany, "/HDR1/"), reply(MoreData, data("1,ANN;"), 1),
                        reply(MoreData, data("2,BOB;"), 2)};
            return f.type == Command ? registerWith(0)(f) : QList<QByteArray>{};
        };
        auto rpt = std::make_unique<TcpReport>();
        rpt->name = QStringLiteral("Server");
        rpt->file = 0x52;
        rpt->job = QStringLiteral("40");
        rpt->allocFile = 81;
        rpt->SetConsolidateFlag(3, 1);
        auto item = poll(std::move(rpt));
        pcFrames.clear();
        ASSERT_EQ(run(*item), kJobDone) << log.text().toStdString();
        EXPECT_EQ(reportRows(*item->Rpt).mid(3), (QStringList{"1=ANN", "2=BOB"}));
        // read alone, its RJE in mode 1: no satellites
        EXPECT_EQ(commands(), (QStringList{"/20-00/52///11000000000000000000/", "/32-00/0140////07/", "/99-00/"}));

        tables->define(false, 1, 0, {}, {});
        pcFrames.clear();
        const qsizetype mark = log.lines().size();
        EXPECT_EQ(run(*item), kJobFailed);
        EXPECT_TRUE(commands().isEmpty());
        EXPECT_TRUE(logSince(mark).contains("Save File Allocations from the register first")) << logSince(mark).toStdString();
    }
}

// A report whose request depends on a file the machine never saved fails before any byte.
TEST_F(SharpTcpIpTest, AReportWithoutItsRequestFailsBeforeAnyByte)
{
    peer = registerWith(3);
    auto rpt = std::make_unique<TcpReport>();
    rpt->fault = QStringLiteral("PLU/UPC is not in the file allocation; save File Allocations first");
    auto item = poll(std::move(rpt));
    const qsizetype mark = log.lines().size();
    EXPECT_EQ(run(*item), kJobFailed);
    EXPECT_TRUE(commands().isEmpty()) << commands().join('|').toStdString();
    EXPECT_TRUE(logSince(mark).contains("save File Allocations first")) << logSince(mark).toStdString();
}

}  // namespace
