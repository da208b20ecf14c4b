// The Casio 6500 module against the simulated register: on the in-memory line with the fake
// clock, each job's frames byte for byte, the register's faults met and every wait bounded
// with one result a job; then a log-on and a save over a pseudo-terminal in real time.
#include "protocols/casio/tdmcommcasio.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/testing/commtestbed.h"
#include "engine/testing/recordgolden.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/line/serialline.h"
#include "platform/testing/waitfor.h"
#include "tools/simulator/casio6500dialect.h"
#include "tools/simulator/simulatorcore.h"

namespace tdmcommcasiotest {

const int kFailed = int(CommResult::mpmFailed), kLoggedOn = int(CommResult::mpmSuccessful),
          kDone = int(CommResult::mpmPollSuccessful);

QByteArray bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// What the PC sends in a save, frame by frame, as the register's documentation lists them.
const QByteArray kFileRequest = bytes("AAFD011B000400021500090081") + "n:*:FILE0004   :" + bytes("003AB0");
const QByteArray kEnquiry = bytes("AAFD01040004000157");
const QByteArray kDataRequest = bytes("AAFD0131000400022B00020081") + "c:D:*:" + bytes("010000003AFFFFFFFF3A813A013A")
                                + "FILE0004   :" + bytes("00003A2D003AAF00E5");
const QByteArray kBlockRequests = bytes("AAFD0109000400030300030081D9" "AAFD0109000400040300030081DE"
                                        "AAFD0109000400050300030081DF" "AAFD0109000400060300030081DC"
                                        "AAFD0109000400070300030081DD" "AAFD0109000400080300030081D2"
                                        "AAFD0109000400090300030081D3");
const QByteArray kClosing = bytes("AAFD010B0004000A05000400810000D3");

// Seven blocks of the test department file: block number (2 bytes), then one record of
// department number (2), description (12) and price (4), numbers little-endian.
QList<QByteArray> departmentBlocks()
{
    return {
        bytes("0100" "0100") + "BREAD       " + bytes("64000000"),
        bytes("0200" "0200") + "MILK        " + bytes("C8000000"),
        bytes("0300" "0300") + "EGGS        " + bytes("2C010000"),
        bytes("0400" "0400") + "FRUIT       " + bytes("90010000"),
        bytes("0500" "0500") + "MEAT        " + bytes("F4010000"),
        bytes("0600" "0600") + "FISH        " + bytes("58020000"),
        bytes("0700" "0700") + "TOYS        " + bytes("FFFFFFFF"),
    };
}

const Rows kDepartments{{1, "BREAD", 100}, {2, "MILK", 200}, {3, "EGGS", 300},
                        {4, "FRUIT", 400}, {5, "MEAT", 500}, {6, "FISH", 600},
                        {7, "TOYS", -1}};

class TdmCommCasioTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        mach = machine();
        mach->BaudRate = 9600;
        pair.host().open();
        pair.device().open();
    }
    void TearDown() override
    {
        module.reset();
        core.reset();
        CommTestBed::TearDown();
    }
    // The register (with `faults`) on the device end, the module on the host end.
    void serve(sim::FaultPlan faults = {})
    {
        sim::Fixture fixture;
        fixture.setBlocks(QStringLiteral("file-FILE0004"), departmentBlocks());
        auto made = std::make_unique<sim::Casio6500Dialect>();
        dialect = made.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(made), fixture, faults, clock);
        core->serve(pair.device());
        QObject::connect(&pair.device(), &platform::Line::received, [this](const QByteArray& b) { wire += b; });
        log = std::make_unique<tCommLog>();
        module = std::make_unique<TdmCommCasio>();
        module->Create(*log, 0, 0, pair.host(), *mach, [this](int code) { results << code; }, clock);
    }
    std::unique_ptr<tCommItem> save()
    {
        auto dept = std::make_unique<tEcrPrgTestDept>();
        dept->SetMachine(mach->Context());
        return saveJob(std::move(dept));
    }
    // Moves the clock until a result arrives or `limit` ticks passed; the ticks it took.
    int runToResult(int limit)
    {
        settle();
        int t = 0;
        for (; t < limit && results.isEmpty(); ++t) {
            advance(1);
            settle();
        }
        return t;
    }
    Rows departments()
    {
        tEcrPrgTestDept dept;
        dept.SetMachine(mach->Context());
        auto table = dept.Machine().OpenPrgTable(dept);
        return ReadRows(*table, {"DeptNumber", "Description", "Price"});
    }
    int logOn()
    {
        module->StartLogOn();
        runToResult(2000);
        const int code = results.value(0);
        results.clear();
        wire.clear();
        return code;
    }

    std::unique_ptr<tCommMachine> mach;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::Casio6500Dialect* dialect = nullptr;
    std::unique_ptr<tCommLog> log;
    std::unique_ptr<TdmCommCasio> module;
    QList<int> results;
    QByteArray wire;
};

// The log-on is the enquiry and its acknowledgement; the save is the documented run of
// frames, seven blocks into the table, and a second save starts again from the first block.
TEST_F(TdmCommCasioTest, LogsOnAndSavesTheSevenBlocksTwice)
{
    serve();
    module->StartLogOn();
    runToResult(2000);
    EXPECT_EQ(results, QList<int>{kLoggedOn});
    EXPECT_EQ(wire.toHex(' ').toStdString(), kEnquiry.toHex(' ').toStdString());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        results.clear();
        wire.clear();
        auto job = save();
        module->RunJob(*job);
        runToResult(2000);
        EXPECT_EQ(results, QList<int>{kDone}) << log->text().toStdString();
        EXPECT_EQ(wire.toHex(' ').toStdString(),
                  (kFileRequest + kEnquiry + kDataRequest + kBlockRequests + kClosing).toHex(' ').toStdString());
        EXPECT_EQ(departments(), kDepartments);
    }
}

// The register's faults: each job ends once, within its bound, good when the register came
// through and failed when it did not, with the table as it was.
TEST_F(TdmCommCasioTest, TheRegistersFaultsEndEachJobOnceWithinItsBound)
{
    struct Case {
        const char* name;
        sim::FaultPlan faults;
        std::function<void(sim::Casio6500Dialect&)> set;
        int result;
        int blockRequests;   // requests for blocks the register got
        int boundTicks;
    };
    // replies: 1 the log-on's ack, 2 the file request's, 3 the enquiry's, 4 the data request's, 5.. blocks
    const int wait = TdmCommCasio::kWaitTicks + TdmCommBase::LineTicksFor(4101, 9600);
    const Case cases[] = {
        {"silence after the file request", {.silentFromReply = 2}, {}, kFailed, 0, 4 * (wait + 6)},
        {"the file request's ack lost once", {.silentFromReply = 2, .silentReplies = 1}, {}, kDone, 7, 2 * wait + 200},
        {"the enquiry's ack with a bad check", {.corruptReply = 3, .corruptOffset = -1}, {}, kDone, 7, 2 * wait + 200},
        {"silence at the data request", {.silentFromReply = 4}, {}, kFailed, 0, 4 * (wait + 21)},
        {"silence from the third block", {.silentFromReply = 7}, {}, kFailed, 3, 5 * (wait + 18) + 100},
        {"a block with a bad check", {}, [](sim::Casio6500Dialect& d) { d.setBadCheckBlock(2); }, kDone, 8, 400},
        {"a stray byte (NAK) before a block", {}, [](sim::Casio6500Dialect& d) { d.setStrayByteBlock(3); }, kDone, 7, 400},
        {"a block cut short", {}, [](sim::Casio6500Dialect& d) { d.setShortBlock(4); }, kDone, 8, wait + 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module.reset();
        results.clear();
        {
            tEcrPrgTestDept dept;
            dept.SetMachine(mach->Context());
            dept.Machine().OpenPrgTable(dept)->emptyTable();
        }
        serve(c.faults);
        if (c.set)
            c.set(*dialect);
        ASSERT_EQ(logOn(), kLoggedOn);
        auto job = save();
        module->RunJob(*job);
        const int ticks = runToResult(20000);
        ASSERT_EQ(results, QList<int>{c.result}) << log->text().toStdString();
        EXPECT_LE(ticks, c.boundTicks);
        EXPECT_EQ(dialect->requests().filter(QStringLiteral("block")).size(), c.blockRequests);
        EXPECT_EQ(departments(), c.result == kDone ? kDepartments : Rows{});
        runToResult(3000);
        EXPECT_EQ(results.size(), 1) << "one result a job";
    }
}

// A register that never answers the log-on: the enquiry goes again on each time-out, from
// 157 when the line shows CTS off, and the log-on fails after the 500th.
TEST_F(TdmCommCasioTest, ASilentRegisterFailsTheLogOnAfterItsRetries)
{
    serve({.silentFromReply = 1});
    pair.host().setModemSignals({platform::SignalState::Off, platform::SignalState::On, platform::SignalState::On});
    module->StartLogOn();
    runToResult(400 * (TdmCommCasio::kLogOnLongestTicks + 100));
    EXPECT_EQ(results, QList<int>{kFailed});
    EXPECT_EQ(dialect->requests().size(), 1 + TdmCommCasio::kLogOnRetries - TdmCommCasio::kCtsOffRetries);
    EXPECT_TRUE(log->text().contains("Too Many Retries"));
}

// The send, the report job and the save of a file the register does not give end at once as
// failed, nothing sent.
TEST_F(TdmCommCasioTest, JobsTheRegisterCannotDoFailAtOnceWithTheirReason)
{
    serve();
    ASSERT_EQ(logOn(), kLoggedOn);
    auto send = sendJob(std::make_unique<tEcrPrgTestDept>());
    module->RunJob(*send);
    runToResult(1);
    auto poll = pollJob();
    module->RunJob(*poll);
    runToResult(1);
    auto other = saveJob(std::make_unique<tEcrPrgTestPlu>(true));
    module->RunJob(*other);
    runToResult(1);
    EXPECT_EQ(results, (QList<int>{kFailed, kFailed, kFailed}));
    EXPECT_TRUE(wire.isEmpty());
    EXPECT_TRUE(log->text().contains("\"PLU Changes Only\" is never saved from the register")) << log->text().toStdString();
    EXPECT_TRUE(log->text().contains("takes no programs from the PC")) << log->text().toStdString();
    EXPECT_TRUE(log->text().contains("is not polled for reports")) << log->text().toStdString();
}

// Over a pseudo-terminal in real time (ticks ten times faster): the log-on and the save.
TEST_F(TdmCommCasioTest, LogsOnAndSavesOverAPseudoTerminal)
{
    platform::ScopedTickSpeed speed{10};
    sim::Fixture fixture;
    fixture.setBlocks(QStringLiteral("file-FILE0004"), departmentBlocks());
    sim::SimulatorCore register6500(std::make_unique<sim::Casio6500Dialect>(), fixture);
    platform::SerialLine line(register6500.openPty());
    line.open();
    ASSERT_TRUE(line.isOpen());
    log = std::make_unique<tCommLog>();
    module = std::make_unique<TdmCommCasio>();
    module->Create(*log, 0, 0, line, *mach, [this](int code) { results << code; },
                   platform::SystemTickClock::instance());
    module->StartLogOn();
    ASSERT_TRUE(platform::waitFor([this] { return !results.isEmpty(); }, 20000));
    auto job = save();
    module->RunJob(*job);
    ASSERT_TRUE(platform::waitFor([this] { return results.size() == 2; }, 20000)) << log->text().toStdString();
    EXPECT_EQ(results, (QList<int>{kLoggedOn, kDone})) << log->text().toStdString();
    EXPECT_EQ(departments(), kDepartments);
    module.reset();
}

}  // namespace tdmcommcasiotest
