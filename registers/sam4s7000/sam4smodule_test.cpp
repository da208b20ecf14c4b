// The Sam4s module against a scripted register on the in-memory line and the fake clock:
// the blocks a save takes and refuses, what each repeat and wait is bounded by, and the status
// codes that end a job.
#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/memallocation.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/ecrregistry.h"
#include "engine/logfiles.h"
#include "engine/testing/commtestbed.h"
#include "platform/testing/scopedtimezone.h"
#include "protocols/sam4s/samframe.h"
#include "protocols/sam4s/tdmcommsam.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"
#include "registers/sam4s7000/testing/sam4smachine.h"
#include "registers/sam4s7000/testing/sam4stestreport.h"

namespace sam4smoduletest {

// The module hands its results to an int callback, so the enum values are cast once here.
// runToResult() returns 0 when no result came, and a missing result then fails any comparison with
// these.
const int kModuleFailed = int(CommResult::mpmFailed), kModuleDone = int(CommResult::mpmPollSuccessful),
          kModuleLoggedOn = int(CommResult::mpmSuccessful);

// Builds one save block as the register sends it: the block number as two BCD bytes, the file 01,
// the first and last record index low byte first, then the record. groupBlock(3, 0, "ONE") has the
// body 00 03 01 00 00 00 00, "ONE" with nine zero bytes, and 40. The number must stay below 100
// and the index below 256, since each gets one byte here. A name over 12 characters would lengthen
// the record, because leftJustified does not cut.
QByteArray groupBlock(int number, int firstIndex, const QByteArray& name)
{
    QByteArray body;
    // The tens go into the high four bits and the units into the low four: 12 becomes 0x12.
    body += char((number / 10) << 4 | number % 10);
    body.prepend('\0');
    body += QByteArray::fromHex("01");
    body += char(firstIndex);
    // Appended as a char, so a zero byte really goes in; an empty string literal would add
    // nothing. The block holds one record, so the same index follows again as the last one.
    body += '\0';
    body += char(firstIndex);
    body += '\0';
    body += name.leftJustified(12, '\0') + char(0x40);
    return sam4s::frame(body);
}

// A status answer has FF where a data block carries its file number, and the code is the one byte
// after it.
QByteArray statusBlock(char code)
{
    return sam4s::frame(QByteArray::fromHex("0000FF") + code);
}

class Sam4sModuleTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        MakeSam4sMachine(dataFolder(), "REG1", 0, 1);
        mach = machine();
        mach->BaudRate = 9600;
        // Connected before either end opens, so the recording starts with the first byte the
        // module sends.
        QObject::connect(&pair.device(), &platform::Line::received, [this](const QByteArray& b) { wire += b; });
        pair.host().open();
        pair.device().open();
        module = std::make_unique<TdmCommSam>();
        // Results are collected in a list, not a single value, so a test can tell "none yet" from
        // a code and see that a job is still running.
        module->Create(log, 0, 0, pair.host(), *mach, [this](int code) { results << code; }, clock);
    }
    void TearDown() override
    {
        // The module was created on the line and the clock of the test bed, so it has to go before
        // the base class takes these down.
        module.reset();
        CommTestBed::TearDown();
    }

    std::unique_ptr<tCommItem> saveGroup()
    {
        return saveJob(std::make_unique<tEcrPrgSam4s7000Group>());
    }
    // The first settle lets the module's request go out before the answer is written; the second
    // lets the module act on the answer, so a caller can check the wire straight afterwards.
    void answer(const QByteArray& bytes)
    {
        settle();
        pair.device().write(bytes);
        settle();
    }
    // Moves the clock until a result arrives or `limit` ticks passed.
    int runToResult(int limit = 20000)
    {
        // A result that is already on its way is picked up here without moving the clock.
        settle();
        for (int t = 0; t < limit && results.isEmpty(); ++t)
            advance(1);
        // The first result is returned, so a test that runs several jobs must clear `results`
        // between them or it reads the earlier job's code again.
        return results.isEmpty() ? 0 : results.first();
    }
    // Counts in everything recorded since `wire` was last cleared, so a count covers all jobs run
    // since then.
    int countOnWire(const QByteArray& bytes) const { return int(wire.count(bytes)); }
    // The expected frame comes from the same protocol helpers for store 1; the literal bytes are
    // checked in ReportRequestsAreTheRegistersBytes.
    QByteArray request(quint8 command, quint8 data, int from, int to) const
    {
        return sam4s::frame(sam4s::requestBody({command, QByteArray(1, char(data)), from, to}, sam4s::storeAddress(1)));
    }
    // Opens the table anew from the data folder, so it shows what was stored on disk and not what
    // the module holds.
    Rows groupRows()
    {
        platform::Table table(dataFolder(), tEcrPrgSam4s7000Group().GetTableName());
        return ReadRows(table, {"Number", "Description"});
    }

    tCommLog log;
    std::unique_ptr<tCommMachine> mach;
    std::unique_ptr<TdmCommSam> module;
    QList<int> results;
    // Holds the bytes that reached the register's end. What answer() writes goes the other way and
    // is not in here, so an ACK counted in it is one the module sent.
    QByteArray wire;
};

}  // namespace sam4smoduletest

using namespace sam4smoduletest;

TEST_F(Sam4sModuleTest, ASaveTakesBlocksCountingDownDropsARepeatAndFailsOnAGap)
{
    // The block number tells how many blocks are still to come, this one included: 3, 2, 1, then
    // EOT. The second block 3 stands for a register that repeats because it missed the
    // acknowledgement.
    auto save = saveGroup();
    module->RunJob(*save);
    settle();
    EXPECT_EQ(wire, request(0xE0, 1, 1, 1));
    answer(groupBlock(3, 0, "ONE"));
    answer(groupBlock(3, 0, "ONE"));   // our ACK was lost: acknowledged again, not stored
    // after a pause of four ticks
    advance(TdmCommSam::kRepeatAckTicks - 1);
    settle();
    // One tick before the pause ends, the single ACK is still the one for the first copy of block
    // 3.
    EXPECT_EQ(countOnWire(sam4s::control(sam4s::ACK)), 1);
    advance(1);
    settle();
    EXPECT_EQ(countOnWire(sam4s::control(sam4s::ACK)), 2);
    answer(groupBlock(2, 1, "TWO"));
    answer(groupBlock(1, 2, "THREE"));
    answer(sam4s::control(sam4s::EOT));
    EXPECT_EQ(runToResult(), kModuleDone) << log.text().toStdString();
    // Three different blocks and one repeat make four acknowledgements; the closing EOT gets none.
    EXPECT_EQ(countOnWire(sam4s::control(sam4s::ACK)), 4);
    // each block holds one record, numbered by its place in a block of 99
    EXPECT_EQ(groupRows(), (Rows{{1, "ONE"}, {100, "TWO"}, {199, "THREE"}}));

    results.clear();
    auto gap = saveGroup();
    module->RunJob(*gap);
    answer(groupBlock(3, 0, "NEW"));
    // Block 2 is missing between 3 and 1, so the job must fail rather than store a file with a
    // hole in it.
    answer(groupBlock(1, 2, "LOST"));
    EXPECT_EQ(runToResult(), kModuleFailed);
    EXPECT_TRUE(log.text().contains("Block 1 came after block 3")) << log.text().toStdString();
    EXPECT_EQ(groupRows().size(), 3) << "the failed save left the table as it was";
}

TEST_F(Sam4sModuleTest, EveryRepeatIsCountedAndEveryWaitEnds)
{
    // Each row gives the register one answer that it repeats for ever, and the number of requests
    // the module may then send: the first one plus the allowed repeats. The bad block has the byte
    // at offset 5 of the finished frame changed, so its check bytes no longer match.
    const struct {
        const char* what;
        ActionType kind;
        QByteArray answer;       // to every request; empty: silence
        int requests;            // request frames on the wire when the job fails
    } cases[] = {
        {"a silent register", ActionType::SaveProgram, {}, 1 + TdmCommSam::kReceiveTimeouts},
        {"NAK to every request", ActionType::SaveProgram, sam4s::control(sam4s::NAK), 1 + TdmCommSam::kReceiveNaks},
        {"status C for ever", ActionType::SaveProgram, statusBlock('C'), 1 + TdmCommSam::kRequestRepeats},
        {"a bad first block for ever", ActionType::SaveProgram, groupBlock(1, 0, "X").replace(5, 1, "\x7F"),
         1 + TdmCommSam::kReceiveNaks},
        {"send: silence", ActionType::SendProgram, {}, 1 + TdmCommSam::kRequestRepeats},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        wire.clear();
        // Filed anew for each case, so a send has a row to work with whatever the earlier cases
        // did.
        FilePrgTable(*std::make_unique<tEcrPrgSam4s7000Group>(), dataFolder(), {"Number", "Description"}, {{1, "A"}});
        auto item = c.kind == ActionType::SaveProgram ? saveGroup() : sendJob(std::make_unique<tEcrPrgSam4s7000Group>());
        module->RunJob(*item);
        // Both requests name file 1, but the save's ends with registers 1 to 1 and the send's with
        // 1 and 0x24.
        const QByteArray req = c.kind == ActionType::SaveProgram ? request(0xE0, 1, 1, 1) : request(0xF0, 1, 1, 0x24);
        // Each round answers the request that is out and then waits for the next one. Thirty
        // rounds bound the test itself, should the module go on repeating without end.
        for (int round = 0; round < 30 && results.isEmpty(); ++round) {
            if (!c.answer.isEmpty())
                answer(c.answer);
            // Round 0 starts with one request on the wire and so runs until there are two. For the
            // silent cases nothing is written, and moving the clock to the module's time-out is
            // what brings the next request.
            for (int t = 0; t < 2000 && results.isEmpty() && countOnWire(req) <= round + 1; ++t)
                advance(1);
        }
        EXPECT_EQ(runToResult(), kModuleFailed);
        // An exact count: one request fewer would mean giving up early, one more a repeat that was
        // not counted.
        EXPECT_EQ(countOnWire(req), c.requests);
    }
}

// Each case answers the job's first request with a status block, so the code alone decides the
// result. The codes in brackets are the character's decimal value: '3' is 0x33 and is logged as
// [51].
TEST_F(Sam4sModuleTest, StatusCodesEndTheJobAsTheyMean)
{
    const struct {
        const char* what;
        ActionType kind;
        char code;
        int result;
        const char* logged;
    } cases[] = {
        {"save of a file the register lacks", ActionType::SaveProgram, 'E', kModuleDone, "Allocation Error"},
        {"save refused", ActionType::SaveProgram, '3', kModuleFailed, "[51]"},
        {"send answered done", ActionType::SendProgram, '7', kModuleDone, "[55]"},
        {"send refused", ActionType::SendProgram, '8', kModuleFailed, "[56]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        FilePrgTable(*std::make_unique<tEcrPrgSam4s7000Group>(), dataFolder(), {"Number", "Description"}, {{1, "A"}});
        auto item = c.kind == ActionType::SaveProgram ? saveGroup() : sendJob(std::make_unique<tEcrPrgSam4s7000Group>());
        module->RunJob(*item);
        answer(statusBlock(c.code));
        EXPECT_EQ(runToResult(), c.result);
        // The log runs on over the cases, so each row looks for a text that differs from those of
        // the other rows.
        EXPECT_TRUE(log.text().contains(c.logged)) << log.text().toStdString();
    }
    EXPECT_EQ(groupRows(), (Rows{{1, "A"}})) << "no save stored anything";
}

TEST_F(Sam4sModuleTest, TheLogOnIsGoodOnlyWithAnAllocationStored)
{
    module->StartLogOn();
    // The EOT comes with no block before it: the transfer ends properly, yet there is nothing to
    // store, and the log-on has to fail.
    answer(sam4s::control(sam4s::EOT));   // an empty allocation
    EXPECT_EQ(runToResult(), kModuleFailed);
    EXPECT_TRUE(log.text().contains("The register sent no memory allocation")) << log.text().toStdString();

    results.clear();
    module->StartLogOn();
    // One allocation record of zeros, sent below as block 1 of file F1 with first and last index
    // 0.
    QByteArray record(110, '\0');
    record[37] = 5;   // five price levels
    answer(sam4s::frame(QByteArray::fromHex("0001" "F1" "0000" "0000") + record));
    answer(sam4s::control(sam4s::EOT));
    EXPECT_EQ(runToResult(), kModuleLoggedOn) << log.text().toStdString();
    // Read back through the machine's context and not from the module, which shows that the
    // allocation was stored where later jobs look for it.
    EXPECT_EQ(MemAlloc::Read(mach->Context()).PriceLevels(), 5);
}

TEST_F(Sam4sModuleTest, AMachineOfAnotherModelGetsNoByte)
{
    // The module was created on this machine in SetUp, so the register object is taken away after
    // that and must be missed when the job starts.
    mach->Ecr.reset();
    auto save = saveGroup();
    module->RunJob(*save);
    EXPECT_EQ(runToResult(), kModuleFailed);
    EXPECT_TRUE(wire.isEmpty());
    EXPECT_TRUE(log.text().contains("Bad Machine Type"));
}

TEST_F(Sam4sModuleTest, ASentBlockGoesTenTimesMoreAtMostAndItsFramesCountDown)
{
    FilePrgTable(*std::make_unique<tEcrPrgSam4s7000Group>(), dataFolder(), {"Number", "Description"}, {{1, "A"}});
    auto send = sendJob(std::make_unique<tEcrPrgSam4s7000Group>());
    module->RunJob(*send);
    // The register accepts the send request; the data block goes out in reply.
    answer(sam4s::control(sam4s::ACK));
    // one block of one record: numbered 0 (none after it), the record's index 0 twice
    const QByteArray block = sam4s::frame(QByteArray::fromHex("0000" "01" "0000" "0000") + QByteArray("A").leftJustified(12, '\0') + '\0');
    EXPECT_EQ(countOnWire(block), 1);
    // More NAKs are offered than the module may take, and the loop stops at the first result, so
    // the module's own limit ends the job.
    for (int i = 0; i < 20 && results.isEmpty(); ++i)
        answer(sam4s::control(sam4s::NAK));
    EXPECT_EQ(runToResult(), kModuleFailed);
    EXPECT_EQ(countOnWire(block), 1 + TdmCommSam::kSendNaks);
}

// At 4,800 baud a whole block takes about five seconds on the line: the wait for the first
// one covers it on top of the register's own five seconds.
TEST_F(Sam4sModuleTest, TheWaitForABlockCoversItsTimeOnTheLine)
{
    // The current format is read and changed in one field, so the other line settings stay as they
    // were.
    platform::LineFormat slow = pair.host().format();
    slow.baud = 4800;
    pair.host().setFormat(slow);
    auto save = saveGroup();
    module->RunJob(*save);
    settle();
    const QByteArray req = request(0xE0, 1, 1, 1);
    // The allowance is the line time of twice the largest block.
    const int lineTicks = module->LineTicks(2 * TdmCommSam::kMaxBlockBytes);
    // At 18 ticks a second, five seconds are 90 ticks.
    EXPECT_GT(lineTicks, 90);
    // One tick short of the whole wait, the request must not have gone again. The two ticks moved
    // below then reach one past the end.
    advance(TdmCommSam::kRequestTicks + lineTicks - 1);
    settle();
    EXPECT_EQ(countOnWire(req), 1);
    advance(2);
    settle();
    EXPECT_EQ(countOnWire(req), 2);
}

namespace sam4smoduletest {

// Takes the file number from the constructor, so the one test report can stand for any register
// file in the request tests.
class FileReport : public tEcrRptSam4sTestGroup {
public:
    explicit FileReport(int file) : m_file(file) {}
    int GetFileNumber() const override { return m_file; }

private:
    int m_file;
};

// Builds a poll the module can run: the item owns the report, and the table name is taken from it.
// In the cases below mode 0 is an X read and mode 1 a Z read. Registers are 1 to 1 until a test
// sets others on the returned item.
std::unique_ptr<tCommItem> pollOf(int file, int mode, int printType = 0, int area = 0)
{
    auto item = std::make_unique<tCommItem>();
    item->ActionType = int(ActionType::PollRegister);
    item->Rpt = std::make_unique<FileReport>(file);
    item->Rpt->SetOption(ReportOption::Mode, mode);
    item->Rpt->SetOption(ReportOption::PrintType, printType);
    item->Rpt->SetOption(ReportOption::AreaToPoll, area);
    item->Rpt->SetOption(ReportOption::FromRegister, 1);
    item->Rpt->SetOption(ReportOption::ToRegister, 1);
    item->TableName = item->Rpt->GetTableName();
    return item;
}

// The third byte carries the state: 20 is ready, while the status check test below uses 00 for not
// ready.
const QByteArray kReady = sam4s::frame(QByteArray::fromHex("000020"));

}  // namespace sam4smoduletest

TEST_F(Sam4sModuleTest, ReportRequestsAreTheRegistersBytes)
{
    const struct {
        const char* what;
        int file, mode, printType, area;
        QByteArray first;   // the first frame on the wire
        // Defaults for the rows that leave the registers out; the last row alone sets its own.
        int from = 1, to = 1;
    } cases[] = {
        {"195, print type 1, area 2, X", 195, 0, 1, 2,
         QByteArray::fromHex("1002C1" "0000000000000D" "0000000000000000000000000000000000000000000000" "000001" "0101"
                             "1003" "9564")},
        {"49, Z: no consolidation", 49, 1, 0, 0, sam4s::frame(QByteArray::fromHex("D131" "000001" "0101"))},
        {"print type 3, area 1: code 19", 190, 1, 3, 1,
         sam4s::frame(QByteArray::fromHex("C0" "0013") + QByteArray(28, '\0') + QByteArray::fromHex("000001" "0101"))},
        // registers 100 and 159 as A0 and F9; the check worked apart from the module
        {"49, Z, registers 100 to 159", 49, 1, 0, 0, QByteArray::fromHex("1002" "D131" "000001" "A0F9" "1003" "EFDC"), 100, 159},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole of `wire` is compared below, so nothing of the last case may be left in it.
        wire.clear();
        auto poll = pollOf(c.file, c.mode, c.printType, c.area);
        poll->Rpt->SetOption(ReportOption::FromRegister, c.from);
        poll->Rpt->SetOption(ReportOption::ToRegister, c.to);
        module->RunJob(*poll);
        settle();
        // Compared as spaced hex text, so a mismatch prints readable bytes.
        EXPECT_EQ(wire.toHex(' ').toStdString(), c.first.toHex(' ').toStdString());
        // The request was left unanswered. The job is dropped here, before its item goes out of
        // scope and the next one starts.
        module->ResetStep();
    }
}

TEST_F(Sam4sModuleTest, AReadWaitsOnWaitBlocksTakesNowForABadDateAndGoesOnPastStatus8)
{
    auto poll = pollOf(190, 0);
    module->RunJob(*poll);
    answer(statusBlock('8'));   // the last consolidation was not reset: logged, the read goes on
    answer(sam4s::frame(QByteArray::fromHex("0000") + '*'));
    answer(sam4s::frame(QByteArray::fromHex("0000") + '*'));
    // the header: month 13
    answer(sam4s::frame(QByteArray::fromHex("0002BE000000000000" "01" "2024" "13" "01" "1000" "0042")));
    // Blocks count down in a report as well: the header was block 2 and this is block 1. Its
    // record is code 1 and the signed BCD amount 125, where the closing C marks a positive number.
    answer(sam4s::frame(QByteArray::fromHex("0001BE00000100" "0001" "000000125C")));
    answer(sam4s::control(sam4s::EOT));
    answer(sam4s::control(sam4s::ACK));   // the clear flag
    answer(kReady);
    EXPECT_EQ(runToResult(), kModuleDone) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains("Previous Consolidating not reset, possible data loss"));
    EXPECT_TRUE(log.text().contains("**I")) << log.text().toStdString();
    const auto& report = static_cast<tEcrRptSam4s&>(*poll->Rpt);
    // The counter is read as BCD: the bytes 00 42 mean 42, not 0x42, which would be 66.
    EXPECT_EQ(report.SamRptZCounter, 42);
    EXPECT_EQ(report.SamRptHeaderByte, 1);
    EXPECT_LE(qAbs(report.SamRptDateTime.secsTo(QDateTime::currentDateTime())), 60) << "month 13: now";
    const QByteArray trace = ReadWholeFile(logPath("\\SamTrace.txt"));
    EXPECT_TRUE(trace.contains("Consldt-PollSntCmnd-Msg_GotErr") && trace.contains("ReadRpt-PollNextBlk-Msg_GotEot"))
        << trace.toStdString();
}

// The register's date is kept whenever its digits are a date and a time, also when the PC's
// clock skipped that time (the night it goes to summer time): the moment is the one a table
// read gives such a time, moved on by the gap, and the poll's AllPolls row holds it, not the
// poll's own time. Digits that are no date or time give the poll's time. The header block
// carries year (BCD 4), month, day, hour, minute at 12 to 17 and the Z counter at 18; the
// moments in UTC are worked by hand from the zones' rules.
TEST_F(Sam4sModuleTest, TheRegistersDateIsKeptWhenTheClocksSkippedItsTime)
{
    // Default constructed and therefore invalid. Its value is not used; isValid() being false
    // sends the row to the branch that expects the poll's time.
    const QDateTime now;   // the poll's time
    // A skipped time is read with the offset in force before the change: 02:30 on 8 March at UTC-5
    // is 07:30 UTC, shown as 3:30 EDT. So 02:00 and 03:00 give the same moment, 07:00 UTC. In the
    // zone strings the sign is turned round: EST5 lies five hours behind UTC. The zone with the
    // half-hour change reads 02:15 at +10:30, which is 15:45 UTC the day before.
    const struct {
        const char* zone;
        const char* dateDigits;   // yyyy MM dd HH mm
        QDateTime utc;            // invalid: the poll's time
    } cases[] = {
        {"America/New_York", "2026" "03" "08" "0230", {{2026, 3, 8}, {7, 30}, Qt::UTC}},   // 3:30 EDT
        {"EST5EDT,M3.2.0,M11.1.0", "2026" "03" "08" "0230", {{2026, 3, 8}, {7, 30}, Qt::UTC}},
        {"EST5EDT,M3.2.0,M11.1.0", "2026" "03" "08" "0200", {{2026, 3, 8}, {7, 0}, Qt::UTC}},
        {"EST5EDT,M3.2.0,M11.1.0", "2026" "03" "08" "0159", {{2026, 3, 8}, {6, 59}, Qt::UTC}},
        {"EST5EDT,M3.2.0,M11.1.0", "2026" "03" "08" "0300", {{2026, 3, 8}, {7, 0}, Qt::UTC}},
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026" "03" "29" "0130", {{2026, 3, 29}, {1, 30}, Qt::UTC}},   // 2:30 BST
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "2026" "10" "04" "0215", {{2026, 10, 3}, {15, 45}, Qt::UTC}},
        {"EST5EDT,M3.2.0,M11.1.0", "2026" "02" "29" "0230", now},   // no leap year
        {"EST5EDT,M3.2.0,M11.1.0", "2026" "03" "08" "2430", now},
        {"EST5EDT,M3.2.0,M11.1.0", "2026" "03" "08" "0260", now},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.dateDigits);
        // Set before the poll starts and undone at the end of each round, so every date in the
        // round is worked out in the case's zone.
        platform::testing::ScopedTimeZone zone(c.zone);
        results.clear();
        auto poll = pollOf(190, 0);
        module->RunJob(*poll);
        answer(sam4s::control(sam4s::ACK));   // the consolidation
        answer(kReady);
        // The second of margin here and at `after` leaves room for a stored time without its
        // fraction.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // The first piece is made a QByteArray so that the date digits are joined to it before the
        // hex is decoded.
        answer(sam4s::frame(QByteArray::fromHex(QByteArray("0002BE000000000000" "01") + c.dateDigits + "0042")));
        answer(sam4s::frame(QByteArray::fromHex("0001BE00000100" "0001" "000000125C")));
        answer(sam4s::control(sam4s::EOT));
        answer(sam4s::control(sam4s::ACK));   // the clear flag
        answer(kReady);
        ASSERT_EQ(runToResult(), kModuleDone) << log.text().toStdString();
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        const auto& report = static_cast<tEcrRptSam4s&>(*poll->Rpt);
        EXPECT_EQ(report.SamRptZCounter, 42);
        platform::Table polls(reportFolder(), "AllPolls");
        polls.open();
        // The table gains a row with each poll, so the last one belongs to this case. The
        // assertion also stops the test when there is no row to read.
        ASSERT_TRUE(polls.last());
        const QDateTime stored = polls.value("EcrDate").toDateTime();
        if (c.utc.isValid()) {
            // Moments are compared in UTC, because a local time near the change can be shown in
            // two ways.
            EXPECT_EQ(report.SamRptDateTime.toUTC(), c.utc);
            EXPECT_EQ(stored.toUTC(), c.utc) << stored.toString(Qt::ISODate).toStdString();
        } else {
            EXPECT_TRUE(stored >= before && stored <= after)
                << "the poll's time, not " << stored.toString(Qt::ISODate).toStdString();
        }
        module->ResetStep();
    }
}

TEST_F(Sam4sModuleTest, AReadTheRegisterHasNoDataForEndsDoneAfterClearingTheFlag)
{
    const struct {
        int file;
        const char* text;
    } cases[] = {{73, "No Data For Check Track 2"}, {84, "No Data for Electronic Journal"}, {190, "No Data for Test Group"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        results.clear();
        wire.clear();
        auto poll = pollOf(c.file, 1);
        module->RunJob(*poll);
        answer(sam4s::control(sam4s::ACK));   // the consolidation
        answer(kReady);
        // EOT where the first block would come: the register has nothing for this file. That is a
        // good end, so the clear flag still follows as after a full read.
        answer(sam4s::control(sam4s::EOT));   // no data
        answer(sam4s::control(sam4s::ACK));   // the clear flag
        answer(kReady);
        EXPECT_EQ(runToResult(), kModuleDone) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(c.text));
        EXPECT_TRUE(wire.contains(request(0xB0, 0, 1, 1)));
        // The read command depends on the file: 190 is read with D0, 73 and 84 with D1. A count of
        // one shows that the EOT did not lead to a second request.
        EXPECT_EQ(c.file == 190 ? wire.count(request(0xD0, c.file, 1, 1)) : wire.count(request(0xD1, c.file, 1, 1)), 1);
    }
}

TEST_F(Sam4sModuleTest, ARegisterRangePast159FailsBeforeAnyByte)
{
    auto poll = pollOf(190, 0);
    // A register number travels as tens and units of four bits each, so 159 is F9, with 15 tens.
    // 160 would need 16 tens, which do not fit.
    poll->Rpt->SetOption(ReportOption::ToRegister, 160);
    module->RunJob(*poll);
    EXPECT_EQ(runToResult(), kModuleFailed);
    EXPECT_TRUE(wire.isEmpty());
    EXPECT_TRUE(log.text().contains("Register range")) << log.text().toStdString();
}

namespace sam4smoduletest {

// A file with a changes-only variant, as the PLU file has: code, name, and the columns the
// marking reads.
constexpr FieldSpec kItemFields[] = {
    field::Number("Code", 0, 2).key(),
    field::Text("Name", 2, 10),
    field::PcOnly("DtModified", FieldType::DateTime),
    field::PcOnly("Changed", FieldType::Boolean),
};
constexpr IndexSpec kItemIndexes[] = {{"", "Code", IndexOption::Primary}};
// A record is 12 bytes, two for the code and ten for the name. The PC-only columns live in the
// table and take no place in it.
constexpr FileSpec kItems{.className = "tEcrPrgSam4sTestItems", .prgName = "Items",
                          .layout = {kItemFields, kItemIndexes, 12}, .recordsPerBlock = 100, .fileNumber = 9};
// Same fields and same file number 9 as the full file, so the register sees no difference; the
// program name and the capabilities set it apart on the PC.
constexpr FileSpec kItemChanges{.className = "tEcrPrgSam4sTestItemsChanges", .prgName = "Items Changes Only",
                                .layout = {kItemFields, kItemIndexes, 12}, .recordsPerBlock = 100, .fileNumber = 9,
                                .capabilities = kCapSend | kCapPartialSend};

class TestItems : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override { return &kItems; }
};
class TestItemChanges : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override { return &kItemChanges; }
    // Must match the class name in kItems, since it is the link from the variant to its full file.
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgSam4sTestItems"); }
    PartialSend GetPartialSend() const override { return PartialSend::ChangesOnly; }
};

}  // namespace sam4smoduletest

// A changes-only send marks the rows changed since the full file's last send, sends only
// those, and stamps both files.
TEST_F(Sam4sModuleTest, AChangesOnlySendSendsTheChangedRowsAndStampsBothFiles)
{
    // The variant knows its full file by class name, so that class has to be in the registry
    // before the job runs.
    EcrPrgClasses().add<TestItems>();
    // A day back leaves room on both sides: row 1 was changed before this moment, rows 2 and 3
    // after it.
    const QDateTime lastSent = QDateTime::currentDateTime().addDays(-1);
    TestItems items;
    items.SetMachine(mach->Context());
    FilePrgTable(items, dataFolder(), {"Code", "Name", "DtModified"},
                 {{1, "OLD", lastSent.addDays(-1)}, {2, "NEW", lastSent.addSecs(60)}, {3, "NEWER", lastSent.addSecs(120)}});
    mach->SetLastSent("Items", lastSent);   // the table's program row holds the stamp
    auto send = sendJob(std::make_unique<TestItemChanges>());
    module->RunJob(*send);
    answer(sam4s::control(sam4s::ACK));
    answer(sam4s::control(sam4s::ACK));   // the one block
    answer(kReady);
    EXPECT_EQ(runToResult(), kModuleDone) << log.text().toStdString();
    // Block 0 of file 9 with indexes 0 to 1: the records are numbered by their place in this send,
    // not by their codes 2 and 3. Row 1 would show up as a longer block with a last index of 2.
    const QByteArray block = sam4s::frame(QByteArray::fromHex("0000" "09" "0000" "0100" "0002") + QByteArray("NEW").leftJustified(10, '\0') +
                                          QByteArray::fromHex("0003") + QByteArray("NEWER").leftJustified(10, '\0'));
    EXPECT_EQ(countOnWire(block), 1) << wire.toHex(' ').toStdString();
    EXPECT_GT(mach->GetLastSent("Items"), lastSent);
    EXPECT_TRUE(mach->GetLastSent("Items Changes Only").isValid());
}

namespace sam4smoduletest {

// One bit of the last check byte is flipped. Length and markers stay right, so the frame arrives
// whole and fails on its check alone.
QByteArray badFrame()
{
    QByteArray bad = sam4s::frame(QByteArray::fromHex("000020"));
    bad[bad.size() - 1] = char(bad.back() ^ 0x01);
    return bad;
}

// Frames of one command on the wire.
QByteArray commandFrame(const char* command)
{
    // The start of a frame and its command byte, not a whole frame: counting it finds the command
    // whatever file or registers follow.
    return QByteArray::fromHex("1002") + QByteArray::fromHex(command);
}

// Block 1 of file 49, dated 3 October 2026, 10:03, with Z counter 42. Month with day and hour with
// minute both give 10 03, the same bytes that end a frame, so the header also needs a reader that
// tells data from the end marker.
const QByteArray kHeader49 = sam4s::frame(QByteArray::fromHex("0001" "310000000000" "01" "2026" "1003" "1003" "0042"));

}  // namespace sam4smoduletest

// The register's pauses: a request goes again two seconds (36 ticks) after a bad answer, and
// a send's status check goes five ticks after its DLE EOT.
TEST_F(Sam4sModuleTest, RequestsWaitTheirPausesBeforeGoingAgain)
{
    // a send of one block taken to its DLE EOT
    auto sendToItsEnd = [this] {
        // The first ACK accepts the request, the second the only block. The item is returned so
        // that it lives as long as the running job.
        auto job = sendJob(std::make_unique<tEcrPrgSam4s7000Group>());
        module->RunJob(*job);
        answer(sam4s::control(sam4s::ACK));
        answer(sam4s::control(sam4s::ACK));
        return job;
    };
    const struct {
        const char* what;
        std::function<std::unique_ptr<tCommItem>()> reach;   // runs the job up to the pause
        const char* command;
        // `before` is how many frames of the command are out while the pause lasts: 1 where the
        // command was already answered badly, 0 where its first frame is still to come.
        int before, ticks;
    } cases[] = {
        {"save: a bad first block", [this] {
             auto job = saveGroup();
             module->RunJob(*job);
             answer(badFrame());
             return job;
         }, "E0", 1, TdmCommSam::kResendTicks},
        {"send: after its DLE EOT", sendToItsEnd, "A0", 0, TdmCommSam::kAfterEotTicks},
        {"status check: a bad answer", [this, sendToItsEnd] {
             auto job = sendToItsEnd();
             // The first status check goes out at the end of this pause, so the bad frame that
             // follows is an answer to it.
             advance(TdmCommSam::kAfterEotTicks);
             answer(badFrame());
             return job;
         }, "A0", 1, TdmCommSam::kResendTicks},
        {"consolidation: a bad answer", [this] {
             auto job = pollOf(190, 0);
             module->RunJob(*job);
             answer(badFrame());
             return job;
         }, "C1", 1, TdmCommSam::kResendTicks},
        {"clear flag: a bad answer", [this] {
             auto job = pollOf(49, 1);
             // File 49 in Z mode has no consolidation, so the header can be the first answer, and
             // the clear flag comes right after the EOT.
             module->RunJob(*job);
             answer(kHeader49);
             answer(sam4s::control(sam4s::EOT));
             answer(badFrame());
             return job;
         }, "B0", 1, TdmCommSam::kResendTicks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wire.clear();
        results.clear();
        FilePrgTable(*std::make_unique<tEcrPrgSam4s7000Group>(), dataFolder(), {"Number", "Description"}, {{1, "A"}});
        const auto job = c.reach();
        const QByteArray frames = commandFrame(c.command);
        // Checked one tick before the end of the pause and again on it, so a pause that is too
        // short fails as well as one that is too long.
        advance(c.ticks - 1);
        settle();
        EXPECT_EQ(countOnWire(frames), c.before) << wire.toHex(' ').toStdString();
        advance(1);
        settle();
        EXPECT_EQ(countOnWire(frames), c.before + 1) << log.text().toStdString();
        EXPECT_TRUE(results.isEmpty());
        module->ResetStep();
    }
}

// A status check asks again after "not ready" (50 times), a NAK (4 times) or a time-out (10
// times), all counted together; the one after fails it, and the read with it.
TEST_F(Sam4sModuleTest, AStatusCheckCountsNotReadyNaksAndTimeOutsTogether)
{
    // There is one counter, and each kind of bad answer holds it against its own limit. Three "not
    // ready" and a NAK make 4, which the NAK limit allows; four and a NAK make 5, which it does
    // not, although fifty "not ready" alone are fine.
    const struct {
        int notReady, naks, timeOuts;
        bool ready;
    } cases[] = {
        {50, 0, 0, true}, {51, 0, 0, false}, {0, 4, 0, true}, {0, 5, 0, false},
        {0, 0, 10, true}, {0, 0, 11, false}, {3, 1, 0, true}, {4, 1, 0, false},
    };
    const QByteArray status = commandFrame("A0"), read = commandFrame("D0");
    const QByteArray notReady = sam4s::frame(QByteArray::fromHex("000000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notReady << " not ready, " << c.naks << " NAKs, " << c.timeOuts << " time-outs");
        wire.clear();
        results.clear();
        auto poll = pollOf(190, 0);
        module->RunJob(*poll);
        answer(sam4s::control(sam4s::ACK));   // the consolidation
        // Moves the clock until the number of status frames differs from `asked` or the job ends;
        // the tick limit keeps a module that does neither from hanging the test.
        auto askedAgain = [&](int asked) {
            for (int t = 0; t < 1000 && results.isEmpty() && countOnWire(status) == asked; ++t)
                advance(1);
            settle();
        };
        // The first check is already out after the consolidation's ACK. From here `asked` goes up
        // once for each bad answer or time-out, in step with the frames expected.
        int asked = 1;
        for (int i = 0; i < c.notReady && results.isEmpty(); ++i) {
            answer(notReady);
            askedAgain(asked++);
        }
        for (int i = 0; i < c.naks && results.isEmpty(); ++i) {
            answer(sam4s::control(sam4s::NAK));
            askedAgain(asked++);
        }
        // Nothing is written here: waiting for the next check is the time-out itself.
        for (int i = 0; i < c.timeOuts && results.isEmpty(); ++i)
            askedAgain(asked++);
        if (c.ready) {
            EXPECT_TRUE(results.isEmpty()) << log.text().toStdString();
            answer(kReady);
            EXPECT_EQ(countOnWire(read), 1) << log.text().toStdString();
        } else {
            EXPECT_EQ(runToResult(), kModuleFailed);
            EXPECT_EQ(countOnWire(read), 0);
        }
        // The last bad answer of a failing case raises `asked` but brings no new check. With 51
        // "not ready", `asked` ends at 52 while 51 frames went out, the first and fifty repeats.
        EXPECT_EQ(countOnWire(status), c.ready ? asked : asked - 1) << log.text().toStdString();
        module->ResetStep();
    }
}
