/*
 * Checks the written text under a German default locale, then parsing under the C locale.
 */
#include "platform/legacy/shortdate.h"

#include <gtest/gtest.h>

using namespace platform::legacy;

TEST(DayListDate, IsMonthDayYearWithoutLeadingZerosWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(dayListDateText(QDate(2004, 3, 14)), "3/14/2004");
    EXPECT_EQ(dayListDateText(QDate(2026, 12, 12)), "12/12/2026");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(parseDayListDate(" 3/14/2004"), QDate(2004, 3, 14));
    // "13/1/2004" has the right shape but fails because there is no month 13.
    for (const char* bad : {"2004-03-14", "14.3.2004", "", "13/1/2004"})
        EXPECT_FALSE(parseDayListDate(bad).isValid()) << bad;
}
