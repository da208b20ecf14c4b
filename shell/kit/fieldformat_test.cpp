#include "shell/kit/fieldformat.h"

#include <gtest/gtest.h>

using kit::sameValue;

TEST(FieldFormat, SameValueComparesNumbersByValueAndTextsAsText)
{
    struct Case {
        QVariant a, b;
        bool same;
    } cases[] = {
        {QVariant(1), QVariant("1"), true},
        {QVariant(1.0), QVariant("1"), true},
        {QVariant(101.0), QVariant("000000000000101"), true},   // a number stored: its value
        {QVariant("101"), QVariant("000000000000101"), false},  // two item names
        {QVariant("1"), QVariant("1.0"), false},
        {QVariant("Coffee"), QVariant("COFFEE"), true},
        {QVariant("True"), QVariant(true), true},
        {QVariant(), QVariant("x"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameValue(c.a, c.b), c.same) << qPrintable(c.a.toString()) << " / " << qPrintable(c.b.toString());
        EXPECT_EQ(sameValue(c.b, c.a), c.same) << qPrintable(c.b.toString()) << " / " << qPrintable(c.a.toString());
    }
}

// An amount shows as money does, with two decimals; one held finer (a rate to the
// ten-thousandth, a price read from a file) shows every decimal it holds, never a cent it does
// not.
TEST(FieldFormat, AnAmountShowsEveryDecimalItHolds)
{
    const platform::FieldDef amount{"Price", platform::FieldType::Currency};
    const struct {
        double value;
        const char* shown;
    } cases[] = {{12.5, "12.50"}, {0.0, "0.00"}, {-3.0, "-3.00"}, {0.805, "0.805"}, {1.2345, "1.2345"}, {0.07, "0.07"}};
    for (const auto& c : cases)
        EXPECT_EQ(kit::displayText(amount, c.value), c.shown) << c.value;
}
