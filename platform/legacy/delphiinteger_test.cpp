/*
 * Runs one table through parseDelphiInteger: signs, prefixes, the limits of the 32-bit range and
 * refused texts.
 */
#include "platform/legacy/delphiinteger.h"

#include <gtest/gtest.h>

using namespace platform::legacy;

TEST(DelphiInteger, ReadsDecimalAndHexLikeStrToInt)
{
    // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int before the minus applies.
    const struct {
        const char* text;
        std::optional<qint32> value;
    } cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+7", 7},
        {"$1F", 31},
        {"0x1f", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"12abc", std::nullopt},
        {"1.0", std::nullopt},
        {"$", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDelphiInteger(c.text), c.value);
    }
}
