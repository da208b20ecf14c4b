/*
 * Checks the register range lookup as its data appears step by step: no program row, a row without
 * its table, then both.
 */
#include "registers/sam4s/sam4sfamily.h"

#include "engine/machinecontext.h"
#include "engine/testing/familytablesbed.h"

namespace {

class Sam4sFamilyTest : public FamilyTablesBed {};

}  // namespace

TEST_F(Sam4sFamilyTest, RegisterRangeComesFromTheSModeOptionTable)
{
    EXPECT_EQ(Sam4sRegisterBounds("REG1"), (RegisterBounds{1, 1}));   // no MachinePrgs row
    // The lower-case name must still match "S Mode Option".
    addPrgRow("REG1", "s mode option", "55");
    EXPECT_EQ(Sam4sRegisterBounds("REG1"), (RegisterBounds{1, 1}));   // no table
    // FirstREG of 0 exercises the rule that zero counts as 1.
    addTable("55", "tEcrPrgSam4s7000SModeOption", {{"FirstREG", FieldType::Integer}, {"LastREG", FieldType::Integer}},
             {{{"FirstREG", 0}, {"LastREG", 8}}});
    EXPECT_EQ(Sam4sRegisterBounds("REG1"), (RegisterBounds{1, 8}));
    EXPECT_EQ(Sam4sRegisterBounds("REG2"), (RegisterBounds{1, 1}));
    // looking up adds no row
    EXPECT_FALSE(tMachineContext("REG2", -1, -1, -1, false).PrgId("S Mode Option").has_value());
    // Still only the row added above.
    EXPECT_EQ(rowCount(dataFolder(), "MachinePrgs"), 1);
}
