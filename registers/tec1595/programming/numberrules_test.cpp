// A number typed into a box of any of the register's files is read against the range and the
// decimals of its field in the register's record: that rule is what the post's own check of
// the row takes, end for end.
#include "engine/testing/numberrules.h"
#include "registers/tec1595/tec1595family.h"

#include <gtest/gtest.h>

TEST(Tec1595NumberRules, EveryNumberFieldTakesWhatTheRegistersCheckTakes)
{
    RegisterTec1595Family();
    EXPECT_GT(numberrules::ExpectEveryNumberRuleIsWhatTheRegisterTakes("tEcrPrgTEC1595"), 0);
}
