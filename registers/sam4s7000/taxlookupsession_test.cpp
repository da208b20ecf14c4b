// The Sam4s 7000 tax, lookup, mix and match and product mix files against the simulated
// register over a pseudo-terminal: the register's records (written by hand in the simulator's
// fixture) are saved, and sent back the register's copy is what it held.
#include "registers/sam4s7000/programming/lookupfiles.h"
#include "registers/sam4s7000/programming/taxfiles.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4staxlookupsessiontest {

// Needs nothing beyond the bed; the tests differ only in the file class, its number and the
// columns read back.
class Sam4sTaxLookupSessionTest : public Sam4sSimBed {};

}  // namespace sam4staxlookupsessiontest

using namespace sam4staxlookupsessiontest;

TEST_F(Sam4sTaxLookupSessionTest, TheTaxTableIsSavedWithItsBreaksAndSentBackAsSteps)
{
    const Rows rows = savedAndSentBack<tEcrPrgSam4s7000TaxTable>(
        29, {"Number", "Rate", "Type", "Taxable1", "FirstTaxAmt", "NoTaxAmt", "NumOfNoRepeat", "NumOfRepeat", "Break0",
             "Break1", "Break2", "Break3", "Break4", "Break5", "NoRepeatTtl", "RepeatTtl", "HighHold"});
    // Table 1 is a plain 8.25 rate with no breaks. Table 2 keeps breaks as running amounts, while
    // the register works in steps: 0.22 - 0.10 = 0.12, then 0.16, 0.17, 0.16 and 0.17. The first
    // two do not repeat and add up to 0.28, the NoRepeatTtl; the other three repeat and add up to
    // 0.50, the RepeatTtl. Break5 is past the 2 + 3 breaks in use and stays 0.
    EXPECT_EQ(rows, (Rows{{1, 8.25, 0, true, 0.0, 0.10, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 100.0},
                          {2, 0.0, 1, false, 0.05, 0.10, 2, 3, 0.22, 0.38, 0.55, 0.71, 0.88, 0.0, 0.28, 0.50, 0.0}}))
        << RowTextsOf(rows);
}

TEST_F(Sam4sTaxLookupSessionTest, TheTaxOptionsAreSavedAndSentBack)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000TaxOption>(4, {"Number", "DispTaxStat", "PrintTaxStat", "TaxAmtTender",
                                                              "Vat", "ExemptQty"}),
              (Rows{{1, true, true, true, false, 5}}));
}

TEST_F(Sam4sTaxLookupSessionTest, TheNlusAreSavedAndSentBack)
{
    // 250000000002 does not fit in 32 bits, so the codes are expected as doubles. Entry 3 has no
    // code and must still come back as a row, with 0.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000NLU>(17, {"Number", "PLUorWLU"}),
              (Rows{{1, 101.0}, {2, 250000000002.0}, {3, 0.0}}));
}

TEST_F(Sam4sTaxLookupSessionTest, TheNonPluCodesAreSavedByNameAndSentBack)
{
    const Rows rows = savedAndSentBack<tEcrPrgSam4s7000NonPLU>(30, {"Number", "Description", "LengthF1", "LengthF2",
                                                                    "ContentF2", "PriceChk", "TabF2"});
    // The count is asserted before rows[10] is read. Number runs from 1 to 11 by position and is
    // not the code in the description: the last entry, 11, is PLU#29~.
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[0], (QVariantList{1, "PLU#02~", 5, 5, 1, true, 3}));
    EXPECT_EQ(rows[10], (QVariantList{11, "PLU#29~", 0, 0, 0, false, 9}));
}

TEST_F(Sam4sTaxLookupSessionTest, TheMixAndMatchOffersAreSavedAndSentBack)
{
    // The trip levels 3 and 12 cover one digit and two, and the prices cover both a fraction and a
    // whole amount.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000MixMatch>(70, {"Number", "Description", "TripLevel", "Price"}),
              (Rows{{1, "2 FOR 1", 3, 1.25}, {2, "DOZEN", 12, 6.0}}));
}

TEST_F(Sam4sTaxLookupSessionTest, TheProductMixGroupsAreSavedAndSentBack)
{
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000ProductMixGroup>(58, {"Number", "Description", "UnitDesc", "Unit"}),
              (Rows{{1, "BURGERS", "PCS", 12}}));
}

TEST_F(Sam4sTaxLookupSessionTest, TheProductMixPeriodsAreSavedAndSentBack)
{
    // Period 1 ends at 10:59 and period 2 starts at 11:00, so no minute is named by both. The
    // second is switched off but must keep its times.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000ProductMixTP>(59, {"Number", "Start", "End", "Activate"}),
              (Rows{{1, QTime(6, 0), QTime(10, 59), true}, {2, QTime(11, 0), QTime(13, 59), false}}));
}

TEST_F(Sam4sTaxLookupSessionTest, TheLevelAndModifierOptionsAreSavedAndSentBack)
{
    // Keyboard is 0 while DefKeyboard is 1, and Price is 2 while DefPrice is 1, so a current level
    // mistaken for its default would show.
    EXPECT_EQ(savedAndSentBack<tEcrPrgSam4s7000LevelModOption>(7, {"Number", "Keyboard", "Price", "Popup",
                                                                   "DefKeyboard", "DefPrice"}),
              (Rows{{1, 0, 2, 2, 1, 1}}));
}
