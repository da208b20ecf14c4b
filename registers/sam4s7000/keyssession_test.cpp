// The function keys and keyboard files against the simulated Sam4s 7000 over a
// pseudo-terminal: the register's records (written by hand in the simulator's fixture) are
// saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programming/functionkeys.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4skeyssessiontest {

class Sam4sKeysSessionTest : public Sam4sSimBed {};

}  // namespace sam4skeyssessiontest

using namespace sam4skeyssessiontest;

TEST_F(Sam4sKeysSessionTest, TheFunctionKeysAreSavedAndSentBackAsTheRegisterHeldThem)
{
    const Rows rows = savedAndSentBack<tEcrPrgSam4s7000FunctionKeys>(
        2, {"KeyNum", "Description", "Halo", "bValue1", "bValue6", "bValue7", "bValue11", "bValue12", "bValue16",
            "bValue19", "bValue20"});
    EXPECT_EQ(rows, (Rows{{1, "1", 0.0, true, false, false, false, false, false, false, false},
                          {2, "2", 99.99, false, false, true, true, true, false, false, true},
                          {3, "NO SALE~", 123456.78, false, true, false, true, false, true, false, true}}));
}
