// The option, message, journal, printer and routing files against the simulated Sam4s 7000
// over a pseudo-terminal: the register's records (written by hand in the simulator's
// fixture) are saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programs/ejournal.h"
#include "registers/sam4s7000/programs/generalfunction.h"
#include "registers/sam4s7000/programs/messages.h"
#include "registers/sam4s7000/programs/printerdriver.h"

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

TEST_F(Sam4sOptionsMessagesSessionTest, TheJournalIsSavedLineByLineAndNeverSent)
{
    tCommList l = list();
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000EJ>()));
    run(l);
    ASSERT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Electronic Journal", "tEcrPrgSam4s7000EJ");
    ASSERT_TRUE(table);
    const Rows rows = ReadRows(*table, {"Number", "Description", "EJKind"});
    ASSERT_EQ(rows.size(), 36);
    EXPECT_EQ(rows[0], (QVariantList{1, "REG01 #000123  12/15/2026 18:05", 1203}));
    EXPECT_EQ(rows[1], (QVariantList{2, "PLU 1                1.01", 0}));
    EXPECT_EQ(rows[34], (QVariantList{35, "TOTAL              45.50", 0}));
    EXPECT_EQ(rows[35], (QVariantList{36, "CASH               50.00", 1})) << "block 2 numbers on from 36";
    EXPECT_FALSE(tEcrPrgSam4s7000EJ().GetCapabilities() & kCapSend);
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheJournalPrintOptionsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000EJPrintOptions>(36);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("EJrnl/Detail Print Option",
                                                                  "tEcrPrgSam4s7000EJPrintOptions");
    ASSERT_TRUE(table);
    EXPECT_EQ(ReadRows(*table, {"Number", "CashTrans", "CheckTrans", "TenderTrans", "PercTrans", "ReportsEJ",
                                "Activate", "NegBold", "DisRegDetail"}),
              (Rows{{1, true, true, true, false, true, true, true, false}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, ThePrinterDriversAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000PrinterDriver>(43);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Printer Driver Table", "tEcrPrgSam4s7000PrinterDriver");
    ASSERT_TRUE(table);
    const Rows rows = ReadRows(*table, {"Number", "Description", "Start4", "Cancel4", "NumStart4", "NumCancel4",
                                        "Start8", "NumStart8"});
    ASSERT_EQ(rows.size(), 21);
    EXPECT_EQ(rows[3], (QVariantList{4, "CITIZEN 3541", 0x0E000A, 0x0F0000, 1, 1, 0x1B5000, 3}));
    EXPECT_EQ(rows[16], (QVariantList{17, "GENERIC #1", 0, 0, 0, 0, 0x1D5642, 3})) << "block 2's third record";
    EXPECT_EQ(rows[20], (QVariantList{21, "GENERIC #5", 0, 0, 0, 0, 0, 0}));
}
