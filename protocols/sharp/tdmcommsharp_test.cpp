// The Sharp module against the simulated Sharp register on the in-memory line and the fake
// clock: exact frames on the wire, retries and their limits, NAK recovery, dropped lines and
// corrupted checks.
#include "protocols/sharp/testing/sharptestbed.h"

#include "engine/commitem.h"
#include "engine/commsettings.h"
#include "platform/line/memoryline.h"
#include "platform/table/table.h"

#include <QFile>

namespace {

const int kFailed = int(CommResult::mpmFailed), kLoggedOn = int(CommResult::mpmSuccessful),
          kDone = int(CommResult::mpmPollSuccessful);

const QList<QPair<int, QString>> kRecords = {{1, "APPLE"}, {2, "PEAR"}, {3, "PLUM"}};

sim::Fixture registerFiles()
{
    sim::Fixture fixture;
    fixture.setBlocks("file-2A", SharpTestBlocks(0x2A, kRecords));
    fixture.setBlocks("file-31", SharpTestBlocks(0x31, {{10, "SALES"}, {11, "TAX"}}));
    return fixture;
}

class SharpModuleTest : public SharpTestBed {
protected:
    std::unique_ptr<tCommItem> job(ActionType kind)
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(kind);
        if (kind == ActionType::PollRegister) {
            item->Rpt = std::make_unique<tEcrRptSharpTest>();
            item->TableName = item->Rpt->GetTableName();
        } else {
            item->Prg = std::make_unique<tEcrPrgSharpTestFile>();
        }
        return item;
    }
    QString logText() const { return log->text(); }
    // The scripted register acknowledges the log-on frame and then the command.
    void acknowledgeLogOnAndCommand()
    {
        for (int i = 0; i < 2; ++i) {
            settle();
            pair.device().write(QByteArray(1, sharp::ACK));
        }
        settle();
    }
};

// The log-on is a status check; each job ends with one. Frames are checked byte for byte.
TEST_F(SharpModuleTest, FramesOfEachConversation)
{
    const struct {
        const char* what;
        std::optional<ActionType> job;
        int model;
        int result;
        QList<QByteArray> commands;   // command texts, in order, framed exactly
    } cases[] = {
        {"log-on", std::nullopt, 0, kLoggedOn, {"0/99-00/"}},
        {"save", ActionType::SaveProgram, 0, kDone, {"0/20-00/2A/"}},   // a good save ends without a check
        {"report 410", ActionType::PollRegister, 0, kDone, {"0/20-00/31///1100/", "0/99-00/"}},
        {"report 600 not in line", ActionType::PollRegister, 2, kDone, {"0/20-00/31///1100/", "0/99-01/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulate(registerFiles(), {}, c.model);
        tables->define(false, 1, 0, {}, {});
        auto item = c.job ? job(*c.job) : nullptr;
        if (item)
            module->RunJob(*item);
        else
            module->StartLogOn();
        EXPECT_EQ(runToResult(), c.result);
        EXPECT_TRUE(wire.startsWith(*sharp::logOnFrame(7)));
        QStringList expected;
        for (const QByteArray& text : c.commands) {
            EXPECT_TRUE(sentFrame(text)) << text.constData();
            expected << QString::fromLatin1(text);
        }
        EXPECT_EQ(register_->commands(), expected);
    }
}

TEST_F(SharpModuleTest, ProgramSentThenSavedBackUnchanged)
{
    simulate(registerFiles());
    auto send = job(ActionType::SendProgram);
    {
        auto table = OpenMachinePrgTable(*mach, *send->Prg);
        table->emptyTable();
        for (const auto& [code, name] : QList<QPair<int, QString>>{{5, "FIG"}, {6, "KIWI"}, {7, "LIME"}}) {
            table->append();
            table->setValue("Code", code);
            table->setValue("Name", name);
            table->post();
        }
    }
    module->RunJob(*send);
    ASSERT_EQ(runToResult(), kDone);
    EXPECT_TRUE(sentFrame("0/10-01/"));
    EXPECT_TRUE(sentFrame("1" + SharpTestBlocks(0x2A, {}).first()));   // the header block follows the command's digit
    EXPECT_TRUE(logText().contains("Sending Program Test File"));

    {   // the PC's copy changes; a save must bring back the register's
        auto table = OpenMachinePrgTable(*mach, *send->Prg);
        table->emptyTable();
    }
    results.clear();
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    ASSERT_EQ(runToResult(), kDone);
    auto table = OpenMachinePrgTable(*mach, *save->Prg);
    QStringList rows;
    for (table->first(); !table->eof(); table->next())
        rows << table->value("Code").toString() + "=" + table->value("Name").toString();
    EXPECT_EQ(rows, (QStringList{"5=FIG", "6=KIWI", "7=LIME"}));
    // the work file counts what it holds: a header and two blocks of records
    EXPECT_EQ(static_cast<tEcrPrgSharpTestFile&>(*save->Prg).ReceivedBlockCount, 3);
    EXPECT_TRUE(mach->GetLastSaved("Test File").isValid());
}

// The save command names the file in hex (and its field mask in the fourth field); the last
// block is the one marked "1" at byte 10, or at byte GetValue64() + 8 for files from 192 on.
// Without the mark an EOT is not the end: the save waits, and fails when nothing follows.
TEST_F(SharpModuleTest, SaveCommandAndTheLastBlockMark)
{
    struct Shape {
        quint8 number;
        QString mask;
    };
    struct File : tEcrPrgSharpTestFile {
        explicit File(Shape shape) : shape(std::move(shape)) {}
        quint8 GetFileNumber() const override { return shape.number; }
        int GetValue64() const override { return 4; }   // as the Sharp 410 and 600 files
        QString GetFieldMask() const override { return shape.mask; }
        Shape shape;
    };
    const QList<QPair<int, QString>> records = {{5, "FIG"}, {6, "KIWI"}};
    // file 200 with the mark at byte 12: "C8", block number, "00", a filler, the mark, "/"
    const QList<QByteArray> markAt12 = {"C80000000/", "C8000100X1/5,FIG;6,KIWI;"};
    const struct {
        const char* what;
        Shape file;
        QList<QByteArray> blocks;
        QString command;
        int result;
    } cases[] = {
        {"file 100", {100, {}}, SharpTestBlocks(100, records), "0/20-00/64/", kDone},
        {"field mask", {100, "M1"}, SharpTestBlocks(100, records), "0/20-00/64///M1/", kDone},
        {"file 200, mark at 12", {200, {}}, markAt12, "0/20-00/C8/", kDone},
        {"file 200, mark at 10 only", {200, {}}, SharpTestBlocks(200, records), "0/20-00/C8/", kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Fixture fixture;
        fixture.setBlocks("file-" + QString::number(c.file.number, 16).toUpper(), c.blocks);
        simulate(fixture, {}, 2);
        tCommItem item;
        item.ActionType = int(ActionType::SaveProgram);
        item.Prg = std::make_unique<File>(c.file);
        module->RunJob(item);
        EXPECT_EQ(runToResult(20000), c.result) << logText().toStdString();
        EXPECT_EQ(register_->commands(), QStringList{c.command});
        if (c.result == kDone) {
            auto table = OpenMachinePrgTable(*mach, *item.Prg);
            EXPECT_EQ(table->recordCount(), 2);
        } else {
            EXPECT_TRUE(logText().contains("#")) << logText().toStdString();   // the EOT that was not the end
        }
    }
}

// A register without the file refuses the save command; its status then tells a file it does
// not keep (done, nothing saved) from a real failure.
TEST_F(SharpModuleTest, RefusedSaveEndsByTheRegistersStatus)
{
    const struct {
        const char* status;
        int result;
        const char* logged;
    } cases[] = {
        {"04020000", kDone, " File Skipped "},
        {"04010000", kDone, " File Skipped "},
        {"01100000", kDone, " File Skipped "},
        {"05030000", kFailed, " Failed "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        sim::Fixture fixture;
        fixture.setBlocks("status", {c.status});
        simulate(fixture);
        mach->GetPrgId("Test File");   // its MachinePrgs row, which would take a stamp
        auto item = job(ActionType::SaveProgram);
        module->RunJob(*item);
        EXPECT_EQ(runToResult(), c.result);
        EXPECT_FALSE(mach->GetLastSaved("Test File").isValid()) << "a skipped file was not saved";
        EXPECT_EQ(register_->commands(), (QStringList{"0/20-00/2A/", "0/99-00/"}));
        EXPECT_TRUE(logText().contains(" Exception ")) << logText().toStdString();
        EXPECT_TRUE(logText().contains(c.logged)) << logText().toStdString();
        EXPECT_FALSE(platform::tablefiles::exists(dataPath("Polling"), tEcrPrgSharpTestFile().GetTableName()));
    }
}

// A variant of a file (a class with a parent class) sends the parent's table: all of it when
// it appends, the rows changed since the parent was last sent when it sends changes only; a
// good send stamps both files unless the variant says no. Names tell nothing: the class says
// what it is.
TEST_F(SharpModuleTest, AppendAndChangesOnlySendsReadTheParentTable)
{
    RegisterSharpTestFiles();
    // a changes-only variant and a whole file whose names say otherwise
    struct Quiet : tEcrPrgSharpTestFile {
        QString ClassName() const override { return QStringLiteral("tEcrPrgSharpTestFileQuiet"); }
        QString ParentClassName() const override { return QStringLiteral("tEcrPrgSharpTestFile"); }
        QString GetPrgName() const override { return QStringLiteral("Test File Quiet"); }
        PartialSend GetPartialSend() const override { return PartialSend::ChangesOnly; }
    };
    struct NamedAppend : tEcrPrgSharpTestFile {
        QString GetPrgName() const override { return QStringLiteral("Test File Append Changes Only"); }
    };
    // an append that does not count as a send of its parent
    struct KeepsParentStamp : tEcrPrgSharpTestFileAppend {
        bool StampsParentWhenSent() const override { return false; }
    };
    const QDateTime lastSent = QDateTime::currentDateTime().addDays(-1);
    const struct {
        const char* what;
        std::function<std::unique_ptr<tEcrPrg>()> file;
        QDateTime parentSent;
        QByteArray command;                     // empty: nothing goes on the line
        QList<QPair<int, QString>> sent;
        bool parentStamped;
    } cases[] = {
        {"whole file", [] { return std::make_unique<tEcrPrgSharpTestFile>(); }, lastSent, "0/10-01/",
         {{1, "APPLE"}, {2, "PEAR"}, {3, "PLUM"}}, true},   // the parent is the file itself
        {"append", [] { return std::make_unique<tEcrPrgSharpTestFileAppend>(); }, lastSent, "0/10-00/",
         {{1, "APPLE"}, {2, "PEAR"}, {3, "PLUM"}}, true},
        {"changes only", [] { return std::make_unique<tEcrPrgSharpTestFileChangesOnly>(); }, lastSent, "0/10-00/",
         {{2, "PEAR"}, {3, "PLUM"}}, true},
        // nothing to send: neither file is stamped
        {"nothing changed", [] { return std::make_unique<tEcrPrgSharpTestFileChangesOnly>(); },
         lastSent.addSecs(7200), {}, {}, false},
        {"changes only, named plainly", [] { return std::make_unique<Quiet>(); }, lastSent, "0/10-00/",
         {{2, "PEAR"}, {3, "PLUM"}}, true},
        {"whole file named like a variant", [] { return std::make_unique<NamedAppend>(); }, lastSent, "0/10-01/",
         {{1, "APPLE"}, {2, "PEAR"}, {3, "PLUM"}}, false},
        {"append leaving its parent's stamp", [] { return std::make_unique<KeepsParentStamp>(); }, lastSent, "0/10-00/",
         {{1, "APPLE"}, {2, "PEAR"}, {3, "PLUM"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulate(registerFiles());
        {   // the Test File's table: PEAR and PLUM edited since the last send, APPLE before it
            auto table = OpenMachinePrgTable(*mach, tEcrPrgSharpTestFile());
            table->emptyTable();
            for (const auto& [code, name] : kRecords) {
                table->append();
                table->setValue("Code", code);
                table->setValue("Name", name);
                table->setValue("DtModified", code == 1 ? lastSent.addDays(-1) : lastSent.addSecs(3600));
                table->post();
            }
        }
        mach->SetLastSent("Test File", c.parentSent);
        tCommItem item;
        item.ActionType = int(ActionType::SendProgram);
        item.Prg = c.file();
        const QString name = item.Prg->GetPrgName();
        item.TableName = PrgTableName(mach->GetPrgId(name), item.Prg->ClassName());   // as the job list does
        const QDateTime stampBefore = mach->GetLastSent(name);
        module->RunJob(item);
        ASSERT_EQ(runToResult(), kDone) << logText().toStdString();
        if (c.command.isEmpty()) {
            EXPECT_TRUE(wire.isEmpty());
            EXPECT_TRUE(logText().contains("No Data for: " + name));
        } else {
            EXPECT_TRUE(sentFrame(c.command));
            EXPECT_EQ(core->fixture().stored("file-2A"), SharpTestBlocks(0x2A, c.sent));
        }
        if (!c.command.isEmpty())
            EXPECT_GT(mach->GetLastSent(name), lastSent);
        else
            EXPECT_EQ(mach->GetLastSent(name), stampBefore) << "nothing went: no stamp";
        EXPECT_EQ(mach->GetLastSent("Test File") > c.parentSent, c.parentStamped);
    }
}

// After the last block of a send an in-line Sharp 600/700 master is told to pass the file
// on, when the file has an RJE code and the register does not broadcast on its own.
TEST_F(SharpModuleTest, ProgramRjeFollowsASendOnAnInLineMaster)
{
    struct Passed : tEcrPrgSharpTestFile {
        QString GetFileCodeText() const override { return QStringLiteral("1234"); }
    };
    const struct {
        const char* what;
        int model;
        bool inLine;
        int broadcast;
        QString rje;   // empty: none is sent
    } cases[] = {
        {"Sharp 700", 3, true, 0, "0/31-00/1234////08/"},
        {"Sharp 600", 2, true, 0, "0/31-00/1234////07/"},
        {"register broadcasts", 3, true, 1, ""},
        {"not in line", 3, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulate(registerFiles(), {}, c.model);
        tables->define(c.inLine, 0, c.broadcast, {}, {});
        tCommItem item;
        item.ActionType = int(ActionType::SendProgram);
        item.Prg = std::make_unique<Passed>();
        {
            auto table = OpenMachinePrgTable(*mach, *item.Prg);
            table->emptyTable();
            table->append();
            table->setValue("Code", 1);
            table->setValue("Name", "APPLE");
            table->post();
        }
        module->RunJob(item);
        EXPECT_EQ(runToResult(), kDone) << logText().toStdString();
        QStringList expected{"0/10-01/"};
        if (!c.rje.isEmpty()) {
            expected << c.rje;
            EXPECT_TRUE(sentFrame(c.rje.toLatin1()));
        }
        expected << "0/99-00/";   // the status check ends the send
        EXPECT_EQ(register_->commands(), expected);
        EXPECT_EQ(logText().contains("RJE "), !c.rje.isEmpty());
    }
}

// A report with a job code is followed by its RJE; a Sharp 410 takes its print type from the
// register's numbering (1 becomes 0) and keeps the changed option.
TEST_F(SharpModuleTest, ReportRjeFollowsTheRead)
{
    struct WithJob : tEcrRptSharpTest {
        QString GetReportJobCode() const override { return QStringLiteral("50"); }
        int GetRangeDigits() const override { return 2; }
    };
    simulate(registerFiles());
    tCommItem item;
    item.ActionType = int(ActionType::PollRegister);
    item.Rpt = std::make_unique<WithJob>();
    item.TableName = item.Rpt->GetTableName();
    item.Rpt->SetOption(ReportOption::PrintType, 1);
    item.Rpt->SetOption(ReportOption::Mode, 1);
    item.Rpt->SetRangeValue(0, 1);
    item.Rpt->SetRangeValue(1, 24);
    module->RunJob(item);
    EXPECT_EQ(runToResult(), kDone) << logText().toStdString();
    const QStringList commands = register_->commands();
    ASSERT_EQ(commands.size(), 3);
    EXPECT_TRUE(commands[0].startsWith("0/20-00/31//01-24/")) << commands[0].toStdString();
    EXPECT_EQ(commands[1], "0/32-01/0150//01-24/");
    EXPECT_EQ(commands[2], "0/99-00/");
    EXPECT_EQ(item.Rpt->GetOption(ReportOption::PrintType), 0);
}

TEST_F(SharpModuleTest, RetriesAndTheirLimits)
{
    const struct {
        const char* what;
        sim::FaultPlan faults;
        std::optional<ActionType> job;
        int result;
        int logOns;         // log-on frames on the line
        const char* logHas;
    } cases[] = {
        // three refused log-on frames are retried; the fourth refusal fails the check
        {"log-on NAK x3", {.naks = 3}, std::nullopt, kLoggedOn, 4, "IIII"},
        {"log-on NAK x4", {.naks = 4}, std::nullopt, kFailed, 4, "IIII"},
        // a silent register: 500 log-on frames after the first, then "Too Many Retries"
        {"silent", {.silentFromReply = 1}, std::nullopt, kFailed, 501, "Too Many Retries"},
        // a read whose first log-on is refused logs on again
        {"read, log-on NAK x1", {.naks = 1}, ActionType::PollRegister, kDone, 3, "Save Completed"},
        // the register falls silent after acknowledging the save command (reply 2): the
        // command goes again after a new log-on, which is never answered: four frames
        {"save silent after command ACK", {.silentFromReply = 2}, ActionType::SaveProgram, kFailed, 5, "Ia>IIIIF"},
        // the third reply is the first data block: corrupted, answered with NAK, resent
        {"corrupted check", {.corruptReply = 3, .corruptOffset = -2}, ActionType::PollRegister, kDone, 2, "CP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulate(registerFiles(), c.faults);
        auto item = c.job ? job(*c.job) : nullptr;
        if (item)
            module->RunJob(*item);
        else
            module->StartLogOn();
        EXPECT_EQ(runToResult(40000), c.result);
        EXPECT_EQ(wire.count(*sharp::logOnFrame(7)), c.logOns);
        EXPECT_TRUE(logText().contains(c.logHas)) << logText().toStdString();
    }
}

TEST_F(SharpModuleTest, BadBlocksAreAnsweredWithAtMostFourNaks)
{
    simulate({}, {}, 0, true);
    auto item = job(ActionType::PollRegister);
    module->RunJob(*item);
    acknowledgeLogOnAndCommand();
    QByteArray bad = sharp::dataBlock("031000000/1,A;");
    bad[bad.size() - 2] = 'x';
    const QByteArray lower = sharp::dataBlock("abc").replace("DA", "da");   // lower-case check
    for (int i = 0; i < 5 && results.isEmpty(); ++i) {
        pair.device().write(i == 2 ? lower : bad);
        advance(TdmCommSharp::kNakPauseTicks + 1);
    }
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_EQ(wire.count(sharp::NAK), 4);
    EXPECT_TRUE(logText().contains("CCCCCF"));
}

// Also while a screen holds the report table open: the register has given the report up,
// so it must land.
TEST_F(SharpModuleTest, ReportReadIntoItsTableWithOnePollRow)
{
    simulate(registerFiles());
    auto item = job(ActionType::PollRegister);
    QString folder;
    GetReportPath("Polling", folder);
    ASSERT_TRUE(CreateOrRestructureTable(folder, item->Rpt->GetFieldDefs(), item->Rpt->GetIndexDefs(),
                                         item->Rpt->GetTableName()));
    platform::Table table(folder, item->Rpt->GetTableName());
    table.open();   // the screen's
    module->RunJob(*item);
    ASSERT_EQ(runToResult(), kDone) << logText().toStdString();
    table.refresh();
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_TRUE(logText().contains("Reading Report Sharp Test"));
    EXPECT_TRUE(logText().contains("Save Completed"));
}

// A register that stops after the first block fails the job after five time-outs, whether
// or not the line's signals drop with it: mid-transfer the module does not wait for the line
// to come back (that is done only at a job's start).
TEST_F(SharpModuleTest, SilenceMidTransferFailsTheJobWhetherOrNotTheLineDrops)
{
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "line dropped" : "line up");
        simulate(registerFiles(), {.silentFromReply = 4});   // after the first block
        auto item = job(ActionType::PollRegister);
        module->RunJob(*item);
        for (int t = 0; t < 5; ++t)
            advance(1);
        const platform::SignalState state = dropped ? platform::SignalState::Off : platform::SignalState::On;
        pair.host().setModemSignals({state, state, state});
        EXPECT_EQ(runToResult(), kFailed);
        // five time-outs: four NAKs, the fifth fails without one
        EXPECT_EQ(wire.count(sharp::NAK), 4);
        EXPECT_TRUE(logText().contains("TTTTT"));
        EXPECT_FALSE(logText().contains("Re-Establishing Comm"));
    }
}

TEST_F(SharpModuleTest, DroppedLineAtJobStartIsReopened)
{
    simulate(registerFiles());
    pair.host().setModemSignals({platform::SignalState::Off, platform::SignalState::On, platform::SignalState::On});
    auto item = job(ActionType::SaveProgram);
    module->RunJob(*item);
    for (int t = 0; t < 10; ++t)
        advance(1);
    pair.host().setModemSignals({platform::SignalState::On, platform::SignalState::On, platform::SignalState::On});
    EXPECT_EQ(runToResult(), kDone);
    const QString text = logText();
    EXPECT_LT(text.indexOf("Register Has Dropped Comm"), text.indexOf("Waiting 5 Seconds"));
    EXPECT_LT(text.indexOf("Waiting 5 Seconds"), text.indexOf("Re-Establishing Comm"));
}

TEST_F(SharpModuleTest, ConsolidationOverTwoInLineRegisters)
{
    simulate(registerFiles(), {}, 3);
    tables->define(true, 1, 0, {}, {101, 102, 103});
    auto item = job(ActionType::PollRegister);
    item->Rpt->SetConsolidateFlag(3, 1);   // satellite 1
    item->Rpt->SetConsolidateFlag(5, 1);   // satellite 3
    module->RunJob(*item);
    ASSERT_EQ(runToResult(), kDone);
    EXPECT_EQ(register_->commands(), (QStringList{"0/32-30/11///000101,000103/07/", "0/99-01/",
                                                  "0/20-00/31///1010/", "0/99-01/"}));
    EXPECT_TRUE(sentFrame("0/32-30/11///000101,000103/07/"));
    EXPECT_TRUE(logText().contains("Consolidating Sharp Test"));
}

TEST_F(SharpModuleTest, InLineErrorsAfterAConsolidationFailTheRead)
{
    QFile ini(commSettingsPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Sharp]\r\nSharpFailPoll=1\r\n");
    ini.close();
    sim::Fixture fixture = registerFiles();
    fixture.setBlocks("status", {"05000000" "01" "00" "34" "07"});   // registers 1, 3, 4 in error
    simulate(fixture, {}, 3);
    tables->define(true, 1, 0, {}, {101, 102, 103});
    auto item = job(ActionType::PollRegister);
    item->Rpt->SetConsolidateFlag(3, 1);
    module->RunJob(*item);
    EXPECT_EQ(runToResult(), kFailed);
    const QString text = logText();
    EXPECT_TRUE(text.contains(" INLINE ERROR "));
    EXPECT_TRUE(text.contains("    REGISTER:     ERROR: Power Off   "));
    EXPECT_TRUE(text.contains("    ERROR: Non Reset   "));
    EXPECT_TRUE(text.contains("    ERROR: Unknown   "));
    EXPECT_EQ(text.count("    REGISTER: "), 3);
    EXPECT_EQ(register_->commands().size(), 2) << "no report request after the failed check";
}

TEST_F(SharpModuleTest, TheRegisterRefusesBytesAboveSevenBits)
{
    simulate(registerFiles());
    QByteArray answers;
    QObject::connect(&pair.host(), &platform::Line::received, [&](const QByteArray& b) { answers += b; });
    pair.host().write(*sharp::logOnFrame(7));
    settle();
    pair.host().write(sharp::dataBlock("0/99-00/\xC1"));
    settle();
    EXPECT_EQ(answers, QByteArray(1, sharp::ACK) + sharp::NAK);
    EXPECT_TRUE(register_->commands().isEmpty());
}

// Files a Sharp 600/700 holds only when allocated: an unallocated one ends as done without a
// frame; without the allocation table nobody knows, and the job fails.
TEST_F(SharpModuleTest, AllocationCheckBeforeAnAllocatedFile)
{
    struct Alloc : tEcrPrgSharpTestFile {
        int AllocFileNumber() const override { return 172; }
    };
    const struct {
        const char* what;
        bool haveTable;
        QList<int> allocated;
        int result;
        bool onTheLine;
        const char* logged;
    } cases[] = {
        {"not allocated", true, {20, 50}, kDone, false, "Test File Not Allocated"},
        {"allocated", true, {20, 172}, kDone, true, "Save Completed"},
        {"no allocation table", false, {}, kFailed, false, "Unable to open the File Allocation table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulate(registerFiles(), {}, 2);
        tables->define(false, 1, 0, c.allocated, {});
        if (!c.haveTable)
            module->SetModelTables(nullptr);
        tCommItem item;
        item.ActionType = int(ActionType::SaveProgram);
        item.Prg = std::make_unique<Alloc>();
        module->RunJob(item);
        EXPECT_EQ(runToResult(), c.result);
        EXPECT_EQ(!wire.isEmpty(), c.onTheLine);
        EXPECT_TRUE(logText().contains(c.logged)) << logText().toStdString();
    }
}

// Cancel ends the job's pauses too: nothing reaches the register afterwards, and a cancelled
// log-on does not take over the next job's status check.
TEST_F(SharpModuleTest, CancelStopsTheJobsPausesAndTheLogOn)
{
    sim::Fixture noFile;   // a register that refuses saves; its status says it has no such file
    noFile.setBlocks("status", {"04020000"});
    simulate(noFile);
    pair.host().setModemSignals({platform::SignalState::Off, platform::SignalState::On, platform::SignalState::On});
    auto item = job(ActionType::SaveProgram);
    module->RunJob(*item);   // the dropped line: five seconds' pause before anything is sent
    advance(10);
    module->ResetStep();
    pair.host().setModemSignals({platform::SignalState::On, platform::SignalState::On, platform::SignalState::On});
    advance(200);
    EXPECT_TRUE(wire.isEmpty());
    EXPECT_TRUE(results.isEmpty());

    module->StartLogOn();
    module->ResetStep();   // cancelled at once
    settle();
    auto save = job(ActionType::SaveProgram);
    module->RunJob(*save);
    EXPECT_EQ(runToResult(), kDone);
    EXPECT_TRUE(logText().contains(" File Skipped ")) << logText().toStdString();
}

TEST_F(SharpModuleTest, SrvMissingFailsA700ReadBeforeAnyFrame)
{
    simulate(registerFiles(), {}, 3);
    module->SetModelTables(nullptr);
    auto item = job(ActionType::PollRegister);
    module->RunJob(*item);
    EXPECT_EQ(runToResult(), kFailed);
    EXPECT_TRUE(wire.isEmpty());
}

TEST(SharpModuleTexts, InLineErrorsAndRequestParameters)
{
    const struct { int code; const char* text; } errors[] = {
        {1, "Power Off"}, {19, "Time Out"}, {34, "Non Reset"}, {35, "Non Reset"}, {44, "Open Store Error"}, {7, "Unknown"},
    };
    for (const auto& e : errors)
        EXPECT_EQ(TdmCommSharp::InlineErrorText(e.code), e.text) << e.code;

    struct Long : tEcrRptSharpTest {
        int RequestParamLength() const override { return 20; }
    };
    tCommItem item;
    item.Rpt = std::make_unique<Long>();
    TdmCommSharp module;
    module.RptItem = &item;
    EXPECT_EQ(module.PadRequestParam("108"), "10800000000000000000");
    EXPECT_EQ(module.PadRequestParam(QString(21, '1')), QString(21, '1'));   // longer stays
    item.Rpt = std::make_unique<tEcrRptSharpTest>();
    EXPECT_EQ(module.PadRequestParam("11"), "1100");
}


// The simulated register behind a relay that refuses (NAK) or ignores every frame of one
// command, while it answers everything else: each log-on is acknowledged, only the command
// goes unheard. The register on the far side of a second in-memory line.
class RefusingRelay {
public:
    enum class Answer { Nak, Nothing };

    RefusingRelay(platform::MemoryLine& registerEnd, platform::FakeClock& clock, sim::Fixture fixture,
                  QByteArray command, Answer answer)
        : m_command(std::move(command)), m_answer(answer)
    {
        auto dialect = std::make_unique<sim::SharpDialect>();
        m_core = std::make_unique<sim::SimulatorCore>(std::move(dialect), std::move(fixture), sim::FaultPlan{}, clock);
        m_inner.host().open();
        m_core->serve(m_inner.device());
        QObject::connect(&registerEnd, &platform::Line::received, &m_context, [this](const QByteArray& bytes) {
            for (char c : bytes) {
                m_frame += c;
                if (c == sharp::STX)
                    m_frame = QByteArray(1, c);
                if (c == sharp::CR && m_frame.startsWith(sharp::STX)) {
                    m_refusing = m_frame.mid(2, 4) == "/" + m_command + "-";
                    m_refused += m_refusing ? 1 : 0;
                }
            }
            m_inner.host().write(bytes);
        });
        QObject::connect(&m_inner.host(), &platform::Line::received, &m_context, [this, &registerEnd](const QByteArray& bytes) {
            if (!m_refusing)
                registerEnd.write(bytes);
            else if (m_answer == Answer::Nak)
                registerEnd.write(QByteArray(1, sharp::NAK));
        });
    }
    int refused() const { return m_refused; }

private:
    QObject m_context;
    platform::MemoryLinePair m_inner;
    std::unique_ptr<sim::SimulatorCore> m_core;
    QByteArray m_command;
    Answer m_answer;
    QByteArray m_frame;
    bool m_refusing = false;
    int m_refused = 0;
};

// A register that acknowledges every log-on but refuses or ignores the command: the command
// goes once more after a new log-on, then the job fails, once, and the line falls quiet. An
// RJE refused so is logged and leaves its job done: the report was stored, the file sent.
TEST_F(SharpModuleTest, ARefusedOrIgnoredCommandIsRepeatedOnceThenFails)
{
    RegisterSharpTestFiles();
    struct WithRje : tEcrRptSharpTest {
        QString GetReportJobCode() const override { return QStringLiteral("50"); }
    };
    struct Passed : tEcrPrgSharpTestFile {
        QString GetFileCodeText() const override { return QStringLiteral("1234"); }
    };
    const struct {
        const char* what;
        std::optional<ActionType> job;
        QByteArray command;
        int model = 0;
        int result = kFailed;
    } cases[] = {
        {"status check", std::nullopt, "99"},
        {"save", ActionType::SaveProgram, "20"},
        {"send", ActionType::SendProgram, "10"},
        {"read", ActionType::PollRegister, "20"},
        {"report RJE", ActionType::PollRegister, "32", 0, kDone},
        {"program RJE", ActionType::SendProgram, "31", 3, kDone},
    };
    for (const auto answer : {RefusingRelay::Answer::Nak, RefusingRelay::Answer::Nothing}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (answer == RefusingRelay::Answer::Nak ? ", NAK" : ", silent"));
            simulate({}, {}, c.model, true);
            tables->define(true, 1, 0, {}, {});
            RefusingRelay relay(pair.device(), clock, registerFiles(), c.command, answer);
            std::unique_ptr<tCommItem> item;
            if (c.job)
                item = job(*c.job);
            if (c.command == "32")
                item->Rpt = std::make_unique<WithRje>();
            if (c.command == "31")
                item->Prg = std::make_unique<Passed>();
            if (item && item->Prg) {
                auto table = OpenMachinePrgTable(*mach, *item->Prg);
                table->emptyTable();
                table->append();
                table->setValue("Code", 1);
                table->setValue("Name", "APPLE");
                table->post();
            }
            if (item)
                module->RunJob(*item);
            else
                module->StartLogOn();
            EXPECT_EQ(runToResult(20000), c.result) << logText().toStdString();
            EXPECT_EQ(relay.refused(), 1 + TdmCommSharp::kCommandRepeats);
            EXPECT_EQ(logText().contains("RJE Failed"), c.result == kDone) << logText().toStdString();
            const QByteArray sent = wire;
            advance(2000);
            EXPECT_EQ(results.size(), 1);
            EXPECT_EQ(wire, sent) << "nothing more goes to the register";
        }
    }
}

// Bytes the receiving state does not take as a block - an EOT before the last block, ENQ
// polls - never buy the job more time: it ends, failed.
TEST_F(SharpModuleTest, ALineThatKeepsSendingWhatNoStateWantsEnds)
{
    for (const char byte : {sharp::EOT, sharp::ENQ}) {
        SCOPED_TRACE(int(byte));
        simulate({}, {}, 0, true);
        auto item = job(ActionType::PollRegister);
        module->RunJob(*item);
        acknowledgeLogOnAndCommand();
        for (int t = 0; t < 5000 && results.isEmpty(); t += 10) {
            pair.device().write(QByteArray(1, byte));
            advance(10);
        }
        EXPECT_EQ(results, QList<int>{kFailed});
    }
}

// A register that sends the same block again and again - a status block between NAKs, a
// data block - is acknowledged a few times, then the conversation fails.
TEST_F(SharpModuleTest, ARegisterRepeatingItsBlockEnds)
{
    const struct {
        const char* what;
        std::optional<ActionType> job;
        QByteArray block;
        bool nakBetween;
    } cases[] = {
        {"status block and NAK", std::nullopt, "0000000000", true},
        {"data block", ActionType::SaveProgram, "1" + SharpTestBlocks(0x2A, kRecords).first(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulate({}, {}, 0, true);
        auto item = c.job ? job(*c.job) : nullptr;
        if (item)
            module->RunJob(*item);
        else
            module->StartLogOn();
        acknowledgeLogOnAndCommand();
        wire.clear();
        for (int i = 0; i < 50 && results.isEmpty(); ++i) {
            pair.device().write(sharp::dataBlock(c.block));
            settle();
            if (c.nakBetween)
                pair.device().write(QByteArray(1, sharp::NAK));
            advance(1);
        }
        EXPECT_EQ(results, QList<int>{kFailed});
        EXPECT_EQ(wire.count(sharp::ACK), 1 + TdmCommSharp::kMaxRepeats);
        EXPECT_TRUE(logText().contains("The register keeps sending the same block")) << logText().toStdString();
    }
}

TEST_F(SharpModuleTest, EotRightAfterTheLogOnEndsTheCheckAsGood)
{
    simulate({}, {}, 0, true);
    module->StartLogOn();
    settle();
    pair.device().write(QByteArray(1, sharp::EOT));
    EXPECT_EQ(runToResult(), kLoggedOn);
    EXPECT_EQ(wire, *sharp::logOnFrame(7)) << "no status command";
}

// The register numbers its blocks with the digit after STX: a block sent again is
// acknowledged and stored once; one that skips a number ends the transfer as failed. A block
// that comes late, after the time-out, stops the NAK its time-out set off.
TEST_F(SharpModuleTest, EachBlockIsStoredOnceAndAGapFailsTheSave)
{
    const QList<QByteArray> blocks = SharpTestBlocks(0x2A, kRecords);   // a header and two blocks
    ASSERT_EQ(blocks.size(), 3);
    const struct {
        const char* what;
        QList<int> sent;   // indexes into blocks, in the order the register sends them
        int lateBlock;     // the block that comes after the time-out, -1: none
        int result;
    } cases[] = {
        {"in order", {0, 1, 2}, -1, kDone},
        {"block sent again", {0, 1, 1, 2}, -1, kDone},
        {"header sent again", {0, 0, 1, 2}, -1, kDone},
        {"late block", {0, 1, 2}, 1, kDone},
        {"gap", {0, 2}, -1, kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulate({}, {}, 0, true);
        auto item = job(ActionType::SaveProgram);
        module->RunJob(*item);
        acknowledgeLogOnAndCommand();
        for (int i : c.sent) {
            if (i == c.lateBlock)
                advance(module->BlockWaitTicks() + TdmCommSharp::kNakPauseTicks / 2);   // timed out, in the NAK's pause
            pair.device().write(sharp::dataBlock(QByteArray::number(i) + blocks[i]));
            settle();
        }
        pair.device().write(QByteArray(1, sharp::EOT));
        EXPECT_EQ(runToResult(), c.result) << logText().toStdString();
        advance(TdmCommSharp::kNakPauseTicks);
        EXPECT_EQ(wire.count(sharp::NAK), 0);
        if (c.result == kDone) {
            EXPECT_EQ(static_cast<tEcrPrgSharpTestFile&>(*item->Prg).ReceivedBlockCount, 3);
            EXPECT_EQ(OpenMachinePrgTable(*mach, *item->Prg)->recordCount(), 3);
        } else {
            EXPECT_TRUE(logText().contains("Block out of sequence")) << logText().toStdString();
        }
    }
}

// The wait for a block covers the block at the line's speed.
TEST(SharpModuleTimes, BlockWaitCoversTheLongestBlockAtTheLinesSpeed)
{
    // 4,096 bytes of ten bits: 17.1 s at 2400 baud, 4.3 s at 9600
    EXPECT_EQ(TdmCommSharp::LineTicksFor(4096, 2400), 311);
    EXPECT_EQ(TdmCommSharp::LineTicksFor(4096, 9600), 78);
    EXPECT_EQ(TdmCommSharp::LineTicksFor(1003, 2400), 77);
}


// A report as a model names it: name, class and the request field length of its model.
struct NamedReport : tEcrRptSharpTest {
    NamedReport(QString name, QString cls, int paramLength, QString jobCode = {})
        : name(std::move(name)), cls(std::move(cls)), paramLength(paramLength), jobCode(std::move(jobCode))
    {
    }
    QString GetReportName() const override { return name; }
    QString ClassName() const override { return cls.isEmpty() ? tEcrRptSharpTest::ClassName() : cls; }
    int RequestParamLength() const override { return paramLength; }
    QString GetReportJobCode() const override { return jobCode; }
    QString name, cls;
    int paramLength;
    QString jobCode;
};

// The report request's special cases, frame for frame: the first frame after the log-on.
TEST_F(SharpModuleTest, ReportRequestFrames)
{
    const int k600 = 2, k410 = 0;
    const struct {
        const char* name;
        const char* cls;
        int model;
        int area;       // option 1
        int skipZero;   // option 5
        QByteArray frame;
    } cases[] = {
        {"Sharp Test", "", k600, 0, 1, "0/20-02/31///11000000000000000000/01000000000000000000/"},
        {"Sharp Test", "", k600, 1, 1, "0/20-02/31///11800000000000000000/00800000000000000000/"},
        {"Dept. Markdown", "tEcrRptSharp600DeptMarkDown", k600, 0, 0, "0/20-00/31///11000000000000000000/01000000000000000000/"},
        {"Dept. Markdown", "tEcrRptSharp600DeptMarkDown", k600, 1, 0, "0/20-00/31///10800000000000000000/00800000000000000000/"},
        {"Server", "", k600, 1, 0, "0/20-00/31///10800000000000000000/"},
        {"PLU/UPC", "", k600, 1, 1, "0/20-02/31///00800080008000000000/00800080008000000000/"},
        {"PLU/UPC", "", k600, 1, 0, "0/20-00/31///00800080008000000000/"},
        {"PLU Zero Sales", "tEcrRptSharp410PluZero", k410, 0, 0, "0/20-00/31///1100/0100/"},
        {"T-LOG", "", k600, 0, 0, "0/20-00/88/"},
        {"Key Capture", "", k600, 0, 0, "0/20-00/A9/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.frame.constData());
        simulate({}, {}, c.model, true);
        tables->define(false, 1, 0, {}, {});
        tCommItem item;
        item.ActionType = int(ActionType::PollRegister);
        item.Rpt = std::make_unique<NamedReport>(c.name, c.cls, c.model == k600 ? 20 : 4);
        item.Rpt->SetOption(ReportOption::AreaToPoll, c.area);
        item.Rpt->SetOption(5, c.skipZero);
        if (QByteArray(c.name) == "Dept. Markdown") {   // a range its request leaves out
            item.Rpt->SetRangeValue(0, 1);
            item.Rpt->SetRangeValue(1, 5);
        }
        module->RunJob(item);
        settle();
        pair.device().write(QByteArray(1, sharp::ACK));   // the log-on frame
        settle();
        EXPECT_EQ(wire, *sharp::logOnFrame(7) + sharp::dataBlock(c.frame));
    }
}

// The RJE and consolidation fields as values of the report and the line, without a module:
// the cases the conversations above do not reach.
TEST(SharpRequests, RjeAndConsolidationFieldsFollowTheReportAndTheLine)
{
    const auto text = [](const sharp::Request& r) {
        return r.body.isEmpty() ? sharp::commandFrame(0, r.cmd, r.sub, r.fields) : sharp::dataBlock(r.body);
    };
    const sharp::RequestLine k410, k600{.model = 2, .inLine = false, .registerIsZero = false, .selection = 0, .satellites = {}},
        k700{.model = 3, .inLine = false, .registerIsZero = false, .selection = 0, .satellites = {}},
        k600InLine{.model = 2, .inLine = true, .registerIsZero = false, .selection = 8, .satellites = "000201,000202"};
    const struct {
        const char* what;
        const char* name;
        const char* cls;
        sharp::RequestLine line;
        bool consolidation;
        QByteArray frame;
    } cases[] = {
        {"410, a file without ranges", "Department", "tEcrRptSharp410Dept", k410, false, "0/32-31/0150/"},
        {"410, with a range", "PLU", "", k410, false, "0/32-31/0150//1-24/"},
        {"T-LOG 600", "T-LOG", "", k600, false, "0/31-00/5999////07/"},
        {"T-LOG 700", "T-LOG", "", k700, false, "0/31-00/5999////08/"},
        {"T-LOG 410", "T-LOG", "", k410, false, "0/31-00/5999/"},
        {"consolidation, PLU in line", "PLU", "", k600InLine, true,
         "0/32-30/1150//000000000001-999999999999/000201,000202/07/"},
        {"consolidation, stand-alone 600", "Sharp Test", "", k600, true, "0/32-30/0150////07/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NamedReport report(c.name, c.cls, 4, "50");
        report.SetOption(ReportOption::PrintType, sharp::rjePrintType(0));   // a 410's X report prints as 3
        report.SetOption(ReportOption::Mode, 1);
        report.SetRangeValue(0, 1);
        report.SetRangeValue(1, 24);
        const sharp::Request r = c.consolidation ? sharp::consolidationRequest(report, c.line)
                                                 : sharp::reportRjeRequest(report, c.line);
        EXPECT_EQ(text(r), sharp::dataBlock(c.frame));
    }
}

// The report RJE of a Sharp 600/700: sub from the print type and mode, the in-line
// satellites, F5 "07" or "08", and a Server whose only satellite is "000000" sends none.
TEST_F(SharpModuleTest, ReportRjeFramesOfA600)
{
    const struct {
        const char* what;
        const char* name;
        bool inLine;
        int satellite;   // register number of in-line position 3; -1: none selected
        QByteArray frame;
    } cases[] = {
        {"stand-alone", "Sharp Test", false, -1, "0/32-01/0150////07/"},
        {"PLU/UPC", "PLU/UPC", false, -1, "0/32-01/0150////08/"},
        {"GLU", "GLU", false, -1, "0/32-01/0150//0001-9999//08/"},
        {"in line", "Sharp Test", true, 201, "0/32-01/1150///000201/07/"},
        {"Server, satellite 000000", "Server", true, 0, "0/32-01/1150////07/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulate(registerFiles(), {}, 2);
        tables->define(c.inLine, 1, 0, {}, {c.satellite < 0 ? 1 : c.satellite});
        tCommItem item;
        item.ActionType = int(ActionType::PollRegister);
        item.Rpt = std::make_unique<NamedReport>(c.name, "", 20, "50");
        item.TableName = item.Rpt->GetTableName();
        item.Rpt->SetOption(ReportOption::PrintType, 0);
        item.Rpt->SetOption(ReportOption::Mode, 1);
        item.Rpt->SetConsolidateFlag(1, c.satellite < 0 ? 1 : 0);
        if (c.satellite >= 0)
            item.Rpt->SetConsolidateFlag(3, 1);
        module->RunJob(item);
        runToResult(20000);
        EXPECT_TRUE(sentFrame(c.frame)) << register_->commands().join(' ').toStdString();
    }
}

// The allocation file is saved by its own command; a block of a send the register refuses
// goes again, byte for byte.
TEST_F(SharpModuleTest, AllocationSaveAndTheSendsResend)
{
    struct AllocFile : tEcrPrgSharpTestFile {
        bool IsFileAlloc() const override { return true; }
    };
    simulate({}, {}, 2, true);
    tCommItem save;
    save.ActionType = int(ActionType::SaveProgram);
    save.Prg = std::make_unique<AllocFile>();
    module->RunJob(save);
    settle();
    pair.device().write(QByteArray(1, sharp::ACK));
    settle();
    EXPECT_EQ(wire, *sharp::logOnFrame(7) + sharp::dataBlock("0/90-00/"));

    simulate({}, {}, 0, true);
    auto send = job(ActionType::SendProgram);
    {
        auto table = OpenMachinePrgTable(*mach, *send->Prg);
        table->emptyTable();
        table->append();
        table->setValue("Code", 1);
        table->setValue("Name", "APPLE");
        table->post();
    }
    module->RunJob(*send);
    acknowledgeLogOnAndCommand();
    const QByteArray header = sharp::dataBlock("1" + SharpTestBlocks(0x2A, {}).first());
    ASSERT_TRUE(wire.endsWith(header));
    pair.device().write(QByteArray(1, sharp::NAK));
    settle();
    EXPECT_EQ(wire.count(header), 2);
    EXPECT_TRUE(wire.endsWith(header + header));
}

}  // namespace
