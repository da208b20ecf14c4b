// The recipe, shift time, tare and time period files against the simulated Sam4s 7000 over a
// pseudo-terminal: the register's records (written by hand in the simulator's fixture) are
// saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programming/listfiles.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4slistfilesessiontest {

class Sam4sListFileSessionTest : public Sam4sSimBed {};

}  // namespace sam4slistfilesessiontest

using namespace sam4slistfilesessiontest;

TEST_F(Sam4sListFileSessionTest, TheRecipesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000Recipe>(
                  60, {"Number", "Description", "RecipeType1", "IngredNum1", "Quantity1", "RecipeType2", "IngredNum2",
                       "Quantity2"}),
              (Rows{{1, "PIZZA", 0, 12, 2.5, 1, 2, 1.0}, {2, "DOUGH", 0, 1, 0.5, 0, 0, 0.0}}));
}

TEST_F(Sam4sListFileSessionTest, TheShiftsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000ShiftTime>(42, {"Number", "Description", "Start", "End", "Enable"}),
              (Rows{{1, "MORNING", QTime(6, 0), QTime(11, 59), true},
                    {2, "EVENING", QTime(17, 0), QTime(23, 30), true},
                    {3, "NIGHT", QTime(0, 0), QTime(0, 0), false}}));
}

TEST_F(Sam4sListFileSessionTest, TheTaresAreSavedAndSentBackAsTheRegisterHeldThem)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TareTable>(35, {"TareNumber", "Tare"}),
              (Rows{{1, 0.25}, {2, 1.5}, {3, 12.34}}));
}

TEST_F(Sam4sListFileSessionTest, TheTimePeriodsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TP>(64, {"Number", "Start", "End", "Activate"}),
              (Rows{{1, QTime(0, 0), QTime(5, 59), true},
                    {2, QTime(6, 0), QTime(11, 59), true},
                    {3, QTime(12, 0), QTime(17, 59), false},
                    {4, QTime(18, 0), QTime(23, 59), true}}));
}
