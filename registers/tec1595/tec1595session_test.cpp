// A TEC 1595 machine through the pending queue against the simulated register behind a real
// localhost socket: the shop's files saved, sent to the terminals its "Terminal Connection"
// table marks active and saved back equal; readings stand-alone, per terminal with the
// consolidation, consolidated by the register, per cashier; and what the register refuses.
// The reports of the model not built yet stand in from the protocol's test classes at their
// own places in the model's list (Cashier 0, Financial 4).
#include "registers/tec1595/tecrtec1595.h"

#include "engine/ecrfamily.h"
#include "engine/ecrregistry.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/realtimesessionbed.h"
#include "engine/testing/familytablesbed.h"
#include "engine/testing/recordgolden.h"
#include "platform/table/tablefiles.h"
#include "protocols/tec/tdmcommtec1595.h"
#include "protocols/tec/testing/tectestmodel.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/programming/plulinks.h"
#include "registers/tec1595/tec1595family.h"
#include "registers/tec1595/testing/tec1595sessionbed.h"
#include "shell/queue/screenpendingdialogs.h"
#include "tools/simulator/simulatorcore.h"
#include "tools/simulator/tecdialect.h"

#include <optional>
#include <QCheckBox>
#include <QDialog>

namespace tec1595session {

// Places in the model's program list, used both to make a file and as the class number of a queued
// job.
constexpr int kDept = 11, kGroup = 24, kLinkPlu = 28, kMajorGroup = 30, kPlu = 34, kPluChanges = 35, kPluGroup = 36,
              kSalesperson = 47, kStoreMsg = 49;
// Reports are counted in a list of their own, so 0 here is the cashier report while program 0 is
// the age limit. The job's action tells which list is meant.
constexpr int kCashierReport = 0, kFinancialReport = 4;
const int kGood = int(CommStatus::Successful);
const QVariantMap kAskTerminals{{"ConsolidateOpts", QString()}};   // none stored: the terminal selection asks

// The real model except at two report places. The protocol's test classes stand there, so the
// readings below can use short records whose counts are known.
class Tec1595WithStandIns : public tEcrTEC1595 {
public:
    using tEcrTEC1595::tEcrTEC1595;
    std::unique_ptr<tEcrPrg> CreateProgram(int index) const override
    {
        return tEcrTEC1595::CreateProgram(index);
    }
    std::unique_ptr<tEcrRpt> CreateReport(int index) const override
    {
        if (index == kCashierReport)
            return std::make_unique<tEcrRptTecTestD>();
        if (index == kFinancialReport)
            return std::make_unique<tEcrRptTecTestA>();
        return tEcrTEC1595::CreateReport(index);
    }
};

// Decimal digits are written as hex, so the number 10 becomes the byte 0x10. record(31, 10,
// "00000000100C") gives 1 type byte, 3 zero bytes, 1 number byte, 6 amount bytes and 5 closing
// bytes, 16 in all. Type and number must stay below 100, since a third digit would shift what
// follows.
QByteArray record(int type, int number, const char* amount)
{
    return QByteArray::fromHex(QByteArray::number(type).rightJustified(2, '0') + "000000" +
                               QByteArray::number(number).rightJustified(2, '0') + amount + "000000001C");
}

// The numbers run on from `first` with the same amount: records(3, 20) gives 20, 21 and 22.
QList<QByteArray> records(int count, int first)
{
    QList<QByteArray> r;
    for (int n = 0; n < count; ++n)
        r << record(31, first + n, "00000000100C");
    return r;
}

class Tec1595SessionTest : public Tec1595QueueBed {
protected:
    void SetUp() override
    {
        RealTimeSessionBed::SetUp();
        RegisterTecFamily();
        RegisterTec1595Family();
        RegisterTec1595TestFamily();   // the stand-in classes by name
        EcrModels().addModel(kTecMfg, 0, 0, 1, [](int rom) { return std::make_unique<Tec1595WithStandIns>(rom); },
                             [](int rom) { return std::make_unique<Tec1595WithStandIns>(rom); });
        setPendingDialogs(&dialogs);
        // Terminal 2 is left inactive between two active ones, so a send that took a range instead
        // of the marked terminals would show. The "11" is the id that also leads the table's name.
        familytables::AddTecTerminals("REG1", "11", {1, 3});

        sim::Fixture fixture = sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-store.txt"));
        // The record counts differ (2, 3 and 5; 1 and 2 for cashiers 2 and 5), so a total can be
        // traced to its readings. The numbers of terminals 1 and 3 do not overlap, so
        // consolidating them gives 2 + 3 = 5 records.
        fixture.setBlocks("rpt-XA-T1", records(2, 10));
        fixture.setBlocks("rpt-XA-T3", records(3, 20));
        fixture.setBlocks("rpt-XA-C", records(5, 40));
        fixture.setBlocks("rpt-XD-K2", records(1, 1));
        fixture.setBlocks("rpt-XD-K5", records(2, 1));
        auto dialect = std::make_unique<sim::TecDialect>();
        // The core takes ownership in the next statement; this pointer is kept for setting the
        // dialect's options and lives as long as the core.
        tec = dialect.get();
        // faults() is virtual and is asked here, not in a constructor, so a derived fixture's plan
        // is the one used.
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), fixture, faults());
        // Port 0 lets the system pick a free port, and the port listenTcp returns goes into REG1's
        // machine row. The machine can therefore be set up only after the core listens.
        SetTecTcpMachine(dataFolder(), "REG1", core->listenTcp(0), 1);
    }
    // Every column of the file's table but the time stamps a receive sets.
    Rows tableRows(int classNumber)
    {
        // Reads the table under the file's own name. Files that fill another file's table need
        // filledRows of the settings fixture.
        const std::unique_ptr<tEcrPrg> prg = Tec1595WithStandIns(1).CreateProgram(classNumber);
        prg->SetMachine(tMachineContext(QStringLiteral("REG1")));
        QStringList columns;
        for (const platform::FieldDef& f : prg->GetFieldDefs())
            if (!f.name.startsWith(QLatin1String("Dt")))
                columns << f.name;
        platform::Table table(dataFolder(), prg->GetTableName());
        return ReadRows(table, columns);
    }

    virtual sim::FaultPlan faults() const { return {}; }

    // The first PLU of REG1's table edited a minute from now, given `price` when there is one.
    void editFirstPlu(std::optional<double> price)
    {
        const std::unique_ptr<tEcrPrg> plu = Tec1595WithStandIns(1).CreateProgram(kPlu);
        plu->SetMachine(tMachineContext(QStringLiteral("REG1")));
        platform::Table table(dataFolder(), plu->GetTableName());
        table.open();
        // A failed ASSERT leaves this helper alone; the calling test carries on.
        ASSERT_TRUE(table.first());
        table.edit();
        // Without a price just the time stamp changes, so the PLU counts as edited while its
        // record stays byte for byte the same.
        if (price)
            table.setValue("Price1", *price);
        // A minute ahead keeps the edit later than the send just made, even when both fall in the
        // same second.
        table.setValue("DtModified", QDateTime::currentDateTime().addSecs(60));
        table.post();
    }
};

// What run() must return when each job succeeds: one status a job, in the order queued.
QList<int> good(int count)
{
    return QList<int>(count, kGood);
}

}  // namespace tec1595session

using namespace tec1595session;

TEST_F(Tec1595SessionTest, TheShopsFilesGoToTheActiveTerminalsAndComeBackEqual)
{
    // The order counts. The terminals are chosen for the first send, the departments; the PLUs
    // come later in the same run and so go to terminal 1 alone.
    const QList<int> files = {kDept, kPlu, kGroup, kMajorGroup, kPluGroup, kStoreMsg, kSalesperson};
    QList<QueuedJob> saves;
    for (int f : files)
        saves << QueuedJob{ActionType::SaveProgram, f};
    ASSERT_EQ(run(saves), good(files.size())) << sessionLog.toStdString();
    QList<Rows> saved;
    for (int f : files) {
        saved << tableRows(f);
        EXPECT_FALSE(saved.last().isEmpty()) << f;
    }
    {
        tEcrPrgTEC1595LinkPLU link;
        link.SetMachine(tMachineContext(QStringLiteral("REG1")));
        Rows rows;
        // The links are entered on the PC, not saved from the register: 1 to 4001 up to 99 to
        // 4099.
        for (int n = 1; n <= 99; ++n)
            rows << QVariantList{n, double(4000 + n)};
        FilePrgTable(link, dataFolder(), {"Number", "PLUCode"}, rows);
    }
    // Read back through the table, so the later comparison uses the same columns and types on both
    // sides.
    const Rows links = tableRows(kLinkPlu);

    QList<QueuedJob> sends;
    for (int f : files + QList<int>{kLinkPlu})
        sends << QueuedJob{ActionType::SendProgram, f, kAskTerminals};
    ASSERT_EQ(run(sends), good(sends.size())) << sessionLog.toStdString();
    for (const QByteArray command : {"4P5", "4P7", "4P4", "4P3", "4Px", "4PF", "4Pp", "4Pu"}) {
        EXPECT_FALSE(reg().records(1, command).isEmpty()) << command.constData();
        EXPECT_TRUE(reg().records(2, command).isEmpty()) << command.constData() << ": terminal 2 is not active";
        if (command == "4P7")   // the PLUs after the file the terminals were chosen for go to terminal 1
            EXPECT_TRUE(reg().records(3, command).isEmpty());
        else
            EXPECT_EQ(reg().records(3, command), reg().records(1, command)) << command.constData();
    }
    EXPECT_EQ(reg().records(1, "4Pu").size(), 99);

    // Right after the PLU send nothing has changed; then one PLU is edited.
    ASSERT_EQ(run({{ActionType::SendProgram, kPluChanges, kAskTerminals}}), good(1)) << sessionLog.toStdString();
    // A changes-only send with nothing to send still ends as successful, so the log is the one
    // place that tells.
    EXPECT_TRUE(sessionLog.contains("No Data for: PLU Changes Only")) << sessionLog.toStdString();
    editFirstPlu({});
    // Taken before the next send, which must leave terminal 1's file as it is.
    const QList<QByteArray> wholePlus = reg().records(1, "4P7");
    ASSERT_EQ(run({{ActionType::SendProgram, kPluChanges, kAskTerminals}}), good(1)) << sessionLog.toStdString();
    EXPECT_TRUE(reg().records(1, "4QN").isEmpty()) << "applied to the PLU file, kept as no file of its own";
    EXPECT_EQ(reg().records(1, "4P7"), wholePlus) << "the PLU sent again as it was";
    // The changes are the first file of their run and so reach terminal 3, which the PLU file did
    // not. Since the first PLU was edited, its record alone arrives.
    EXPECT_EQ(reg().records(3, "4P7"), wholePlus.mid(0, 1)) << "terminal 3 held no PLU file: the one PLU is added";

    // Added at the end, so saves and `saved` still match by index for the files before it.
    saves << QueuedJob{ActionType::SaveProgram, kLinkPlu};
    ASSERT_EQ(run(saves), good(saves.size())) << sessionLog.toStdString();
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(tableRows(files[i]), saved[i]) << "file " << files[i];
    EXPECT_EQ(tableRows(kLinkPlu), links);
}

// Before "Terminal Connection" is saved from the register the terminal selection says so and
// offers no terminal; OK sends the file to terminal 1, the register itself.
TEST_F(Tec1595SessionTest, ASendBeforeTheTerminalTableIsSavedSaysSoAndGoesToTerminalOne)
{
    // Gives the department table its rows, so the send below has something to send and the missing
    // terminal table is the one thing out of place.
    ASSERT_EQ(run({{ActionType::SaveProgram, kDept}}), good(1)) << sessionLog.toStdString();
    // The name is built from the same id "11" that SetUp used for the terminals.
    ASSERT_TRUE(platform::tablefiles::remove(dataFolder(), PrgTableName("11", "tEcrPrgTEC1595TermConnectTbl")));
    // The real selection window takes the place of the fixture's ready answers, so its texts and
    // boxes can be looked at.
    ScreenPendingDialogs screens;
    setPendingDialogs(&screens);
    platform::ScriptedDialogs& shown = EcrTestBed::dialogs;
    // Queued before the run, because the window opens inside it. The checks in here do not stop
    // the test; the window is accepted either way, as a user pressing OK.
    shown.answerDialog([](QDialog& selection) {
        EXPECT_EQ(selection.windowTitle(), "Terminal Selection");
        for (const QCheckBox* box : selection.findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
        return int(QDialog::Accepted);
    });
    ASSERT_EQ(run({{ActionType::SendProgram, kDept, kAskTerminals}}), good(1)) << sessionLog.toStdString();
    EXPECT_EQ(shown.messageTexts(),
              QStringList{"\"Terminal Connection\" has not been saved from the register yet, so no terminal can be "
                          "chosen: the file goes to terminal 1 (the master)."});
    EXPECT_FALSE(reg().records(1, "4P5").isEmpty());
    // Terminal 3 is active in the other tests and would get the departments there.
    EXPECT_TRUE(reg().records(3, "4P5").isEmpty());
    // Without this the checks on the window could be skipped unnoticed: an unused answer means it
    // did not open.
    EXPECT_TRUE(shown.allAnswersUsed());
}

// The register holds more group names than the 30 of the default list: the 40 a save took
// in (replies of 39 and 1) go back to the terminals unchanged.
TEST_F(Tec1595SessionTest, FortyGroupNamesSavedGoBackUnchanged)
{
    QList<QByteArray> names;
    // Padded to twelve characters, "GROUP 1" with five blanks, because the records sent back are
    // compared byte for byte.
    for (int n = 1; n <= 40; ++n)
        names << QStringLiteral("GROUP %1").arg(n).leftJustified(12).toLatin1();
    core->fixture().setBlocks("prg-4P4", names);   // before the register first answers
    ASSERT_EQ(run({{ActionType::SaveProgram, kGroup}}), good(1)) << sessionLog.toStdString();
    const Rows saved = tableRows(kGroup);
    ASSERT_EQ(saved.size(), 40);
    // Rows count from 0, so the last of forty is row 39 and its first column holds 40.
    EXPECT_EQ(saved[39][0].toInt(), 40);
    ASSERT_EQ(run({{ActionType::SendProgram, kGroup, kAskTerminals}}), good(1)) << sessionLog.toStdString();
    EXPECT_EQ(reg().records(1, "4P4"), names);
    EXPECT_EQ(reg().records(3, "4P4"), names);
}

TEST_F(Tec1595SessionTest, ReadingsStandAlonePerTerminalConsolidatedAndPerCashier)
{
    // Options are stored with the job (its register choice not empty), so no dialog asks.
    const QVariantMap standAlone{{"Mode", 0}, {"ConsolidateOpts", "1"}};
    // The choice is a string with one character a terminal: "101" marks 1 and 3. ConsolidateType 1
    // reads each terminal and consolidates the readings, whereas type 2 below has the register do
    // it.
    const QVariantMap perTerminal{{"Mode", 0}, {"RegisterType", 1}, {"ConsolidateType", 1}, {"Floating", 1},
                                  {"ConsolidateOpts", "101"}};
    // Floating 0 without cashiers: the clear follows the Z (with Floating set the register clears itself).
    const QVariantMap consolidatedZ{{"Mode", 1}, {"RegisterType", 1}, {"ConsolidateType", 2}, {"Floating", 0},
                                    {"ConsolidateOpts", "101"}};
    // FloatingOpts marks cashiers the same way: "01001" asks for cashiers 2 and 5, the two with
    // records in the fixture.
    const QVariantMap cashiers{{"Mode", 0}, {"Floating", 0}, {"FloatingOpts", "01001"}, {"ConsolidateOpts", "1"}};
    ASSERT_EQ(run({{ActionType::PollRegister, kFinancialReport, standAlone},
                   {ActionType::PollRegister, kFinancialReport, perTerminal},
                   {ActionType::PollRegister, kFinancialReport, consolidatedZ},
                   {ActionType::PollRegister, kCashierReport, cashiers}}),
              good(4))
        << sessionLog.toStdString();
    platform::Table financial(reportPath("Polling"), tEcrRptTecTestA().GetTableName());
    financial.open();
    // In total 17 records: 2 stand-alone, 2 + 3 + 5 for the terminals and their consolidation, and
    // 5 from the register.
    EXPECT_EQ(financial.recordCount(), 2 + (2 + 3 + 5) + 5) << "terminal 1; terminals 1, 3 and the consolidation; "
                                                               "the register's consolidation";
    platform::Table cashier(reportPath("Polling"), tEcrRptTecTestD().GetTableName());
    cashier.open();
    // One record for cashier 2 and two for cashier 5.
    EXPECT_EQ(cashier.recordCount(), 1 + 2);
    platform::Table polls(reportPath("Polling"), "AllPolls");
    polls.open();
    // Seven rows. The per-terminal job alone makes three: terminal 1, terminal 3 and the
    // consolidation.
    EXPECT_EQ(polls.recordCount(), 1 + 3 + 1 + 2) << "a row a pass";
    // The register logs a terminal when it collects its totals itself. Each appears once, so just
    // the register's own consolidation gathered them and the per-terminal job did not.
    QStringList gathering = reg().log().filter("gathered");
    EXPECT_EQ(gathering.join(","), "gathered 1,gathered 3");

    // The Z cleared the register's consolidated totals: a second one stores nothing new.
    ASSERT_EQ(run({{ActionType::PollRegister, kFinancialReport, consolidatedZ}}), good(1)) << sessionLog.toStdString();
    // Opened again so that the count covers what the second run left in the table.
    financial.close();
    financial.open();
    EXPECT_EQ(financial.recordCount(), 2 + (2 + 3 + 5) + 5);
}

TEST_F(Tec1595SessionTest, WhatTheRegisterRefusesFailsItsJobAndTheQueueGoesOn)
{
    ASSERT_EQ(run({{ActionType::SaveProgram, kGroup}}), good(1)) << sessionLog.toStdString();   // the register is there
    // Each call arms one failure for the next step of its kind. The later jobs of the same kind
    // therefore meet a register that answers normally.
    reg().failNext("report", "26");
    reg().failNext("data", "25");
    const QVariantMap x{{"Mode", 0}, {"ConsolidateOpts", "1"}};
    // The first two jobs hit the armed failures. The last two follow in the same run, and the last
    // repeats the first, which shows that the refusal was used up and the queue was not stopped.
    QList<int> statuses = run({{ActionType::PollRegister, kFinancialReport, x},
                               {ActionType::SendProgram, kGroup, kAskTerminals},
                               {ActionType::SaveProgram, kGroup},
                               {ActionType::PollRegister, kFinancialReport, x}});
    // Checked before the statuses are indexed, since a queue that stopped early would return
    // fewer.
    ASSERT_EQ(statuses.size(), 4) << sessionLog.toStdString();
    EXPECT_NE(statuses[0], kGood);
    EXPECT_NE(statuses[1], kGood);
    EXPECT_EQ(statuses[2], kGood);
    EXPECT_EQ(statuses[3], kGood);
    // Both reasons must be in the log, one for each failed job.
    EXPECT_TRUE(sessionLog.contains("Poll Failed, Data in use.")) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("Poll Failed, Table chock-full.")) << sessionLog.toStdString();
}

// The files of the shop's settings: saved from the register, sent to the active terminals,
// which then hold the very records the register gave, and saved again equal. The option
// files share one table, the miscellaneous row, each filling only its own columns.
class Tec1595SettingsSessionTest : public Tec1595SessionTest {
protected:
    void SetUp() override
    {
        // First, because the base makes the core whose fixture is extended below.
        Tec1595SessionTest::SetUp();
        // Kept as a member so that roundTrip can compare what a terminal holds with what the
        // register gave.
        options = sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-options.txt"));
        core->fixture().add(options);
    }

    // Every column of the table the file fills (the option files: the miscellaneous table).
    Rows filledRows(int classNumber)
    {
        const std::unique_ptr<tEcrPrg> prg = Tec1595WithStandIns(1).CreateProgram(classNumber);
        // The function returns a value, so ASSERT cannot be used; the failure is noted and an
        // empty list returned.
        EXPECT_NE(prg, nullptr) << classNumber;
        if (!prg)
            return {};
        prg->SetMachine(tMachineContext(QStringLiteral("REG1")));
        // "N/A" means the file keeps its own table, named by its class. Otherwise the table is the
        // target's: the tare weights are read from the table of tEcrPrgTEC1595Miscellaneous.
        const QString target = prg->GetTargetClassName();
        const QString name = PrgTableName(*prg->Machine().PrgId(prg->GetPrgName()),
                                          target == QLatin1String("N/A") ? prg->ClassName() : target);
        QStringList columns;
        for (const platform::FieldDef& f : prg->GetFieldDefs())
            columns << f.name;
        platform::Table table(dataFolder(), name);
        return ReadRows(table, columns);
    }

    // A round trip of `files` (class numbers with their command bytes); `saveOnly` are saved
    // and never sent.
    void roundTrip(const QList<QPair<int, QByteArray>>& files, const QList<int>& saveOnly = {})
    {
        // The save-only files follow the others in `saves`, and `saved` is filled in that order,
        // so one index serves both lists. A failed ASSERT returns from here to the test, which
        // goes on with its own checks.
        QList<QueuedJob> saves, sends;
        for (const auto& [number, command] : files) {
            saves << QueuedJob{ActionType::SaveProgram, number};
            sends << QueuedJob{ActionType::SendProgram, number, kAskTerminals};
        }
        for (int number : saveOnly)
            saves << QueuedJob{ActionType::SaveProgram, number};
        ASSERT_EQ(run(saves), good(saves.size())) << sessionLog.toStdString();
        QList<Rows> saved;
        for (const QueuedJob& job : saves) {
            saved << filledRows(job.classNumber);
            // Two empty tables would compare equal at the end, so an empty one is caught here.
            EXPECT_FALSE(saved.last().isEmpty()) << job.classNumber;
        }
        ASSERT_EQ(run(sends), good(sends.size())) << sessionLog.toStdString();
        for (const auto& [number, command] : files) {
            // The fixture files its records as "prg-" and the command bytes, for instance
            // "prg-4Q5". The order of the records is compared too.
            const QList<QByteArray> given = options.blocks(QStringLiteral("prg-") + QLatin1String(command));
            EXPECT_FALSE(given.isEmpty()) << command.constData();
            EXPECT_EQ(reg().records(1, command), given) << command.constData();
            EXPECT_EQ(reg().records(3, command), given) << command.constData();
            EXPECT_TRUE(reg().records(2, command).isEmpty()) << command.constData() << ": terminal 2 is not active";
        }
        // The second save overwrites the tables with what the register holds after the sends, so a
        // value lost on the way out or back shows in the comparison.
        ASSERT_EQ(run(saves), good(saves.size())) << sessionLog.toStdString();
        for (int i = 0; i < saves.size(); ++i)
            EXPECT_EQ(filledRows(saves[i].classNumber), saved[i]) << "file " << saves[i].classNumber;
    }

    sim::Fixture options;
};

TEST_F(Tec1595SettingsSessionTest, OptionFilesSavedSentAndSavedAgainAreEqual)
{
    // Nine files fill the same row one after another, so a save that touched another file's
    // columns would spoil what an earlier one stored.
    roundTrip({{0, "4p<"}, {2, "4PN"}, {10, "4P0"}, {15, "4Q5"}, {17, "4QP"}, {18, "4Pr"}, {29, "4Pk"}, {26, "4PQ"},
               {52, "4Pv"}});
    const Rows misc = filledRows(0);
    ASSERT_EQ(misc.size(), 1) << "one row for every option file";
    // The row was read with the field list of file 0 and is indexed with that of file 17; this
    // works because both describe the shared table.
    const std::unique_ptr<tEcrPrg> eft = Tec1595WithStandIns(1).CreateProgram(17);
    const FieldDefs defs = eft->GetFieldDefs();
    // A name not in the list gives -1, which is no valid index into the row, so the columns asked
    // for must exist.
    const auto at = [&defs](const char* column) {
        for (int i = 0; i < defs.size(); ++i)
            if (defs[i].name == QLatin1String(column))
                return i;
        return -1;
    };
    // The column is spelled this way in the table, and the lookup needs the same spelling.
    EXPECT_EQ(misc[0][at("LiqourAge")].toInt(), 21);
    EXPECT_EQ(misc[0][at("Date")].toDate(), QDate(2026, 12, 14));
    // Compared as text, because the leading zeros belong to the value.
    EXPECT_EQ(misc[0][at("IDNumber")].toString(), "00012345");
    EXPECT_EQ(misc[0][at("PortNum4")].toInt(), 49156);
    EXPECT_EQ(misc[0][at("Tare2")].toInt(), 120);
}

TEST_F(Tec1595SettingsSessionTest, LimitFlagHourlyAndRoundingFilesSavedSentAndSavedAgainAreEqual)
{
    // File 1, the barcode flags, goes in the second list because it can be saved but not sent.
    roundTrip({{32, "4Q2"}, {31, "4Q0"}, {16, "4QO"}, {25, "4PE"}, {21, "4QC"}, {22, "4QD"}}, {1});
    // Terminal 1 may hold nothing for this command or the fixture's own records; different records
    // would mean that a send took place.
    EXPECT_TRUE(reg().records(1, "4QI").isEmpty() || reg().records(1, "4QI") == options.blocks("prg-4QI"))
        << "the barcode flags are never sent";
}

TEST_F(Tec1595SettingsSessionTest, LinkPresetKeyAndDiscountFilesSavedSentAndSavedAgainAreEqual)
{
    // The links come from the register here, unlike the first test, which enters them on the PC.
    roundTrip({{kLinkPlu, "4Pu"}, {37, "4PH"}, {39, "4p;"}});
}

// The price changes the PC lists go to the register as entered; it never gives them back.
TEST_F(Tec1595SettingsSessionTest, PriceChangesAreSentOnly)
{
    const std::unique_ptr<tEcrPrg> prices = Tec1595WithStandIns(1).CreateProgram(38);
    ASSERT_NE(prices, nullptr);
    // With no save there is no round trip to make, so the table is filled by hand and the bytes
    // sent are compared.
    EXPECT_EQ(prices->GetCapabilities() & kCapSave, 0);
    prices->SetMachine(tMachineContext(QStringLiteral("REG1")));
    // The codes are doubles because thirteen digits do not fit a 32-bit integer.
    FilePrgTable(*prices, dataFolder(), {"PLUCode", "Price", "PresetInfo", "WholePkgQty"},
                 {{1.0, 0.38, 0, 0}, {4006381333931.0, 12.34, 80, 6}});
    ASSERT_EQ(run({{ActionType::SendProgram, 38, kAskTerminals}}), good(1)) << sessionLog.toStdString();
    // Twelve bytes a record, two decimal digits a byte: seven for the code, three for the price in
    // cents, one each for the last two columns. The second row gives 04006381333931, then 001234
    // for 12.34, then 80 and 06.
    EXPECT_EQ(reg().records(1, "4Pg"), (QList<QByteArray>{QByteArray::fromHex("00000000000001" "000038" "00" "00"),
                                                          QByteArray::fromHex("04006381333931" "001234" "80" "06")}));
}

TEST_F(Tec1595SettingsSessionTest, ReportTextAndPrintFilesSavedSentAndSavedAgainAreEqual)
{
    roundTrip({{43, "4PI"}, {45, "4Q6"}, {46, "4Pw"}});
}

TEST_F(Tec1595SettingsSessionTest, KeyFilesSavedSentAndSavedAgainAreEqual)
{
    // File 50, the system options, is saved alone; the two key files make the whole trip.
    roundTrip({{23, "4Q1"}, {27, "4Ps"}}, {50});
    EXPECT_TRUE(reg().records(1, "4PB").isEmpty() || reg().records(1, "4PB") == options.blocks("prg-4PB"))
        << "the system options are never sent";
}

// The shop's texts, cashiers, check tracks and refused cards (tec1595-texts.txt): the display
// names and error messages with their blank entries, the unused financial items as zeros, a
// card number of twenty digits. The cashiers go first: the send that asks for the terminals
// takes them all, a later one terminal 1 alone (as the PLUs do).
class Tec1595TextFilesSessionTest : public Tec1595SettingsSessionTest {
protected:
    void SetUp() override
    {
        Tec1595SettingsSessionTest::SetUp();
        const sim::Fixture texts = sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-texts.txt"));
        // The texts go into both fixtures: the register answers from the core's, and roundTrip
        // compares with `options`. Adding them to one alone would make the comparison fail.
        options.add(texts);
        core->fixture().add(texts);
    }
};

TEST_F(Tec1595TextFilesSessionTest, TextCashierCheckAndCardFilesSavedSentAndSavedAgainAreEqual)
{
    roundTrip({{3, "4PD"}, {20, "4PJ"}, {6, "4Py"}, {8, "4Pq"}, {13, "4Pn"}, {14, "4Pz"}, {19, "4PG"}, {4, "4PW"},
               {9, "4PY"}});
    const Rows cards = filledRows(9);
    ASSERT_EQ(cards.size(), 4);
    // Compared as text: twenty digits of this size go beyond a signed 64-bit integer, and a double
    // would lose the last ones.
    EXPECT_EQ(cards[0], (QVariantList{"12345678901234567890", 1}));
    EXPECT_EQ(cards[2], (QVariantList{"4123450000012345", 10}));
    // Row 96 is entry 97 only if the blank entries before it kept their rows. The second text
    // keeps its trailing blank, which makes it twelve characters.
    EXPECT_EQ(filledRows(20)[96], (QVariantList{97, "OFFLINE AUH", "OFFLINE AUH ", 92}));
}

// A sale running now puts its price into the PLU send: bananas (PLU 1, 0.59) go out at 0.45.
TEST_F(Tec1595SessionTest, ASaleRunningNowReachesThePluSend)
{
    ASSERT_EQ(run({{ActionType::SaveProgram, kPlu}}), good(1)) << sessionLog.toStdString();
    // The sale file is neither sent nor saved itself; its prices reach the register through the
    // PLU file.
    const std::unique_ptr<tEcrPrg> sale = Tec1595WithStandIns(1).CreateProgram(40);
    ASSERT_NE(sale, nullptr);
    sale->SetMachine(tMachineContext(QStringLiteral("REG1")));
    // Read once and used for both dates. From yesterday to tomorrow the sale is running at
    // whatever hour the test starts, midnight included.
    const QDateTime now = QDateTime::currentDateTime();
    FilePrgTable(*sale, dataFolder(), {"SaleNumber", "Description", "StartDate", "StartTime", "EndDate", "EndTime"},
                 {{1, "Sale #1", now.date().addDays(-1), QTime(0, 0), now.date().addDays(1), QTime(23, 59)}});
    // The items lie in a second table tied to the sale by its number, and that table has to be
    // made before it can be opened.
    const QString items = sale->GetDetailTableName();
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale->GetDetailFieldDefs(), sale->GetDetailIndexDefs(), items));
    {
        platform::Table table(dataFolder(), items);
        table.open();
        table.append();
        table.setValue("SaleNumber", 1);
        table.setValue("PluCode", 1.0);
        // The item carries both prices; 0.45 has to go out and 0.59 must not.
        table.setValue("Price", 0.59);
        table.setValue("SalePrice", 0.45);
        table.post();
    }
    ASSERT_EQ(run({{ActionType::SendProgram, kPlu, kAskTerminals}}), good(1)) << sessionLog.toStdString();
    const QList<QByteArray> plus = reg().records(1, "4P7");
    ASSERT_FALSE(plus.isEmpty());
    // The code fills the first seven bytes of the record, two digits a byte.
    EXPECT_EQ(plus[0].mid(0, 7).toHex().toStdString(), "00000000000001");
    EXPECT_EQ(plus[0].mid(24, 3).toHex().toStdString(), "000045") << "the sale price";
    // Bytes 24 to 26 hold the price in cents. The second PLU is not among the sale's items and
    // keeps its 1.29, so the sale touches its own PLU alone.
    EXPECT_EQ(plus[1].mid(24, 3).toHex().toStdString(), "000129") << "apples are not on sale";
}

// "PLU Changes Only" is applied by the register to its PLU file: a save after it brings the
// new price, and the PLU deleted here back, since no send but a whole "PLU" deletes; the
// send's log says so.
TEST_F(Tec1595SessionTest, AChangesOnlySendIsAppliedToThePluFileAndLeavesADeletedPlu)
{
    // The whole PLU send comes first: it gives the register its PLU file and is the point from
    // which the later changes count.
    ASSERT_EQ(run({{ActionType::SaveProgram, kPlu}, {ActionType::SendProgram, kPlu, kAskTerminals}}), good(2))
        << sessionLog.toStdString();
    const Rows saved = tableRows(kPlu);
    // The first PLU is edited and the last deleted, so they must be two different rows.
    ASSERT_GE(saved.size(), 2);
    const std::unique_ptr<tEcrPrg> plu = Tec1595WithStandIns(1).CreateProgram(kPlu);
    plu->SetMachine(tMachineContext(QStringLiteral("REG1")));
    editFirstPlu(0.69);
    {
        // The block closes the table before the queue runs on it.
        platform::Table table(dataFolder(), plu->GetTableName());
        table.open();
        ASSERT_TRUE(table.last());
        table.remove();
        // The row is removed straight from the table, so the deletion is noted by hand; the count
        // of 1 is the number the send's log reports.
        tMachine::NoteRowsDeleted(dataFolder(), "PLU", *tMachineContext(QStringLiteral("REG1")).PrgId("PLU"), 1);
    }
    ASSERT_EQ(run({{ActionType::SendProgram, kPluChanges, kAskTerminals}}), good(1)) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("1 record deleted on this PC stays on the register until \"PLU\" is sent whole"))
        << sessionLog.toStdString();
    ASSERT_EQ(run({{ActionType::SaveProgram, kPlu}}), good(1)) << sessionLog.toStdString();
    const Rows after = tableRows(kPlu);
    ASSERT_EQ(after.size(), saved.size()) << "the deleted PLU is back";
    EXPECT_EQ(after.last().mid(0, 4), saved.last().mid(0, 4)) << "its code, name, department and price";
    // Rebuilt in the order tableRows uses, so that the position of Price1 fits the rows it
    // returned. A missing name would read as 0 and fail the comparison.
    QStringList columns;   // as tableRows reads them
    for (const platform::FieldDef& f : plu->GetFieldDefs())
        if (!f.name.startsWith(QLatin1String("Dt")))
            columns << f.name;
    EXPECT_DOUBLE_EQ(after.first().value(columns.indexOf("Price1")).toDouble(), 0.69) << "the new price was applied";
}

// The simulated register writes every reply in pieces of five bytes over the socket.
class Tec1595SplitSessionTest : public Tec1595SessionTest {
protected:
    // Few replies fit in five bytes, so the receiving side has to join pieces before it can read
    // them.
    sim::FaultPlan faults() const override { return {.splitBytes = 5}; }
};

TEST_F(Tec1595SplitSessionTest, RepliesCutInPiecesComeWhole)
{
    ASSERT_EQ(run({{ActionType::SaveProgram, kDept}, {ActionType::SaveProgram, kPlu}}), good(2)) << sessionLog.toStdString();
    const Rows departments = tableRows(kDept);
    // A reply cut short would leave fewer rows, or rows that change between the two saves.
    EXPECT_EQ(departments.size(), 99);
    ASSERT_EQ(run({{ActionType::SendProgram, kDept, kAskTerminals}, {ActionType::SaveProgram, kDept}}), good(2))
        << sessionLog.toStdString();
    EXPECT_EQ(tableRows(kDept), departments);
    // A piece taken for a whole reply would be logged as unexpected, even if a retry then brought
    // the right rows.
    EXPECT_FALSE(sessionLog.contains("Unexpected")) << sessionLog.toStdString();
}

// The settings files at their places in the model's list: each is made, listed on the
// Maintain page, and offered for sending and saving as the register allows.
TEST(Tec1595Model, TheSettingsFilesAndWhatEachOffers)
{
    EcrModels().removeMaker(kTecMfg);
    RegisterTecFamily();
    RegisterTec1595Family();
    // The sale and the template have neither flag, since they are kept on the PC. The gaps in the
    // index are files covered elsewhere or without a class.
    const struct {
        int index;
        const char* name;
        bool send, save;
    } files[] = {
        {0, "Age Limit", true, true},
        {1, "Barcode Flag", false, true},
        {2, "Canadian Exempt Tax", true, true},
        {10, "Date/Time", true, true},
        {15, "Drawer Warning Time", true, true},
        {16, "EFT Key Status", true, true},
        {17, "EFT Information 1", true, true},
        {18, "Endorsement Message", true, true},
        {21, "Foreign Currency Rounding 1", true, true},
        {22, "Foreign Currency Rounding 2", true, true},
        {23, "Function Key", true, true},
        {25, "Hourly Report Range", true, true},
        {26, "In-Line/LAN Socket", true, true},
        {27, "Key Status", true, true},
        {28, "Link-PLU", true, true},
        {29, "Listing Capacity", true, true},
        {31, "Media Pick-Up Warning", true, true},
        {32, "Negative Amt Entry Limit", true, true},
        {37, "PLU Preset-Code Key", true, true},
        {38, "PLU Preset Price Change", true, false},
        {39, "PLU Price $ Discount/Markup", true, true},
        {40, "PLU Sale", false, false},
        {41, "PLU Template", false, false},
        {43, "Print Line Item Name", true, true},
        {45, "Read/Reset Report Name", true, true},
        {46, "Report Item Print/Non-Print", true, true},
        {50, "System Options", false, true},
        {52, "Tare - General Weight", true, true},
    };
    // Made directly, with no machine and no register: the lists and capabilities need neither.
    tEcrTEC1595 tec(0);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::unique_ptr<tEcrPrg> prg = tec.CreateProgram(f.index);
        ASSERT_NE(prg, nullptr);
        EXPECT_EQ(prg->GetPrgName(), f.name);
        const quint8 caps = prg->GetCapabilities();
        // The maintenance flag is required of each entry, also where nothing can be sent or saved.
        EXPECT_NE(caps & kCapMaintainList, 0);
        EXPECT_EQ((caps & kCapSend) != 0, f.send);
        EXPECT_EQ((caps & kCapSave) != 0, f.save);
    }
    // the option files fill one table; the group puts them under one node
    const std::unique_ptr<tEcrPrg> tare = tec.CreateProgram(52);
    EXPECT_EQ(tare->GetTargetClassName(), "tEcrPrgTEC1595Miscellaneous");
    EXPECT_EQ(tare->GetGroupName(), "Miscellaneous");
    EXPECT_EQ(tec.CreateProgram(39)->GetGroupName(), "PLU");
}

TEST(Tec1595Model, TheMakerModelAndItsLists)
{
    EcrModels().removeMaker(kTecMfg);   // what earlier tests registered for the maker
    RegisterTecFamily();
    RegisterTec1595Family();
    // Model -1 gives the maker's own object, which lists four models; the 1595's object below
    // counts one, itself.
    const std::unique_ptr<tEcr> brand = EcrModels().create(kTecMfg, -1, false, -1);
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->ModelCount(), 4);
    EXPECT_EQ(brand->ModelName(2), "MA1650");
    // The models are numbered 0 to 3, so 4 is the first past the end and gives a name instead of
    // failing.
    EXPECT_EQ(brand->ModelName(4), "Unknown");
    // Being listed by the maker is not enough: a model without a registered class gives null.
    EXPECT_EQ(EcrModels().create(kTecMfg, 1, false, 0), nullptr) << "the 1535 has no model class";
    EXPECT_EQ(EcrModels().create(kTecMfg, 0, false, 2), nullptr) << "no third ROM version";
    // The third argument chooses the maintenance class over the ordinary one.
    EXPECT_EQ(EcrModels().create(kTecMfg, 0, true, -1)->ClassName(), "tEcrMaintTEC1595");

    tEcrTEC1595 tec(0);
    EXPECT_EQ(tec.ModelCount(), 1);
    EXPECT_EQ(tec.ModelName(1), "Unknown");
    EXPECT_EQ(tec.RomVersionName(0), "V.001.003");
    EXPECT_EQ(tec.RomVersionName(1), "V.001.004");
    EXPECT_TRUE(tec.SupportsTcpIp());
    EXPECT_EQ(tec.BaudRateList(), (QStringList{"4800", "9600", "19200", "38400"}));
    // The model's list and the file itself use different names: place 52 is "Tare/Gen. Unit Wt"
    // here and "Tare - General Weight" from GetPrgName.
    EXPECT_EQ(tec.ProgramName(52), "Tare/Gen. Unit Wt");
    // Place 52 is the last. One past it and a negative index both give an empty name.
    EXPECT_EQ(tec.ProgramName(53), "");
    EXPECT_EQ(tec.ProgramName(-1), "");
    EXPECT_EQ(tec.ReportName(12), "Salesperson");
    // Places 5, 7 and 42 are listed without a class, and 53 is past the end; both cases give null,
    // so a caller walking the list must test the result.
    for (int index : {5, 7, 42, 53})
        EXPECT_EQ(tec.CreateProgram(index), nullptr) << index;
    EXPECT_EQ(tec.CreateProgram(35)->ClassName(), "tEcrPrgTEC1595PLUChangesOnly") << "sent only, yet made";
    EXPECT_EQ(tec.CreateProgram(11)->GetPrgName(), "Department");
    EXPECT_EQ(tec.CreateProgram(12)->GetPrgName(), "Department Preset Price Change");
    EXPECT_EQ(tec.CreateProgram(47)->GetPrgName(), "Salesperson Table");
    // The reports end at 12, the Salesperson checked above.
    EXPECT_EQ(tec.CreateReport(13), nullptr);
    // The smart pointer takes over the module that CreateCommModule hands out as a plain pointer.
    std::unique_ptr<TdmCommBase> module(tec.CreateCommModule(nullptr, false));
    EXPECT_NE(dynamic_cast<TdmCommTec1595*>(module.get()), nullptr) << "TCP/IP whatever the line";
}
