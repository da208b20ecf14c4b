// The S Mode Option, serial port, printer configuration, cash drawer, detail routing and
// ingredient files against the simulated register over a pseudo-terminal: the register's
// records (written by hand in the simulator's fixture) saved, and sent back the register's
// copy is what it held; the S Mode save keeps the machine's satellites and terminals.
#include "registers/sam4s7000/programming/drawerfiles.h"
#include "registers/sam4s7000/programming/serialports.h"
#include "registers/sam4s7000/programming/smode.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4snetworkfilesessiontest {

// Each test has the simulated register's file saved to the program tables and sent back, then
// compares the saved rows with known values. The number passed along is that of the register's
// file. The S Mode test goes further, since its save also writes the machine's satellite count and
// its terminal connections; these are read from their own tables after the session.
class Sam4sNetworkFileSessionTest : public Sam4sSimBed {};

}  // namespace sam4snetworkfilesessiontest

using namespace sam4snetworkfilesessiontest;

TEST_F(Sam4sNetworkFileSessionTest, TheSModeOptionIsSavedAndSentBackAndKeepsTheMachinesNetwork)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000SModeOption>(
                  15, {"Number", "DecPosition", "SendPLU", "Error", "StoreNum", "FirstREG", "LastREG", "Retries",
                       "RegTime", "Check1", "BackupChk1", "Check2", "BackupChk2", "ZPassword1", "XPassword",
                       "SysPassword", "GlobalOrder"}),
              (Rows{{1, 2, true, true, 51, 1, 4, 3, 1, 1, 2, 2, 1, 1234, 42, 9999, 1}}));
    platform::Table machines(dataFolder(), "Machine");
    machines.open();
    // locate() moves the table to REG1's row, and value() reads from the current row, so it has to
    // succeed first.
    ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
    // Registers 1 to 4 make four in the network, and the satellites are the other three: 4 - 1 =
    // 3.
    EXPECT_EQ(machines.value("NumberSatellites").toInt(), 3);
    auto terminals = tMachineContext::Of("REG1").OpenExistingPrgTable("Terminal Connection",
                                                                      "tEcrPrgSam4s7000TermConnectTbl");
    ASSERT_TRUE(terminals);
    // The same range switches on terminals 1 to 4 under their own numbers; terminal 5 lies past
    // LastREG and stays off.
    EXPECT_EQ(ReadRows(*terminals, {"T1Active", "T1RegNumber", "T4Active", "T4RegNumber", "T5Active"}),
              (Rows{{true, 1, true, 4, false}}));
}

TEST_F(Sam4sNetworkFileSessionTest, TheSerialPortsAreSavedAndSentBack)
{
    // 38400 does not fit a signed 16-bit number, which would turn it into -27136.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000SerialPort>(44, {"Number", "Description", "Baud", "DataBits", "Cutting",
                                                                "Parity", "LogoSize", "KickDrawer", "Retry",
                                                                "FeedAfter", "DeviceNum", "DeviceType"}),
              (Rows{{1, "RECEIPT", 9600, false, true, 0, 2, true, 3, 7, 1, 3},
                    {2, "SCALE", 9600, true, false, 1, 0, false, 0, 0, 4, 1},
                    {3, "PDC", 38400, false, false, 0, 0, false, 0, 0, 11, 0}}));
}

TEST_F(Sam4sNetworkFileSessionTest, ThePrinterConfigurationIsSavedAndSentBack)
{
    // BAR has no backup, and both backup columns must come back as 0.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000SysPrinterConfig>(
                  45, {"Number", "Description", "MainREGNum", "BackupREGNum", "MainPort", "BackupPort"}),
              (Rows{{1, "KITCHEN 1", 1, 2, 2, 3}, {2, "BAR", 2, 0, 4, 0}}));
}

TEST_F(Sam4sNetworkFileSessionTest, TheCashDrawerOptionsAreSavedAndSentBack)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000CashDrawer>(5, {"Number", "DrawerOpen", "XRpt", "Alarm", "CashLimit",
                                                               "AlarmTime"}),
              (Rows{{1, true, false, true, 500.0, 45}}));
}

TEST_F(Sam4sNetworkFileSessionTest, TheDetailRoutingIsSavedAndSentBack)
{
    // An unused printer keeps its place as 0: row 3 has 40 in Printer3 and is not moved up to
    // Printer1.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000DetailPrinter>(49, {"Number", "Printer1", "Printer2", "Printer3"}),
              (Rows{{1, 1, 2, 0}, {2, 0, 0, 0}, {3, 0, 0, 40}}));
}

TEST_F(Sam4sNetworkFileSessionTest, TheIngredientsAreSavedAndSentBack)
{
    // The cost has three decimals, so rounding to two would turn 999.999 into 1000.00.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000Ingredient>(61, {"Number", "Description", "Cost"}),
              (Rows{{1, "FLOUR", 0.45}, {2, "SUGAR~", 1.25}, {3, "CHEDDAR CHEE", 999.999}}));
}
