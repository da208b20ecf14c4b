// A number typed into a box of any of the register's files is read against the range and the
// decimals of its field in the register's record: that rule is what the post's own check of
// the row takes, end for end.
#include "engine/testing/numberrules.h"
#include "registers/casio/casiofamily.h"

#include <gtest/gtest.h>

TEST(Casio8500NumberRules, EveryNumberFieldTakesWhatTheRegistersCheckTakes)
{
    RegisterCasioFamily();
    EXPECT_GT(numberrules::ExpectEveryNumberRuleIsWhatTheRegisterTakes("tEcrPrgCasio8500"), 0);
}
