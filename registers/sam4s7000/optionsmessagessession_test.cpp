// The option, message, journal, printer and routing files against the simulated Sam4s 7000
// over a pseudo-terminal: the register's records (written by hand in the simulator's
// fixture) are saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programming/ejournal.h"
#include "registers/sam4s7000/programming/generalfunction.h"
#include "registers/sam4s7000/programming/messages.h"
#include "registers/sam4s7000/programming/printerdriver.h"
#include "registers/sam4s7000/programming/routing.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4soptionsmessagessessiontest {

// Most tests here check a file twice. First the register's copy must be unchanged after a save and
// a send; then the saved table is opened by its name and class, and its columns are compared with
// known values. The second check is needed because two fields swapped on both the way in and the
// way out would still give an unchanged copy. The journal can only be saved, so its test runs a
// save job directly and checks that sending is not offered.
class Sam4sOptionsMessagesSessionTest : public Sam4sSimBed {};

}  // namespace sam4soptionsmessagessessiontest

using namespace sam4soptionsmessagessessiontest;

TEST_F(Sam4sOptionsMessagesSessionTest, TheGeneralFunctionOptionsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000GeneralFunction>(3);
    // The table exists only once the save above has run, so it is opened after it. The same order
    // holds in the tests below.
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("General Function Option",
                                                                  "tEcrPrgSam4s7000GeneralFunction");
    ASSERT_TRUE(table);
    // The columns are taken from across the record, and 99999.99 and 1.5 check that amounts and
    // quantities keep their decimals.
    EXPECT_EQ(ReadRows(*table, {"Number", "NegativeSales", "DefDestination", "SplitRounding", "EntryLimit", "QtyLimit",
                                "EmployeeKey10", "GuestChkHALO", "ValueRange5", "ScreenSaver", "CheckDigit"}),
              (Rows{{1, true, 2, 2, 7, 1.5, 123, 99999.99, 45, 15, true}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheCheckMessagesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000CheckMsg>(25);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Check Endorsement Message", "tEcrPrgSam4s7000CheckMsg");
    ASSERT_TRUE(table);
    // Line10 was left blank on the register and is stored as one space, so readers should not test
    // for an empty string.
    EXPECT_EQ(ReadRows(*table, {"Number", "Justification", "Line1", "Line2", "Line10"}),
              (Rows{{1, 2, "THANK YOU", "PLEASE COME AGAIN", " "}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheGuestCheckLinesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000GuestCheckMsg>(26);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Guest Check Message", "tEcrPrgSam4s7000GuestCheckMsg");
    ASSERT_TRUE(table);
    // The preamble and the postamble are separate groups of lines with different texts, so one
    // read in place of the other fails.
    EXPECT_EQ(ReadRows(*table, {"Number", "Justification", "Preamble1", "Postamble1", "Postamble2", "Postamble3"}),
              (Rows{{1, 1, "TABLE SERVICE", "GRATUITY NOT", "INCLUDED", " "}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheErrorMessagesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000ErrorMsg>(20);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Error Message", "tEcrPrgSam4s7000ErrorMsg");
    ASSERT_TRUE(table);
    // The trailing space in the third message belongs to the stored text; trimming it would break
    // the comparison.
    EXPECT_EQ(ReadRows(*table, {"Number", "Message"}),
              (Rows{{1, "(NOT USE)"}, {2, "AMOUNT REQUIRED"}, {3, "YES/NO CAN NOT BE REMOVED "}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheJournalIsSavedLineByLineAndNeverSent)
{
    tCommList l = list();
    // Only a save is queued, because the helper used elsewhere also sends the file back.
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000EJ>()));
    run(l);
    ASSERT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Electronic Journal", "tEcrPrgSam4s7000EJ");
    ASSERT_TRUE(table);
    const Rows rows = ReadRows(*table, {"Number", "Description", "EJKind"});
    // The first block fills rows 1 to 35, and the second adds the last one.
    ASSERT_EQ(rows.size(), 36);
    EXPECT_EQ(rows[0], (QVariantList{1, "REG01 #000123  12/15/2026 18:05", 1203}));
    // The run of spaces sets the price in its printed column, so the text must not be simplified
    // or trimmed inside.
    EXPECT_EQ(rows[1], (QVariantList{2, "PLU 1                1.01", 0}));
    EXPECT_EQ(rows[34], (QVariantList{35, "TOTAL              45.50", 0}));
    EXPECT_EQ(rows[35], (QVariantList{36, "CASH               50.00", 1})) << "block 2 numbers on from 36";
    // The capabilities are a set of bits, and the send bit must be clear; other bits are not
    // checked.
    EXPECT_FALSE(tEcrPrgSam4s7000EJ().GetCapabilities() & kCapSend);
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheJournalPrintOptionsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000EJPrintOptions>(36);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("EJrnl/Detail Print Option",
                                                                  "tEcrPrgSam4s7000EJPrintOptions");
    ASSERT_TRUE(table);
    // PercTrans and DisRegDetail are false between true flags or at their end, so a flag read from
    // a neighbouring place shows.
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
    // The codes are compared as whole 24-bit numbers: 0x0E000A keeps its low byte even though
    // NumStart4 is 1.
    EXPECT_EQ(rows[3], (QVariantList{4, "CITIZEN 3541", 0x0E000A, 0x0F0000, 1, 1, 0x1B5000, 3}));
    // If row 17 is the third of block 2, block 1 holds 14 rows, and numbering goes on across the
    // blocks instead of starting again at 1.
    EXPECT_EQ(rows[16], (QVariantList{17, "GENERIC #1", 0, 0, 0, 0, 0x1D5642, 3})) << "block 2's third record";
    // A driver with no codes still has its row, with zeros, so the table keeps its 21 rows.
    EXPECT_EQ(rows[20], (QVariantList{21, "GENERIC #5", 0, 0, 0, 0, 0, 0}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheKitchenRoutesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000KPRouting>(46);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("KP Routing", "tEcrPrgSam4s7000KPRouting");
    ASSERT_TRUE(table);
    const Rows rows = ReadRows(*table, {"RegisterNumber", "PeriodNumber", "Route", "SysPrinter", "KP1", "KP2", "KP9"});
    // Each register has 4 periods of 10 routes, and two registers make 2 * 40 = 80 rows.
    ASSERT_EQ(rows.size(), 80) << "40 rows a register";
    EXPECT_EQ(rows[0], (QVariantList{1, 1, 1, 1, 2, 3, 0}));
    EXPECT_EQ(rows[1], (QVariantList{1, 1, 2, 0, 0, 0, 0}));
    // Register 2, period 4, route 10 is at 40 + 30 + 9 = 79. KP9 is set while KP1 and KP2 are 0,
    // so the places are not closed up.
    EXPECT_EQ(rows[79], (QVariantList{2, 4, 10, 40, 0, 0, 9}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheKitchenPeriodsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000KPTimePeriod>(18);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("KP Time Period", "tEcrPrgSam4s7000KPTimePeriod");
    ASSERT_TRUE(table);
    // Period 3 is off and has no times, yet it keeps its row, so that period 4 is not renumbered.
    EXPECT_EQ(ReadRows(*table, {"Period", "Enabled", "Start", "End"}),
              (Rows{{1, true, QTime(6, 0), QTime(10, 59)},
                    {2, true, QTime(11, 0), QTime(14, 0)},
                    {3, false, QTime(0, 0), QTime(0, 0)},
                    {4, true, QTime(17, 0), QTime(23, 59)}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheKitchenOptionsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000KPKVOption>(9);
    auto options = tMachineContext::Of("REG1").OpenExistingPrgTable("KP/KV Option", "tEcrPrgSam4s7000KPKVOption");
    ASSERT_TRUE(options);
    // The two feeds differ, 2 and 3, so that a swap between them is caught.
    EXPECT_EQ(ReadRows(*options, {"Number", "TotalAmt", "VoidItems", "Combine", "Router", "StartFeed", "FinishFeed",
                                  "Logo", "SortSeat"}),
              (Rows{{1, true, false, true, true, 2, 3, true, true}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheVideoRouterIsSavedAndSentBackAsTheRegisterHeldIt)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000KVRouting>(47);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("KV Routing", "tEcrPrgSam4s7000KVRouting");
    ASSERT_TRUE(table);
    // Main and backup register have different numbers for the same reason.
    EXPECT_EQ(ReadRows(*table, {"Number", "Description", "MainRegNum", "BackUpRegNum", "MainPort"}),
              (Rows{{1, "KITCHEN 1", 2, 3, 5}}));
}

TEST_F(Sam4sOptionsMessagesSessionTest, TheReceiptRoutesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000ReceiptRouting>(48);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Receipt Printer Routing",
                                                                  "tEcrPrgSam4s7000ReceiptRouting");
    ASSERT_TRUE(table);
    // Route 3 uses the first and fifth printers with zeros between them; a reader that stopped at
    // the first 0 would lose the fifth.
    EXPECT_EQ(ReadRows(*table, {"Number", "Printer1", "Printer2", "Printer3", "Printer4", "Printer5"}),
              (Rows{{1, 1, 0, 0, 0, 0}, {2, 2, 3, 0, 0, 0}, {3, 40, 0, 0, 0, 5}}));
}
