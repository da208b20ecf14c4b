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
