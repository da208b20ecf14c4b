/*
 * Tests the table readers against tables built in a data folder, and the Sharp list and its click
 * rule on plain values without tables. The reader tests start from a machine with no rows and then
 * add a MachinePrgs row and a table under the same id, so the fallbacks are seen next to the
 * values read. The list and click tests run through tables of cases, each named so that a failure
 * tells which one broke.
 */
#include "engine/rptoptfamilytables.h"

#include "engine/testing/familytablesbed.h"

namespace {

class FamilyTablesTest : public FamilyTablesBed {};

}  // namespace

TEST_F(FamilyTablesTest, Sam4sRegisterRangeComesFromTheSModeOptionTable)
{
    EXPECT_EQ(Sam4sRegisterBounds("REG1"), (RegisterBounds{1, 1}));   // no MachinePrgs row
    // The lower-case name is still found, because LookUpPrgId locates without regard to case.
    addPrgRow("REG1", "s mode option", "55");
    EXPECT_EQ(Sam4sRegisterBounds("REG1"), (RegisterBounds{1, 1}));   // no table
    // FirstREG 0 has to come back as 1, while LastREG 8 is kept.
    addTable("55", "tEcrPrgSam4s7000SModeOption", {{"FirstREG", FieldType::Integer}, {"LastREG", FieldType::Integer}},
             {{{"FirstREG", 0}, {"LastREG", 8}}});
    EXPECT_EQ(Sam4sRegisterBounds("REG1"), (RegisterBounds{1, 8}));
    EXPECT_EQ(Sam4sRegisterBounds("REG2"), (RegisterBounds{1, 1}));
    EXPECT_FALSE(LookUpPrgId("REG2", "S Mode Option").has_value());   // looking up adds no row
    // The one row is the one added for REG1 above; the lookups for REG2 left none behind.
    EXPECT_EQ(rowCount(dataFolder(), "MachinePrgs"), 1);
}

TEST_F(FamilyTablesTest, TecTerminalsFollowTheirActiveFlags)
{
    std::array<bool, 16> onlyFirst{};
    onlyFirst[0] = true;
    // REG1 has no MachinePrgs row yet, so this is the fallback with terminal 1 alone.
    EXPECT_EQ(TecActiveTerminals("REG1"), onlyFirst);

    QList<QPair<QString, FieldType>> fields;
    Row row;
    for (int n = 1; n <= 16; ++n) {
        fields.append({QStringLiteral("T%1Active").arg(n), FieldType::Boolean});
        // Terminals 1, 2 and 7 are on and must land at indexes 0, 1 and 6, so a mapping shifted by
        // one would show.
        row.append({QStringLiteral("T%1Active").arg(n), n == 1 || n == 2 || n == 7});
    }
    addPrgRow("REG1", "Terminal Connection", "REG1");
    addTable("REG1", "tEcrPrgTEC1595TermConnectTbl", fields, {row});
    std::array<bool, 16> expected{};
    expected[0] = expected[1] = expected[6] = true;
    EXPECT_EQ(TecActiveTerminals("REG1"), expected);
}

TEST_F(FamilyTablesTest, SharpInlineSetupIsReadFromTheModelsTables)
{
    addSharpInlineMaster("REG1");
    const SharpInlineSetup setup = ReadSharpInlineSetup("REG1", false);
    EXPECT_EQ(setup.registerIs, 1);
    EXPECT_TRUE(setup.inlineSystem);
    EXPECT_EQ(setup.masterTermNumber, 1);
    // An ASSERT, because the next lines index registers[1] and a shorter list would put that out
    // of range.
    ASSERT_EQ(setup.registers.size(), 3);
    EXPECT_EQ(setup.registers[1].registerNumber, 12);
    EXPECT_EQ(setup.registers[1].terminalNumber, 2);
    // A Sharp 700 report reads the Sharp 700 tables, which this machine has not.
    EXPECT_EQ(ReadSharpInlineSetup("REG1", true).registerIs, 0);

    // In-line off: the satellites are not read.
    addPrgRow("REG2", "Srv Parameters", "22");
    // RegisterIs 2 must survive with the in-line system off, since both values are read from this
    // row before the early return.
    addTable("22", "tEcrPrgSharp700SrvParameters", {{"RegisterIs", FieldType::Integer}, {"InlineSystem", FieldType::Boolean}},
             {{{"RegisterIs", 2}, {"InlineSystem", false}}});
    const SharpInlineSetup off = ReadSharpInlineSetup("REG2", true);
    EXPECT_EQ(off.registerIs, 2);
    EXPECT_FALSE(off.inlineSystem);
    EXPECT_TRUE(off.registers.isEmpty());
}

TEST(SharpRegisterListTest, ListsTheInlineRegistersAsTheReportAllows)
{
    SharpInlineSetup master;
    master.registerIs = 1;
    master.inlineSystem = true;
    master.masterTermNumber = 1;
    master.registers = {{11, 1}, {12, 2}, {13, 3}};
    // With registerIs 1 and no registers, the list takes the branch with the single "Master" item
    // and no "All".
    SharpInlineSetup masterOff = master;
    masterOff.inlineSystem = false;
    masterOff.registers.clear();
    // The defaults have registerIs 0, so this setup and the next each give one fixed item;
    // inlineSystem changes only its text.
    SharpInlineSetup alone;
    SharpInlineSetup aloneIrc;
    aloneIrc.inlineSystem = true;

    // Register 11 is at terminal 1, the master's, so it appears in the two master items and not as
    // a satellite.
    const QStringList inlineItems{"Master as standalone (11)", "All", "Master   (11)", "Satellite (12)", "Satellite (13)"};
    const struct {
        const char* name;
        // A reference, so the setups above have to outlive the cases.
        const SharpInlineSetup& setup;
        const char* report;
        // May be shorter than the items: in "as stored", four values for five items leave the last
        // one unchecked.
        QList<bool> stored;
        QStringList items;
        QList<bool> checks;
        bool enabled;
        bool rule;
    } cases[] = {
        {"all only", master, "PLU/UPC", {true, false, false, true}, inlineItems, {false, true, false, false, false}, false, false},
        {"all first", master, "Hourly", {true, false, true, true}, inlineItems, {false, true, true, true, false}, true, true},
        {"as stored", master, "Cashier", {true, false, false, true}, inlineItems, {true, false, false, true, false}, true, true},
        {"master only", masterOff, "Cashier", {true}, {"Master"}, {true}, true, true},
        {"standalone", alone, "Cashier", {false}, {"Standalone"}, {true}, false, false},
        {"standalone irc", aloneIrc, "Hourly", {}, {"Standalone with IRC"}, {true}, false, false},
    };
    for (const auto& c : cases) {
        const SharpRegisterList list = BuildSharpRegisterList(c.setup, c.report, c.stored);
        EXPECT_EQ(list.items, c.items) << c.name;
        EXPECT_EQ(list.checks, c.checks) << c.name;
        EXPECT_EQ(list.enabled, c.enabled) << c.name;
        EXPECT_EQ(list.selectionRule, c.rule) << c.name;
    }
}

TEST(SharpRegisterListTest, SelectionRuleKeepsTheChoicesApart)
{
    // In "unchecking", item 3 is already false in `before`, so the rule returns early and the
    // first item stays checked.
    const struct {
        const char* name;
        QList<bool> before;   // after the click changed the clicked item
        // May lie outside the list: 5 with two items must leave both checks alone.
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
        // A copy, since the rule edits the list in place and the cases are const.
        QList<bool> checks = c.before;
        ApplySharpSelectionRule(checks, c.clicked);
        EXPECT_EQ(checks, c.after) << c.name;
    }
}
