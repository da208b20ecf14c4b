// The Sam4s 7000 option and one-record files against the simulated register over a
// pseudo-terminal: the register's record (written by hand in the simulator's fixture) is
// saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programs/printoption.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4soptionfilesessiontest {

class Sam4sOptionFileSessionTest : public Sam4sSimBed {};

}  // namespace sam4soptionfilesessiontest

using namespace sam4soptionfilesessiontest;

TEST_F(Sam4sOptionFileSessionTest, ThePrintOptionsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000PrintOption>(
                  11, {"Number", "Employee", "SlipPrinter", "DateFormat", "Auto", "BoldTotal", "Feed", "HomeSym",
                       "CurrSymbol1", "CurrSymbol2", "AfterPreamble", "MultiRcpts", "LantranRcpt", "PreLogoOnRcpt"}),
              (Rows{{1, true, true, 2, true, true, 3, "$", "E", "@", 2, true, 1, 1}}));
}
