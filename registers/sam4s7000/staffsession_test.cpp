// The staff files and the logo message against the simulated Sam4s 7000 over a
// pseudo-terminal: the register's records (written by hand in the simulator's fixture) are
// saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programming/logomessage.h"
#include "registers/sam4s7000/programming/staff.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4sstaffsessiontest {

// Adds nothing to the bed, so each TEST_F gets its own fresh Sam4sSimBed and no rows carry over
// from one file's test to the next.
class Sam4sStaffSessionTest : public Sam4sSimBed {};

}  // namespace sam4sstaffsessiontest

using namespace sam4sstaffsessiontest;

TEST_F(Sam4sStaffSessionTest, EmployeesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    // 63 is the number the fixture keeps this file under, as sam4s-63. BOB~'s secret code
    // 9999999999 is above 4294967295, the largest 32-bit unsigned value, so the codes are expected
    // as doubles. His second job and rate are 0 and must come back as 0, not be dropped.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000Employee>(
                  63, {"EmpNumber", "Description", "SSN", "SecretCode", "TimeInCode", "AuthLevel", "JobCode1",
                       "PayRate1", "JobCode2", "PayRate2", "LinkedDrawer", "Training"}),
              (Rows{{1, "ANNA", 123456789, 1234.0, 5678.0, 1, 1, 1, 2, 2, 1, false},
                    {2, "BOB~", 0, 9999999999.0, 0.0, 9, 20, 50, 0, 0, 2, true}}));
}

TEST_F(Sam4sStaffSessionTest, TheCardFormatIsSavedAndSentBackAsTheRegisterHeldIt)
{
    // A single row, because the file holds one card format and not a list. The card id has ten
    // digits and is expected as a double, like the employee codes.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000EmployeeCard>(
                  53, {"CardId", "ReadFrom", "CheckCardId", "ColIdStart", "ColIdDigit", "ColNumStart", "ColNumDigit"}),
              (Rows{{1234567890.0, 1.0, true, 3.0, 4.0, 10.0, 6.0}}));
}

TEST_F(Sam4sStaffSessionTest, EmployeeGroupsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    // The third slot is 0 while slot 30 holds 99: an empty slot must not end the list or pull
    // later groups forward. Reading the first three slots and slot 30 covers both ends of the row.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000EmployeeGroup>(
                  69, {"EmpNumber", "GroupNumber1", "GroupNumber2", "GroupNumber3", "GroupNumber30"}),
              (Rows{{1, 1, 2, 0, 99}}));
}

TEST_F(Sam4sStaffSessionTest, JobCodesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000JobCode>(33, {"JobCode", "Description"}),
              (Rows{{1, "COOK"}, {2, "WAITER"}}));
}

TEST_F(Sam4sStaffSessionTest, AuthorityLevelsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    // All the flags read here are set, so one lost on the way shows up as false.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000AuthLevels>(
                  32, {"Number", "Description", "ClockInEntry", "PaymentOwn", "Authority", "Breaks", "JobCodeChange",
                       "PLUPrice", "PLUStockInX"}),
              (Rows{{1, "MANAGER", true, true, true, true, true, true, true}}));
}

TEST_F(Sam4sStaffSessionTest, PayRatesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    // Rates with cents: 12.34 and 99.99 would show a lost decimal place or a rate cut to whole
    // units.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000PayRate>(34, {"PayCode", "PayRate"}),
              (Rows{{1, 7.5}, {2, 12.34}, {3, 99.99}}));
}

TEST_F(Sam4sStaffSessionTest, TheLogoMessageIsSavedAndSentBackAsTheRegisterHeldIt)
{
    // Preamble2 is blank between filled lines and must stay in its place; if blanks were skipped,
    // COME AGAIN would move up out of Postamble1. Postamble5 checks a blank line at the far end.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000LogoMsg>(
                  23, {"Number", "Justification", "Preamble1", "Preamble2", "Postamble1", "Postamble2", "Postamble5"}),
              (Rows{{1, 1, "THANK YOU", "", "COME AGAIN", "~ SAM ~", ""}}));
}
