// The Sharp TCP/IP module against a scripted register on the in-memory line and the fake
// clock: frames stored and replayed in order whatever the cut of the stream, each limit to
// its count, refusals and bad frames failing the job, the skips that move no file, and the
// program RJE with the status check of an in-line master.
#include "protocols/sharp/tdmcommsharptcpip.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "platform/table/tablesession.h"
#include "protocols/sharp/testing/sharptestbed.h"

#include <functional>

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

class SharpTcpIpTest : public CommTestBed {
protected:
    enum class Cut { Whole, Bytes, Joined };
    using Peer = std::function<QList<QByteArray>(const Frame& pcFrame)>;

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

    static QByteArray reply(quint8 type, const QByteArray& body = {}, quint8 seq = 0)
    {
        return frame(kAddress, seq, type, body);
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

// Report jobs are not built on this line: they fail at once, not on the session's watchdog.
TEST_F(SharpTcpIpTest, AReportJobFailsAtOnceSayingSo)
{
    tCommItem item;
    item.ActionType = int(ActionType::PollRegister);
    item.Rpt = std::make_unique<tEcrRptSharpTest>();
    module->RunJob(item);
    settle();
    EXPECT_EQ(results, QList<int>{kJobFailed});
    EXPECT_TRUE(log.text().contains("Reports are not read over TCP/IP yet")) << log.text().toStdString();
    EXPECT_TRUE(wire.isEmpty());
}

// A send to an in-line master with automatic download: the burst, 0x81, the program RJE with
// the file code, the wait, the status check; an in-line error is only logged, a refused RJE
// fails the send after its status check.
TEST_F(SharpTcpIpTest, AnInLineMasterGetsTheRjeAndTheStatusCheck)
{
    const struct {
        const char* what;
        quint8 rjeAnswer;
        int result;
        const char* logged;
    } cases[] = {
        {"taken", AckEnd, kJobDone, " INLINE ERROR "},
        {"refused", NakEnd, kJobFailed, "RJE Failed"},
    };
    fillTestFile({{1, "APPLE"}, {2, "PEAR"}, {3, "PLUM"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tables->define(true, 1, 0, {}, {1, 2, 3}, true);
        pcFrames.clear();
        peer = [&c](const Frame& f) -> QList<QByteArray> {
            if (f.type == Command && f.body.startsWith("/10-"))
                return {reply(Ack)};
            if (f.type == LastData)
                return {reply(Ack)};
            if (f.type == Command && f.body.startsWith("/31-"))
                return {reply(c.rjeAnswer)};
            if (f.type == Command && f.body.startsWith("/99-"))
                return {reply(StatusReply, QByteArray(4, '\0') + "0005")};
            return {};
        };
        auto item = job(ActionType::SendProgram, std::make_unique<CodedFile>());
        EXPECT_EQ(run(*item, 3000), c.result) << log.text().toStdString();
        EXPECT_EQ(commands(), (QStringList{"/10-01/", "/31-00/4100////00/", "/99-00/"}));
        // the burst: header 0x03 from 0, then 0x04 and 'D' numbered on
        QList<int> burst;
        for (const Frame& f : pcFrames)
            if (isDataType(f.type))
                burst << f.type * 1000 + f.seq;
        EXPECT_EQ(burst, (QList<int>{3000, 4001, 0x44 * 1000 + 2}));
        EXPECT_TRUE(log.text().contains(c.logged)) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains("Status Check"));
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

}  // namespace
