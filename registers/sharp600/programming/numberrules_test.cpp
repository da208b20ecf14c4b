// A number typed into a box of any of the register's files is read against the range and the
// decimals of its field in the register's record: that rule is what the post's own check of
// the row takes, end for end.
#include "engine/testing/numberrules.h"
#include "registers/sharp/sharpfamily.h"

void RegisterSharp600Family();

#include <gtest/gtest.h>

TEST(Sharp600NumberRules, EveryNumberFieldTakesWhatTheRegistersCheckTakes)
{
    RegisterSharp600Family();
    EXPECT_GT(numberrules::ExpectEveryNumberRuleIsWhatTheRegisterTakes("tEcrPrgSharp600"), 0);
}
