// The item code forms of the Sharp 600 reports, from the register's 14 digits.
#include "registers/sharp600/reports/plucode.h"

#include <gtest/gtest.h>

TEST(Sharp600ItemCode, FormsByPrefixInOrder)
{
    struct Case {
        qint64 digits;
        qint64 code;
        int type;
        const char* text;
    };
    for (const Case& c : {
             Case{1234LL, 1234, 0, "PLU"},                              // 00000000 001234
             Case{123456LL, 123456, 0, "PLU"},                          // all six digits, not five
             Case{12345LL, 12345, 0, "PLU"},                            // a five-digit code is padded
             Case{1234567890123LL + 10000000000000LL, 1234567890123, 1, "EAN_13"},
             Case{20000012345678LL, 12345678, 2, "EAN_8"},
             Case{50123456789012LL, 123456789012, 3, "UPC_A"},
             Case{60000000123456LL, 123456, 4, "UPC_E"},
             Case{30000000000001LL, 30000000000001, -1, ""},            // no form: all 14 digits
             Case{70000000000000LL, 70000000000000, -1, ""},
             Case{60000001000000LL, 60000001000000, -1, ""},            // "6" without the UPC-E zeros
             Case{0, 0, 0, "PLU"},
         }) {
        SCOPED_TRACE(c.digits);
        const sharp600::ItemCode got = sharp600::ClassifyItemCode(c.digits);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.type, c.type);
        EXPECT_EQ(got.typeText(), QString::fromLatin1(c.text));
        EXPECT_EQ(got.hasForm(), c.type >= 0);
    }
    EXPECT_EQ(sharp600::ItemCodeTypeText(5), QString());
    EXPECT_EQ(sharp600::ItemCodeTypeText(-1), QString());
}
