// The option, message, journal, printer and routing files against the simulated Sam4s 7000
// over a pseudo-terminal: the register's records (written by hand in the simulator's
// fixture) are saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programs/generalfunction.h"
#include "registers/sam4s7000/programs/messages.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4soptionsmessagessessiontest {

class Sam4sOptionsMessagesSessionTest : public Sam4sSimBed {};

}  // namespace sam4soptionsmessagessessiontest

using namespace sam4soptionsmessagessessiontest;

TEST_F(Sam4sOptionsMessagesSessionTest, TheGeneralFunctionOptionsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000GeneralFunction>(3);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("General Function Option",
                                                                  "tEcrPrgSam4s7000GeneralFunction");
    ASSERT_TRUE(table);
    EXPECT_EQ(ReadRows(*table, {"Number", "NegativeSales", "DefDestination", "SplitRounding", "EntryLimit", "QtyLimit",
                                "EmployeeKey10", "GuestChkHALO", "ValueRange5", "ScreenSaver", "CheckDigit"}),
              (Rows{{1, true, 2, 2, 7, 1.5, 123, 99999.99, 45, 15, true}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheCheckMessagesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000CheckMsg>(25);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Check Endorsement Message", "tEcrPrgSam4s7000CheckMsg");
    ASSERT_TRUE(table);
    EXPECT_EQ(ReadRows(*table, {"Number", "Justification", "Line1", "Line2", "Line10"}),
              (Rows{{1, 2, "THANK YOU", "PLEASE COME AGAIN", " "}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheGuestCheckLinesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000GuestCheckMsg>(26);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Guest Check Message", "tEcrPrgSam4s7000GuestCheckMsg");
    ASSERT_TRUE(table);
    EXPECT_EQ(ReadRows(*table, {"Number", "Justification", "Preamble1", "Postamble1", "Postamble2", "Postamble3"}),
              (Rows{{1, 1, "TABLE SERVICE", "GRATUITY NOT", "INCLUDED", " "}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheErrorMessagesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000ErrorMsg>(20);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Error Message", "tEcrPrgSam4s7000ErrorMsg");
    ASSERT_TRUE(table);
    EXPECT_EQ(ReadRows(*table, {"Number", "Message"}),
              (Rows{{1, "(NOT USE)"}, {2, "AMOUNT REQUIRED"}, {3, "YES/NO CAN NOT BE REMOVED "}}));
}
