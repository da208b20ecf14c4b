// The Sharp family's traits: the saves that travel with its polls, and the in-line setup
// behind its report options' register list.
#include "registers/sharp/sharpfamily.h"
#include "protocols/sharp/sharprequests.h"
#include "registers/sharp/sharpinline.h"

#include "engine/testing/buildertestbed.h"
#include "engine/testing/familytablesbed.h"
#include "tools/simulator/dialect.h"

// Declared by hand because sharpfamily.h does not offer it; the signature must match the
// definition in sharpdialects.cpp.
void RegisterSharpDialects();

namespace {

using namespace buildertest;

class BuilderTest : public BuilderTestBed<kSharpMfg, 98> {
protected:
    void SetUp() override
    {
        // The family is registered before the bed's own set-up runs, so maker 2 is already known
        // to whatever that set-up does.
        RegisterSharpFamily();
        BuilderTestBed::SetUp();
    }
};

class FamilyTablesTest : public FamilyTablesBed {};

TEST_F(BuilderTest, ASharpZPollOfTheTransactionsSavesTheCountersFirst)
{
    const int n = queue("SHARP", {{kPoll, 0, "1"}});
    const std::unique_ptr<tCommList> list = build(n);
    ASSERT_TRUE(list);
    // Both saves come from SavesBeforePoll: the Z counters because the report's mode is 1, the
    // grand totals because the report is named "Transaction" on a 410 or 420. They must stand
    // ahead of the poll, in that order.
    EXPECT_EQ(jobNames(*list), (QStringList{QString(kZ) + "/0", QString(kGT) + "/0", "Transaction/1"}));
    EXPECT_EQ(list->Items[0]->ActionType, int(ActionType::SaveProgram));
    EXPECT_EQ(list->Items[0]->TableName, QString("33.%1.dat").arg(kZ));

    // The poll learns whether the counters ahead of it came in during the session.
    const tEcrRpt& poll = *list->Items[2]->Rpt;
    // An assertion that stops the test, because the lines below call this function object and an
    // empty one could not be called.
    ASSERT_TRUE(poll.SavesAheadFault);
    // An empty class name asks about every save ahead of the poll, so both faults come back joined
    // in job order.
    EXPECT_EQ(poll.SavesAheadFault({}), "Z was not saved; GT was not saved");
    EXPECT_EQ(poll.SavesAheadFault(kGT), "GT was not saved") << "a report asks of the file it reads";
    // Finished and successful is not enough to count as saved: ReceiveStored is still false on
    // both files, so the fault only changes from "not saved" to "skipped by the register".
    for (int i : {0, 1}) {
        list->Items[i]->CurrentStatus = int(JobProgress::Finished);
        list->Items[i]->FinalStatus = int(CommStatus::Successful);
    }
    EXPECT_EQ(poll.SavesAheadFault({}), "Z was skipped by the register; GT was skipped by the register");
    list->Items[1]->Prg->ReceiveStored = true;
    EXPECT_EQ(poll.SavesAheadFault(kGT), QString()) << "the grand totals came in, whatever became of the counters";
    // A file that was never queued ahead of the poll gets its own message, apart from one that was
    // queued and failed.
    EXPECT_EQ(poll.SavesAheadFault("tEcrPrgSharp410Cashier"), "no save of tEcrPrgSharp410Cashier ran ahead of it");
    list->Items[0]->Prg->ReceiveStored = true;
    EXPECT_EQ(poll.SavesAheadFault({}), QString());
}

// A Sharp 600/700 transactions poll saves the grand totals after it: the consolidated ones on
// a satellite of an in-line system (SRV parameters: in line, register 1 or more).
TEST_F(BuilderTest, ASharp600TransactionsPollSavesTheGrandTotalsAfter)
{
    class Transactions : public tEcrRptTestSales {
    public:
        QString GetReportName() const override { return QStringLiteral("Transactions"); }
    };
    class Sharp600 : public tEcrTestModel {
    public:
        using tEcrTestModel::tEcrTestModel;
        std::unique_ptr<tEcrRpt> CreateReport(int) const override { return std::make_unique<Transactions>(); }
    };
    class Srv : public tEcrPrgTestDept {
    public:
        // grandTotalClass creates the file by the name SharpPrgClass(2, "SrvParameters") builds;
        // any other spelling here would leave the lookup empty and every case on CurrentGT.
        QString ClassName() const override { return QStringLiteral("tEcrPrgSharp600SrvParameters"); }
        QString GetPrgName() const override { return QStringLiteral("SRV Parameters"); }
        FieldDefs GetFieldDefs() const override
        {
            FieldDefs defs;
            // These two columns are the ones grandTotalClass reads by name.
            AddFieldDef(1, QStringLiteral("InLineSystem"), FieldType::Boolean, 0, false, defs);
            AddFieldDef(2, QStringLiteral("RegisterIs"), FieldType::Integer, 0, false, defs);
            return defs;
        }
        IndexDefs GetIndexDefs() const override { return {}; }
    };
    // The names are static because they serve as template arguments of NamedFile below, which need
    // objects of static storage duration.
    static constexpr char kZ600[] = "tEcrPrgSharp600CurrentZ", kGT600[] = "tEcrPrgSharp600CurrentGT",
                          kCons600[] = "tEcrPrgSharp600ConsolidatedGT";
    // Model 2 is the 600 in kModels, the number that is600or700 and SharpPrgClass go by.
    EcrModels().addModel(kSharpMfg, 2, 0, kAnyRom, [](int rom) { return std::make_unique<Sharp600>(rom); },
                         [](int rom) { return std::make_unique<Sharp600>(rom); });
    EcrPrgClasses().add<Srv>();
    EcrPrgClasses().add<NamedFile<kZ600, kZName>>();
    EcrPrgClasses().add<NamedFile<kGT600, kGTName>>();
    EcrPrgClasses().add<NamedFile<kCons600, kGTName>>();
    appendRow("Machine", {{"MachineId", "S600"}, {"ProgramId", "55"}, {"Mfg", kSharpMfg}, {"Model", 2}, {"ROM Version", 0}});

    // Consolidated totals need both conditions: in line and RegisterIs of 1 or more. Each of the
    // middle cases breaks just one of them, and the last leaves the table without a row.
    const struct {
        const char* what;
        std::optional<std::pair<bool, int>> srv;   // InLineSystem, RegisterIs
        const char* grandTotals;
    } cases[] = {
        {"satellite", std::pair{true, 1}, kCons600},
        {"in-line master", std::pair{true, 0}, kGT600},
        {"stand-alone", std::pair{false, 1}, kGT600},
        {"no SRV parameters", std::nullopt, kGT600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tMachine machine;
        machine.SetMachineId("S600");
        auto srvTable = OpenMachinePrgTable(machine, Srv());
        // The cases share one table, and grandTotalClass looks only at the first row, so a row
        // left from the case before would decide this one.
        srvTable->emptyTable();
        if (c.srv) {
            srvTable->append();
            srvTable->setValue("InLineSystem", c.srv->first);
            srvTable->setValue("RegisterIs", c.srv->second);
            srvTable->post();
        }
        // Closed before the build, which opens the same table for itself through the machine's
        // context.
        srvTable->close();
        const std::unique_ptr<tCommList> list = build(queue("S600", {{kPoll, 0, "1"}}));
        ASSERT_TRUE(list);
        // the extra saves carry no priority of their own
        EXPECT_EQ(jobNames(*list).join(' ').toStdString(),
                  QString("%1/0 Transactions/1 %2/0").arg(kZ600, c.grandTotals).toStdString());
        EXPECT_EQ(list->Items[2]->ActionType, int(ActionType::SaveProgram));
        // the grand totals know the poll they complete, which holds its export and print for them
        EXPECT_EQ(list->Items[2]->Prg->FillTransReport, list->Items[1]->Rpt.get());
        EXPECT_TRUE(list->Items[1]->Rpt->HoldAfterSave);
        // The Z counters run ahead of the poll and complete nothing, so they carry no link to it.
        EXPECT_EQ(list->Items[0]->Prg->FillTransReport, nullptr);
    }
}

}  // namespace

TEST_F(FamilyTablesTest, SharpInlineSetupIsReadFromTheModelsTables)
{
    addSharpInlineMaster("REG1");
    // False selects the Sharp 600 tables, the ones this machine has.
    const SharpInlineSetup setup = ReadSharpInlineSetup("REG1", false);
    EXPECT_EQ(setup.registerIs, 1);
    EXPECT_TRUE(setup.inlineSystem);
    EXPECT_EQ(setup.masterTermNumber, 1);
    // The size is asserted first because the next lines index the second register.
    ASSERT_EQ(setup.registers.size(), 3);
    EXPECT_EQ(setup.registers[1].registerNumber, 12);
    EXPECT_EQ(setup.registers[1].terminalNumber, 2);
    // A Sharp 700 report reads the Sharp 700 tables, which this machine has not.
    EXPECT_EQ(ReadSharpInlineSetup("REG1", true).registerIs, 0);

    // In-line off: the satellites are not read.
    addPrgRow("REG2", "Srv Parameters", "22");
    // The program number "22" ties this table to the row added for REG2. With the in-line flag
    // false the reader returns after this one table.
    addTable("22", "tEcrPrgSharp700SrvParameters", {{"RegisterIs", FieldType::Integer}, {"InlineSystem", FieldType::Boolean}},
             {{{"RegisterIs", 2}, {"InlineSystem", false}}});
    const SharpInlineSetup off = ReadSharpInlineSetup("REG2", true);
    // RegisterIs is read before the in-line flag is tested, so it survives although no satellites
    // follow.
    EXPECT_EQ(off.registerIs, 2);
    EXPECT_FALSE(off.inlineSystem);
    EXPECT_TRUE(off.registers.isEmpty());
}

TEST(SharpRegisterListTest, ListsTheInlineRegistersAsTheReportAllows)
{
    // A registerIs other than 0 takes the builder past its stand-alone branch. Terminal 1 is the
    // master's, so the entry {11, 1} becomes "Master (11)" and the other two become satellites.
    SharpInlineSetup master;
    master.registerIs = 1;
    master.inlineSystem = true;
    master.masterTermNumber = 1;
    master.registers = {{11, 1}, {12, 2}, {13, 3}};
    SharpInlineSetup masterOff = master;
    masterOff.inlineSystem = false;
    // Without registers the list shrinks to the single item "Master", with no "All" to offer.
    masterOff.registers.clear();
    SharpInlineSetup alone;
    SharpInlineSetup aloneIrc;
    // registerIs stays 0, so the flag changes only the wording of the one item.
    aloneIrc.inlineSystem = true;

    // Checks go by position: 0 and 1 are the choices that stand alone, 2 is the master among
    // others, and satellites start at 3.
    const QStringList inlineItems{"Master as standalone (11)", "All", "Master   (11)", "Satellite (12)", "Satellite (13)"};
    // The setups are held by reference, so they must outlive this table.
    const struct {
        const char* name;
        const SharpInlineSetup& setup;
        const char* report;
        QList<bool> stored;
        QStringList items;
        QList<bool> checks;
        bool enabled;
        bool rule;
    } cases[] = {
        {"all only", master, "PLU/UPC", {true, false, false, true}, inlineItems, {false, true, false, false, false}, false, false},
        // the last poll's choice comes back as it was asked, never "All" beside another register
        {"all first, nothing stored", master, "Hourly", {}, inlineItems, {false, true, false, false, false}, true, true},
        {"all first, a satellite stored", master, "Daily Net", {false, false, false, false, true}, inlineItems,
         {false, false, false, false, true}, true, true},
        {"all first, master and a satellite stored", master, "Hourly", {false, false, true, true}, inlineItems,
         {false, false, true, true, false}, true, true},
        {"as stored", master, "Cashier", {false, false, false, true}, inlineItems, {false, false, false, true, false}, true, true},
        {"all beside a satellite", master, "Department", {false, true, false, true, true}, inlineItems,
         {false, true, false, false, false}, true, true},
        {"master alone beside a satellite", master, "Cashier", {true, false, false, true}, inlineItems,
         {true, false, false, false, false}, true, true},
        {"master only", masterOff, "Cashier", {true}, {"Master"}, {true}, true, true},
        {"standalone", alone, "Cashier", {false}, {"Standalone"}, {true}, false, false},
        {"standalone irc", aloneIrc, "Hourly", {}, {"Standalone with IRC"}, {true}, false, false},
    };
    for (const auto& c : cases) {
        const SharpRegisterList list = BuildSharpRegisterList(c.setup, c.report, c.stored);
        EXPECT_EQ(list.items, c.items) << c.name;
        // For "all beside a satellite" the stored checks 1, 3 and 4 are copied, then the rule
        // applied to item 1 clears 3 and 4. A stored list shorter than the items, such as four
        // checks for five, leaves the rest unchecked.
        EXPECT_EQ(list.checks, c.checks) << c.name;
        EXPECT_EQ(list.enabled, c.enabled) << c.name;
        EXPECT_EQ(list.selectionRule, c.rule) << c.name;
    }
}

// Each register is named by its own entry of the preset, wherever the master stands in it:
// a preset listing only the satellites names the master by its terminal and offers it alone
// only ("Master (TM 1)" has no register number to consolidate by), one listing the master
// later names it by its own number; the satellites never take the master's name.
TEST(SharpRegisterListTest, NamesEveryRegisterApartWhereverThePresetListsTheMaster)
{
    // No entry has terminal 1, so the master is not listed in this preset.
    SharpInlineSetup satellitesOnly;
    satellitesOnly.registerIs = 2;
    satellitesOnly.inlineSystem = true;
    satellitesOnly.masterTermNumber = 1;
    satellitesOnly.registers = {{2, 2}, {3, 3}};
    SharpInlineSetup masterSecond = satellitesOnly;
    masterSecond.registers = {{2, 2}, {7, 1}, {3, 3}};

    // Checks 2 and 3 are remembered; item 2 is disabled, so only the satellite at 3 comes back.
    SharpRegisterList list = BuildSharpRegisterList(satellitesOnly, "Cashier", {false, false, true, true});
    EXPECT_EQ(list.items, (QStringList{"Master as standalone (TM 1)", "All", "Master   (TM 1)", "Satellite (2)", "Satellite (3)"}));
    EXPECT_EQ(list.itemEnabled, (QList<bool>{true, true, false, true, true}));
    EXPECT_EQ(list.checks, (QList<bool>{false, false, false, true, false})) << "a stored check of the master is dropped";
    list = BuildSharpRegisterList(masterSecond, "Cashier", {});
    EXPECT_EQ(list.items, (QStringList{"Master as standalone (7)", "All", "Master   (7)", "Satellite (2)", "Satellite (3)"}));
    // An empty list means every item is enabled; it is filled only when the master has no entry.
    EXPECT_TRUE(list.itemEnabled.isEmpty());

    // the read asks for the registers the items name: position 3 the master, 4 on the others
    const sharp::InLinePositions at = sharp::inLinePositions({{2, 2}, {7, 1}, {3, 3}}, 1);
    // entryAt gives an index into the preset, not a register number: position 3 leads to entry 1,
    // which is {7, 1}.
    EXPECT_EQ(at.entryAt(3), 1);
    EXPECT_EQ(at.entryAt(4), 0);
    EXPECT_EQ(at.entryAt(5), 2);
    // Three entries fill positions 3 to 5, so 6 is past the end and gives -1.
    EXPECT_EQ(at.entryAt(6), -1);
    EXPECT_EQ(sharp::inLinePositions({{2, 2}, {3, 3}}, 1).entryAt(3), -1);
    EXPECT_EQ(sharp::inLinePositions({{11, 5}, {12, 2}}, 0).entryAt(3), 0) << "the master's terminal unknown: the first entry";
}

TEST(SharpRegisterListTest, SelectionRuleKeepsTheChoicesApart)
{
    const struct {
        const char* name;
        QList<bool> before;   // after the click changed the clicked item
        int clicked;
        QList<bool> after;
    } cases[] = {
        {"master as standalone", {true, false, false, true, true}, 0, {true, false, false, false, false}},
        {"all", {true, true, true, false, true}, 1, {false, true, false, false, false}},
        {"a satellite", {true, true, false, true, false}, 3, {false, false, false, true, false}},
        {"unchecking", {true, false, false, false, false}, 3, {true, false, false, false, false}},
        {"outside", {true, true}, 5, {true, true}},
    };
    for (const auto& c : cases) {
        // The rule changes the list in place, so each case works on a copy.
        QList<bool> checks = c.before;
        // In "unchecking" item 3 is already off, so the rule returns and leaves item 0 checked. In
        // "outside" index 5 is refused before the two-item list is read.
        ApplySharpSelectionRule(checks, c.clicked);
        EXPECT_EQ(checks, c.after) << c.name;
    }
}

TEST(SharpDialectsTest, TheSimulatorPlaysTheFamilysDialectOnceRegistered)
{
    RegisterSharpDialects();
    EXPECT_TRUE(sim::CreateDialect(QStringLiteral("sharp")));
    // This test does not register "echo" itself; finding it shows that adding the Sharp dialect
    // leaves others available.
    EXPECT_TRUE(sim::CreateDialect(QStringLiteral("echo")));
    EXPECT_FALSE(sim::CreateDialect(QStringLiteral("nonesuch")));
}
