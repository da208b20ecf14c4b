/*
 * Checks both writers and the parser against each other. One table gives the two texts for each
 * value and reads them back, further tests cover non-finite values and the top of the double
 * range, and the last one feeds the parser accepted and refused texts.
 */
#include "platform/legacy/delphifloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::legacy;

TEST(DelphiFloat, WritesFloatToStrAndStrForms)
{
    // The rows sit on both sides of each switch to E notation: 1e14 and 1e15, 0.0001 and 1e-5. 0.1
    // + 0.2 is slightly more than 0.3, which 15 digits do not show.
    const struct {
        double value;
        const char* floatToStr;
        const char* str;
    } cases[] = {
        {4.5, "4.5", " 4.50000000000000E+0000"},
        {46368.0 + 17.0 / 48.0, "46368.3541666667", " 4.63683541666667E+0004"},
        {0.0, "0", " 0.00000000000000E+0000"},
        {-1.5, "-1.5", "-1.50000000000000E+0000"},
        {1e15, "1E15", " 1.00000000000000E+0015"},
        {1e14, "100000000000000", " 1.00000000000000E+0014"},
        {123456789012345.0, "123456789012345", " 1.23456789012345E+0014"},
        {999999999999999.9, "1E15", " 1.00000000000000E+0015"}, // rounding to 15 digits carries
        {0.0001, "0.0001", " 1.00000000000000E-0004"},
        {1e-5, "1E-5", " 1.00000000000000E-0005"},
        {0.1 + 0.2, "0.3", " 3.00000000000000E-0001"},
        {2.0 / 3.0, "0.666666666666667", " 6.66666666666667E-0001"},
        {-2.5e20, "-2.5E20", "-2.50000000000000E+0020"},
        {1.5e-7, "1.5E-7", " 1.50000000000000E-0007"},
        {1e300, "1E300", " 1.00000000000000E+0300"},
    };
    // The parse results are dereferenced without a check, so each text in the table must be one
    // the parser accepts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floatToStr);
        EXPECT_EQ(delphiFloatText(c.value), QLatin1String(c.floatToStr));
        EXPECT_EQ(delphiStrFloat(c.value), QLatin1String(c.str));
        EXPECT_EQ(delphiStrFloat(c.value).size(), 23);
        // Both texts read back to the value they show.
        EXPECT_EQ(delphiFloatText(*parseDelphiFloat(c.floatToStr)), QLatin1String(c.floatToStr));
        // Compares texts, not doubles: 2.0 / 3.0 reads back from its 15 digits as a slightly
        // different double that prints the same.
        EXPECT_EQ(delphiStrFloat(*parseDelphiFloat(c.str)), QLatin1String(c.str));
    }
}

TEST(DelphiFloat, NonFiniteValuesHaveDelphiNames)
{
    EXPECT_EQ(delphiFloatText(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(delphiFloatText(-std::numeric_limits<double>::infinity()), "-INF");
    // 20 blanks and three letters fill the 23 characters.
    EXPECT_EQ(delphiStrFloat(std::numeric_limits<double>::infinity()), QString(20, ' ') + "INF");
}

// The largest doubles round up past the largest double at 15 digits: they are written so
// that they read back.
TEST(DelphiFloat, TheLargestValuesReadBack)
{
    const double max = std::numeric_limits<double>::max();
    // The last value fits into 15 digits as it is, so it must pass without being cut.
    for (const double value : {max, -max, std::nextafter(max, 0.0), 1.7976931348623e308}) {
        SCOPED_TRACE(value);
        const auto back = parseDelphiFloat(delphiFloatText(value));
        ASSERT_TRUE(back.has_value()) << delphiFloatText(value).toStdString();
        // One unit in the 15th digit is 1e-14 of 1.8, a relative step of about 0.56e-14, so a cut
        // value stays within the bound.
        EXPECT_NEAR(*back / value, 1.0, 1e-14);
        EXPECT_TRUE(parseDelphiFloat(delphiStrFloat(value)).has_value()) << delphiStrFloat(value).toStdString();
    }
    // Rounding would end in 232, above the largest double, 1.7976931348623157E308.
    EXPECT_EQ(delphiFloatText(max), "1.79769313486231E308");
}

TEST(DelphiFloat, ParsesOnlyDotDecimalNumbers)
{
    // 1e fails because an exponent needs a digit, and INF is refused although delphiFloatText
    // writes it.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {" 4.63683541666667E+0004", 46368.3541666667},
        {"  12  ", 12.0},
        {"+3", 3.0},
        {"-.5", -0.5},
        {"7.", 7.0},
        {"1e-5", 1e-5},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
        {"1E400", std::nullopt},
        {"INF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares optionals, so a refused text equals only nullopt, not 0.
        EXPECT_EQ(parseDelphiFloat(c.text), c.value);
    }
}
