// The one reading of a number a user types: kept exactly as typed or refused in words naming the
// box, saying the rule broken and quoting the text.
#include "platform/text/numberreading.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberReading, ANumberIsKeptExactlyAsTypedOrRefusedSayingTheRuleBroken)
{
    const platform::NumberRule cents = platform::centsFromZero();
    const platform::NumberRule difference = platform::numberRule(0, 0, 99, "Amount must be between 0 and 99");
    const platform::NumberRule signedCents = platform::numberRule(2);
    const struct {
        const char* typed;
        platform::NumberRule rule;
        std::optional<qint64> units;
        QString refusal;   // after "Break, row 7: "
    } cases[] = {
        {"0.80", cents, 80, {}},
        {"0.800", cents, 80, {}},                       // a 0 past the cents is no finer amount
        {".5", cents, 50, {}},
        {"  12 ", cents, 1200, {}},
        {"$1,234.50", cents, 123450, {}},               // as the cells show an amount
        {"1,234,567", cents, 123456700, {}},
        {"", cents, 0, {}},                             // an empty cell: no amount, 0
        {"0.805", cents, {}, R"("0.805" has more decimals than the register keeps (2))"},
        {"0.004", cents, {}, R"("0.004" has more decimals than the register keeps (2))"},
        {"0.991", cents, {}, R"("0.991" has more decimals than the register keeps (2))"},
        {"-0.5", cents, {}, R"("-0.5" is below 0.00, the least the register takes)"},
        {"-0.5", signedCents, -50, {}},
        {"12,50", cents, {}, R"("12,50" is not an amount such as 12.50)"},
        {"1e5", cents, {}, R"("1e5" is not an amount such as 12.50)"},
        {"0.4x8", cents, {}, R"("0.4x8" is not an amount such as 12.50)"},
        {"$", cents, {}, R"("$" is not an amount such as 12.50)"},
        {"1234567890123456789", cents, {}, R"("1234567890123456789" is above 92233720368547758.07, the most the register takes)"},
        {"99", difference, 99, {}},
        {"99.0", difference, 99, {}},
        {"5.5", difference, {}, R"("5.5" is not a whole number)"},
        {"100", difference, {}, R"("100" is out of range: Amount must be between 0 and 99)"},
        {"-1", difference, {}, R"("-1" is out of range: Amount must be between 0 and 99)"},
        {"five", difference, {}, R"("five" is not a whole number)"},
        {"100", platform::numberRule(0, 1, 32), {}, R"("100" is above 32, the most the register takes)"},
        {"1.23456", platform::numberRule(4, 0), {}, R"("1.23456" has more decimals than the register keeps (4))"},
        // the ends of 64 bits, held as typed, and one past them
        {"9223372036854775807", platform::numberRule(0), std::numeric_limits<qint64>::max(), {}},
        {"-9223372036854775808", platform::numberRule(0), std::numeric_limits<qint64>::min(), {}},
        {"9223372036854775808", platform::numberRule(0), {},
         R"("9223372036854775808" is above 9223372036854775807, the most the register takes)"},
        {"-9223372036854775809", platform::numberRule(0), {},
         R"("-9223372036854775809" is below -9223372036854775808, the least the register takes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const platform::TypedNumber read = platform::readNumber(QString::fromUtf8(c.typed), c.rule, "Break, row 7");
        EXPECT_EQ(read.units, c.units);
        EXPECT_EQ(read.refusal, c.refusal.isEmpty() ? QString() : "Break, row 7: " + c.refusal);
    }
    EXPECT_DOUBLE_EQ(platform::readNumber(u"$1,234.50", cents, {}).value(), 1234.5);
    EXPECT_TRUE(platform::readNumber(u" ", cents, {}).empty);
    EXPECT_EQ(platform::readNumber(u"0.5x", cents, "\"Increase/Decrease By\"").refusal,
              R"("Increase/Decrease By": "0.5x" is not an amount such as 12.50)");
    EXPECT_EQ(platform::unitsText(-5, 2), "-0.05");
    EXPECT_EQ(platform::unitsText(std::numeric_limits<qint64>::min(), 0), "-9223372036854775808");
}

// Two rules at once (a column's type and the register's field, a box's own range): the fewer
// decimals, the narrower ends, and the words of the rule whose range holds.
TEST(NumberReading, TwoRulesNarrowToWhatBothTake)
{
    const platform::NumberRule whole32 = platform::numberRule(0, -2147483648LL, 2147483647LL);
    const platform::NumberRule cents = platform::numberRule(2, 0, 999999);   // 0.00 to 9999.99
    const platform::NumberRule both = platform::narrowed(cents, whole32);
    EXPECT_EQ(both.decimals, 0);
    EXPECT_EQ(both.least, 0);
    EXPECT_EQ(both.most, 9999);   // 9999.99 rounded inwards
    const platform::NumberRule signedTenths = platform::numberRule(1, -15, 15);   // -1.5 to 1.5
    const platform::NumberRule wholes = platform::narrowed(signedTenths, platform::numberRule(0));
    EXPECT_EQ(wholes.least, -1);
    EXPECT_EQ(wholes.most, 1);
    const platform::NumberRule worded = platform::numberRule(0, 0, 99, "Amount must be between 0 and 99");
    EXPECT_EQ(platform::narrowed(worded, whole32).outOfRange, worded.outOfRange) << "its range holds";
    EXPECT_TRUE(platform::narrowed(worded, platform::numberRule(0, 10, 20)).outOfRange.isEmpty()) << "another holds";
    platform::NumberRule box = platform::numberRule(0, 0, 40);
    box.ofRegister = false;
    EXPECT_TRUE(platform::narrowed(box, whole32).ofRegister) << "the register's rule is one of them";
}

// What the screens show an amount as reads as the number it is; anything else stays as typed.
TEST(NumberReading, AnAmountAsTheScreensShowItIsAPlainNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"$1,234.50", "1234.50"}, {" -$3 ", "-3"}, {"+1", "+1"}, {"12,50", "12,50"}, {"1,23", "1,23"}, {"1e5", "1e5"}};
    for (const auto& [typed, plain] : cases)
        EXPECT_EQ(platform::plainNumber(QString::fromUtf8(typed)), QString::fromUtf8(plain)) << typed;
}

}  // namespace
