/*
 * Runs TdmPolling against a temporary program folder and checks its tables, its work cursors, the
 * selected machine and what it leaves in the settings file. The sandbox has already written REG1,
 * REG2 and REG3 when a test body starts. Selecting a machine changes the program-wide
 * CurrentMachine and CurrentEcr; the module's destruction clears them and stores what is still
 * unsaved, so the tests of saved values end it in an inner block before they read the file.
 */
#include "engine/tdmpolling.h"

#include "engine/ecrmaint.h"
#include "engine/pendingtables.h"
#include "engine/tdmpending.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/ini/inifile.h"
#include "platform/table/tableerror.h"


namespace {

class TdmPollingTest : public EcrTestBed {
protected:
    QString iniValue(const QString& section, const QString& key)
    {
        return platform::IniFile(programIniPath()).readString(section, key);
    }
};

}  // namespace

TEST_F(TdmPollingTest, OpensTheMachineTablesAndGoesOnWhenOneCannotBeMade)
{
    // An older poll index that is open elsewhere cannot be brought up to date.
    FieldDefs older;
    AddFieldDef(1, "PollId", FieldType::AutoInc, 0, false, older);
    ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), older, {}, "AllPolls"));
    platform::Table openElsewhere(reportFolder(), "AllPolls");
    openElsewhere.open();
    addMachine("A0", "33");

    // Built only once the obstacle and the extra row are in place, because the constructor opens
    // the tables and reports the failure. openElsewhere outlives it and holds the index open
    // throughout.
    TdmPolling dm;

    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Error opening or creating AllPolls table"});
    ASSERT_NE(dm.tblMachine(), nullptr);
    EXPECT_TRUE(dm.tblMachine()->isOpen());
    EXPECT_TRUE(dm.tblMachinePrgs()->isOpen());
    // A0 was appended after the three sandbox machines yet is expected first: the ids come back
    // sorted, not in row order.
    EXPECT_EQ(dm.GetMachineIds(), (QStringList{"A0", "REG1", "REG2", "REG3"}));
    // Pictures are not shipped into a test's program folder.
    EXPECT_EQ(dm.tblImages(), nullptr);
    EXPECT_THROW(dm.Image(4), platform::TableError);
}

// At start-up each queue table that cannot be brought up to date is named, not only the first.
TEST_F(TdmPollingTest, StartUpNamesEveryQueueTableThatCannotBeMade)
{
    FieldDefs older;
    AddFieldDef(1, "Old", FieldType::Integer, 0, false, older);
    // Keeps the cursors open past the loop; a table closed at the end of its round would no longer
    // block the update.
    std::vector<std::unique_ptr<platform::Table>> openElsewhere;
    for (const QString& name : {tPending::GetPendingTableName(), tHistory::GetHistoryItemsTableName()}) {
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), older, {}, name));
        openElsewhere.push_back(std::make_unique<platform::Table>(dataFolder(), name));
        openElsewhere.back()->open();
    }
    TdmPending queue;
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{"Error opening the Pending table", "Error Opening the History Items table"}));
}

// A screen's spare cursor pointed at its own table reads the rows another cursor wrote; the
// cursors not pointed yet are none.
TEST_F(TdmPollingTest, WorkTablesArePointedAtTheTablesAScreenNeeds)
{
    TdmPolling dm;
    EXPECT_EQ(dm.tblExtra(), nullptr);
    FieldDefs tare;
    AddFieldDef(1, "TareNumber", FieldType::Integer, 0, true, tare);
    for (const char* name : {"Tare", "Dept"}) {
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), tare, {}, name));
        platform::Table own(dataFolder(), name);
        own.open();
        own.append();
        own.setValue("TareNumber", 4);
        own.post();
    }
    platform::Table& extra = dm.PointWorkTable(TdmPolling::WorkTable::Extra, dataFolder(), "Tare");
    extra.open();
    EXPECT_EQ(dm.tblExtra(), &extra);
    EXPECT_EQ(extra.recordCount(), 1);
    platform::Table& dept = dm.PointWorkTable(TdmPolling::WorkTable::Dept, dataFolder(), "Dept");
    dept.open();
    EXPECT_EQ(dm.tblDept()->recordCount(), 1);
    // Pointing Extra and Dept must leave the other two cursors unmade.
    EXPECT_EQ(dm.tblToUse(), nullptr);
    EXPECT_EQ(dm.tblScaleTare(), nullptr);
}

TEST_F(TdmPollingTest, SelectingAMachineMakesItsMaintenanceObject)
{
    // The order matters: GONE follows a successful selection, so a null CurrentEcr shows that a
    // failed one drops the previous machine's object.
    const struct {
        const char* asked;
        std::optional<MachineIds> ids;
    } cases[] = {
        {"REG2", MachineIds{"REG2", "22"}},
        {"reg3", MachineIds{"REG3", "11"}},   // the key ignores case; the stored spelling is kept
        {"GONE", std::nullopt},
    };
    TdmPolling dm;
    for (const auto& c : cases) {
        const std::optional<MachineIds> ids = dm.SelectMachine(c.asked);
        ASSERT_EQ(ids.has_value(), c.ids.has_value()) << c.asked;
        if (!ids) {
            EXPECT_EQ(CurrentEcr, nullptr);
            // CurrentMachine itself still exists after a failed selection; its id is what is
            // emptied.
            EXPECT_TRUE(CurrentMachine->MachineId().isEmpty());
            continue;
        }
        EXPECT_EQ(ids->machineId, c.ids->machineId);
        EXPECT_EQ(ids->programId, c.ids->programId);
        EXPECT_EQ(CurrentMachine->MachineId(), c.ids->machineId);
        ASSERT_NE(CurrentEcr, nullptr);
        EXPECT_EQ(CurrentEcr->ClassName(), QStringLiteral("tEcrMaintTestModel"));
    }
}

TEST_F(TdmPollingTest, RecentScreensAndTheLastMachineSurviveAnotherSelectionAndTheEnd)
{
    {
        TdmPolling dm;
        dm.SelectMachine("REG1");
        CurrentEcr->Recent = {2, 0, 100, 100, 100};
        // Choosing another machine keeps what the first one had.
        dm.SelectMachine("REG2");
        CurrentEcr->Recent = {3, 100, 100, 100, 100};
        dm.SelectMachine("REG1");
        EXPECT_EQ(CurrentEcr->Recent, (std::array<int, 5>{2, 0, 100, 100, 100}));
        // No selection follows this change, so only the module's end can store it: {0, 2, ...}
        // must replace the {2, 0, ...} kept earlier.
        CurrentEcr->Recent = {0, 2, 100, 100, 100};
    }
    EXPECT_EQ(CurrentEcr, nullptr);
    EXPECT_EQ(CurrentMachine, nullptr);
    EXPECT_EQ(iniValue("Last Machine", "MachineId"), QStringLiteral("REG1"));
    EXPECT_EQ(ReadRecentList("REG1"), (std::array<int, 5>{0, 2, 100, 100, 100}));
    EXPECT_EQ(ReadRecentList("REG2"), (std::array<int, 5>{3, 100, 100, 100, 100}));
}

TEST_F(TdmPollingTest, AMachineIdTheSettingsFileCannotTakeIsSaidAndNothingIsWritten)
{
    addMachine("BAD]ID", "44");
    {
        TdmPolling dm;
        // Puts a valid last machine in place first, so the check below can tell that the refused
        // id did not overwrite it.
        dm.SelectMachine("REG1");
        ASSERT_TRUE(dm.SelectMachine("BAD]ID").has_value());
        EXPECT_NE(CurrentEcr, nullptr);   // the machine still works
        CurrentEcr->Recent = {1, 100, 100, 100, 100};
    }
    // Counted after the module has ended, so selecting the machine and closing down raise one
    // message together, not one each.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("\"BAD]ID\" cannot be used")) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(iniValue("Last Machine", "MachineId"), QStringLiteral("REG1"));
    EXPECT_FALSE(platform::IniFile(programIniPath()).sectionExists("BAD]ID"));

    // A closing bracket or a line break would spoil a [section] line; blank and null ids are
    // refused as well.
    for (const QString& id : {QString("A]B"), QString("A\nB"), QString("  "), QString()})
        EXPECT_FALSE(MachineIdSectionError(id).isEmpty()) << id.toStdString();
    EXPECT_TRUE(MachineIdSectionError("Front Till_2").isEmpty());
}
