// The function keys and keyboard files against the simulated Sam4s 7000 over a
// pseudo-terminal: the register's records (written by hand in the simulator's fixture) are
// saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programming/functionkeys.h"
#include "registers/sam4s7000/programming/keyboard.h"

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

TEST_F(Sam4sKeysSessionTest, TheKeyboardIsSavedAndSentBackUnderItsFixedBlockNumbers)
{
    const Rows rows = savedAndSentBack<tEcrPrgSam4s7000Keyboard>(16, {"KeyNumber", "Number", "Level", "KeyCode", "Title"});
    ASSERT_EQ(rows.size(), 800);
    EXPECT_EQ(rows[0], (QVariantList{1, 1, 1, 9990, "RECT FEED"}));
    EXPECT_EQ(rows[1], (QVariantList{2, 2, 1, 24, "CLEAR"}));
    EXPECT_EQ(rows[9], (QVariantList{10, 10, 1, 196, "RCPT ON/OFF"}));
    EXPECT_EQ(rows[10], (QVariantList{11, 11, 1, 9991, "DETL FEED"}));
    EXPECT_EQ(rows[11], (QVariantList{12, 12, 1, 512, "NLU 10"}));
    EXPECT_EQ(rows[641], (QVariantList{642, 2, 5, 768, "WLU 633"}));
    EXPECT_EQ(rows[799], (QVariantList{800, 160, 5, 253, "PRINT ALL"}));
    // on the line the blocks go out numbered 1, then 2
    QList<int> numbers;
    for (const QByteArray& block : core->fixture().stored("sam4s-16"))
        numbers << (quint8(block[0]) | quint8(block[1]) << 8);
    EXPECT_EQ(numbers, (QList<int>{1, 2}));
}
