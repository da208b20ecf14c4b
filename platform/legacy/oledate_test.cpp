#include "platform/legacy/oledate.h"
#include "platform/clock/localzone.h"
#include "platform/testing/scopedtimezone.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

using namespace platform::legacy;

namespace {

QDateTime at(int y, int m, int d, int h, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

} // namespace

TEST(OleDate, ConvertsBothWays)
{
    const struct {
        double value;
        QDateTime dateTime;
    } cases[] = {
        {0.0, at(1899, 12, 30, 0)},
        {2.5, at(1900, 1, 1, 12)},
        {46369.25, at(2026, 12, 13, 6)},
        {36526.0 + 45296789.0 / 86400000.0, at(2000, 1, 1, 12, 34, 56, 789)},
        {-1.25, at(1899, 12, 29, 6)}, // day in the integer part, time in the fraction's magnitude
        {-693593.0, at(1, 1, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fromOleDate(c.value), c.dateTime);
        EXPECT_DOUBLE_EQ(toOleDate(c.dateTime), c.value);
    }
}

TEST(OleDate, RoundsToTheMillisecondCarryingIntoTheNextDay)
{
    EXPECT_EQ(fromOleDate(36526.0 + 1.0 / 86400000.0 * 0.6), at(2000, 1, 1, 0, 0, 0, 1));
    EXPECT_EQ(fromOleDate(36526.9999999999), at(2000, 1, 2, 0));
    EXPECT_EQ(fromOleDate(-1.9999999999), at(1899, 12, 28, 0));
}

TEST(OleDate, RoundTripsNowAndTheLastMillisecondOfTheRange)
{
    // The wall's reading: in the hour a DST change repeats, either of the two moments.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime back = fromOleDate(toOleDate(now));
    EXPECT_EQ(back.date(), now.date());
    EXPECT_EQ(back.time(), now.time());
    const QDateTime last = at(9999, 12, 31, 23, 59, 59, 999);
    EXPECT_EQ(fromOleDate(toOleDate(last)), last);
}

// A schedule's 2:30 on the night the clocks go forward is a wall time that never comes: it is
// read as the moment as far past the gap, never as no time at all. Zones written as rules, so
// no zone database is needed.
TEST(OleDate, AWallTimeTheClockSkipsIsMovedOnByTheGap)
{
    const struct {
        const char* zone;
        QDate day;
        QTime skipped, moved;
        int offsetAfter;
    } cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", QDate(2027, 3, 14), QTime(2, 30), QTime(3, 30), -4 * 3600},
        {"EST5EDT,M3.2.0,M11.1.0", QDate(2027, 3, 14), QTime(2, 0), QTime(3, 0), -4 * 3600},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", QDate(2026, 10, 4), QTime(2, 15), QTime(2, 45), 11 * 3600},
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", QDate(2026, 9, 6), QTime(0, 0), QTime(1, 0), -3 * 3600},   // midnight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        platform::testing::ScopedTimeZone zone(c.zone);
        const QDateTime read = fromOleDate(toOleDate(c.day) + c.skipped.msecsSinceStartOfDay() / 86400000.0);
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.date(), c.day);
        EXPECT_EQ(read.time(), c.moved);
        EXPECT_EQ(read.offsetFromUtc(), c.offsetAfter);
        EXPECT_EQ(fromOleDate(toOleDate(c.day) + 0.5), QDateTime(c.day, QTime(12, 0))) << "the rest of the day as it was";
    }
    platform::testing::ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(fromOleDate(toOleDate(QDate(2026, 11, 1)) + 1.5 / 24).time(), QTime(1, 30)) << "a repeated hour stays";
}

// A date and time read from text: the digits decide whether it is one (month 1-12, a day of
// that month, hour 0-23 ...); a time the local clock skipped is moved on by the gap, as the
// table reads it, never refused for not having come. The moments in UTC are worked by hand.
TEST(OleDate, TextIsJudgedOnItsDigitsAndATimeTheClockSkipsIsMovedOnByTheGap)
{
    const QDateTime none;
    const struct {
        const char* zone;
        const char* text;
        const char* format;   // nullptr: ISO 8601
        QDateTime utc;        // invalid: no date and time
    } cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", "2026-03-08 02:30:00", "yyyy-MM-dd HH:mm:ss", {{2026, 3, 8}, {7, 30}, Qt::UTC}},
        {"EST5EDT,M3.2.0,M11.1.0", "03/08/2026 2:30:00 AM", "MM/dd/yyyy h:mm:ss AP", {{2026, 3, 8}, {7, 30}, Qt::UTC}},
        {"EST5EDT,M3.2.0,M11.1.0", "2026-03-08T02:30:00.000", nullptr, {{2026, 3, 8}, {7, 30}, Qt::UTC}},
        {"EST5EDT,M3.2.0,M11.1.0", "2026-03-08 01:59:00", "yyyy-MM-dd HH:mm:ss", {{2026, 3, 8}, {6, 59}, Qt::UTC}},
        {"EST5EDT,M3.2.0,M11.1.0", "2026-03-08 03:00:00", "yyyy-MM-dd HH:mm:ss", {{2026, 3, 8}, {7, 0}, Qt::UTC}},
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026-03-29 01:30:00", "yyyy-MM-dd HH:mm:ss", {{2026, 3, 29}, {1, 30}, Qt::UTC}},
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026-07-01 12:00:00", "yyyy-MM-dd HH:mm:ss", {{2026, 7, 1}, {11, 0}, Qt::UTC}},
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026-13-01 01:30:00", "yyyy-MM-dd HH:mm:ss", none},   // month 13
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026-02-29 01:30:00", "yyyy-MM-dd HH:mm:ss", none},   // no leap year
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026-03-29 25:30:00", "yyyy-MM-dd HH:mm:ss", none},
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026-03-29 01:60:00", "yyyy-MM-dd HH:mm:ss", none},
        {"GMT0BST,M3.5.0/1,M10.5.0", "-026-03-29 01:30:00", "yyyy-MM-dd HH:mm:ss", none},
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026-03-29 01:3x:00", "yyyy-MM-dd HH:mm:ss", none},
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026/03/29 01:30:00", "yyyy-MM-dd HH:mm:ss", none},
        {"GMT0BST,M3.5.0/1,M10.5.0", "2026-03-29T01:30:00", nullptr, {{2026, 3, 29}, {1, 30}, Qt::UTC}},
        {"GMT0BST,M3.5.0/1,M10.5.0", "29/03/2026", nullptr, none},
        {"GMT0BST,M3.5.0/1,M10.5.0", "", "yyyy-MM-dd HH:mm:ss", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        platform::testing::ScopedTimeZone zone(c.zone);
        const QString text = QString::fromLatin1(c.text);
        const QDateTime read = c.format ? wallMomentFromText(text, QString::fromLatin1(c.format))
                                        : wallMomentFromText(text, Qt::ISODateWithMs);
        EXPECT_EQ(read.isValid(), c.utc.isValid());
        if (c.utc.isValid()) {
            EXPECT_EQ(read.toUTC(), c.utc);
            EXPECT_EQ(read.timeSpec(), Qt::LocalTime) << "a local time, as the table hands out";
        }
    }
}

TEST(OleDate, OutOfRangeIsInvalidAndInvalidIsZero)
{
    EXPECT_FALSE(fromOleDate(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(fromOleDate(2958466.0).isValid());
    EXPECT_FALSE(fromOleDate(-693594.0).isValid());
    EXPECT_EQ(toOleDate(QDateTime()), 0.0);
    EXPECT_EQ(toOleDate(QDate(2026, 12, 13)), 46369.0);
}

// A wall time in the hour the clocks repeat names one moment, the first, whatever the
// program converted just before: the C library's own conversion carries its last guess over,
// and read the same 1:30 as summer time after a summer date and as winter time after a winter
// one. Zones written as rules (no zone database needed); the moments in UTC worked by hand.
TEST(OleDate, AWallTimeInTheRepeatedHourIsTheFirstMomentWhateverWasConvertedBefore)
{
    const struct {
        const char* zone;
        QDate summer, winter;   // converted just before, each in turn
        QDateTime wall;         // in the repeated hour
        QDateTime first;        // its first moment, in UTC
    } cases[] = {
        {"GMT0BST,M3.5.0/1,M10.5.0", QDate(2026, 7, 1), QDate(2026, 12, 1), at(2026, 10, 25, 1, 30),
         QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC)},
        {"GMT0BST,M3.5.0/1,M10.5.0", QDate(2026, 7, 1), QDate(2026, 12, 1), at(2026, 10, 25, 1, 0),
         QDateTime(QDate(2026, 10, 25), QTime(0, 0), Qt::UTC)},
        {"GMT0BST,M3.5.0/1,M10.5.0", QDate(2026, 7, 1), QDate(2026, 12, 1), at(2026, 10, 25, 1, 59, 59, 999),
         QDateTime(QDate(2026, 10, 25), QTime(0, 59, 59, 999), Qt::UTC)},
        {"EST5EDT,M3.2.0,M11.1.0", QDate(2026, 7, 1), QDate(2027, 1, 15), at(2026, 11, 1, 1, 30),
         QDateTime(QDate(2026, 11, 1), QTime(5, 30), Qt::UTC)},
        // Lord Howe Island: half an hour repeated, 1:30 to 2:00.
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", QDate(2027, 1, 10), QDate(2027, 7, 1), at(2027, 4, 4, 1, 45),
         QDateTime(QDate(2027, 4, 3), QTime(14, 45), Qt::UTC)},
        // A new standard offset, no summer time on either side, so no flag tells the two
        // moments apart (zone database): Almaty +06 to +05, Moscow +04 to +03.
        {"Asia/Almaty", QDate(2024, 2, 1), QDate(2024, 3, 5), at(2024, 2, 29, 23, 30),
         QDateTime(QDate(2024, 2, 29), QTime(17, 30), Qt::UTC)},
        {"Europe/Moscow", QDate(2014, 7, 1), QDate(2014, 12, 1), at(2014, 10, 26, 1, 30),
         QDateTime(QDate(2014, 10, 25), QTime(21, 30), Qt::UTC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone + (" " + c.wall.toString(Qt::ISODateWithMs).toStdString()));
        platform::testing::ScopedTimeZone zone(c.zone);
        const qint64 firstMs = c.first.toMSecsSinceEpoch();
        if (platform::localOffsetAt(firstMs) == platform::localOffsetAt(firstMs + 2 * 3600 * 1000)) {
            std::printf("%s: the zone database lacks the change; case left out\n", c.zone);
            continue;
        }
        for (const QDate& before : {c.summer, c.winter, c.summer}) {
            SCOPED_TRACE(before.toString(Qt::ISODate).toStdString());
            EXPECT_TRUE(QDateTime(before, QTime(12, 0)).isValid());   // the C library's last conversion
            const QDateTime read = wallMoment(c.wall.date(), c.wall.time());
            EXPECT_EQ(read.date(), c.wall.date());
            EXPECT_EQ(read.time(), c.wall.time());
            EXPECT_EQ(read.toMSecsSinceEpoch(), c.first.toMSecsSinceEpoch());
            EXPECT_EQ(read, c.first);
            const double ole = toOleDate(c.wall.date()) + c.wall.time().msecsSinceStartOfDay() / 86400000.0;
            EXPECT_EQ(fromOleDate(ole).toMSecsSinceEpoch(), c.first.toMSecsSinceEpoch());
            // And it stays that moment when asked again after another conversion.
            EXPECT_TRUE(QDateTime(c.winter, QTime(12, 0)).isValid());
            EXPECT_EQ(read.toMSecsSinceEpoch(), c.first.toMSecsSinceEpoch());
            EXPECT_EQ(read.addSecs(3600).toMSecsSinceEpoch(), c.first.toMSecsSinceEpoch() + 3600000);
        }
        // Outside the repeated hour the day reads as it always did.
        EXPECT_EQ(wallMoment(c.wall.date(), QTime(12, 0)), QDateTime(c.wall.date(), QTime(12, 0)));
    }
}

// The offsets a day was found to have are the zone's: once the zone is read again (here
// another TZ), the same wall time is read in the new zone.
TEST(OleDate, AWallTimeIsReadInTheZoneReadLast)
{
    const QDate back(2026, 10, 25);
    platform::testing::ScopedTimeZone london("GMT0BST,M3.5.0/1,M10.5.0");
    EXPECT_EQ(wallMoment(back, QTime(1, 30)), QDateTime(back, QTime(0, 30), Qt::UTC));
    EXPECT_EQ(wallMoment(back, QTime(15, 20)), QDateTime(back, QTime(15, 20), Qt::UTC));
    {
        platform::testing::ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(wallMoment(back, QTime(1, 30)), QDateTime(back, QTime(5, 30), Qt::UTC));
        EXPECT_EQ(wallMoment(back, QTime(15, 20)), QDateTime(back, QTime(19, 20), Qt::UTC));
    }
    EXPECT_EQ(wallMoment(back, QTime(1, 30)), QDateTime(back, QTime(0, 30), Qt::UTC));
}

// Without TZ the C library would read the zone file again, a system call, for every local
// time converted: a program that links the converter starts with the system's zone named in
// TZ (also when TZ is empty, which reads as the system's zone), and one started with a zone of
// its own keeps it. The programs it starts get TZ as the user had it: unset stays unset, as a
// program that reads TZ itself would take ":/etc/localtime" for a zone of that name. Each
// case runs this test program again with TZ as given and asks it what TZ holds once the
// program has converted a time, and what it gives a program it starts.
TEST(OleDate, AProgramStartedWithoutTZHasTheSystemZoneNamedOnce)
{
    if (qEnvironmentVariableIsSet("NORVA_ZONE_CHECK")) {   // the program run by the cases below
        EXPECT_TRUE(wallMoment(QDate(2026, 7, 1), QTime(12, 0)).isValid());
        std::printf("TZ=[%s]\n", qgetenv("TZ").constData());
        const QProcessEnvironment user = platform::userProcessEnvironment();
        std::printf("child TZ=%s\n", user.contains("TZ") ? qPrintable("[" + user.value("TZ") + "]") : "unset");
        return;
    }
    const struct {
        const char* startedWith;   // nullptr: unset
        const char* named;
        const char* child;
    } cases[] = {{nullptr, ":/etc/localtime", "unset"},
                 {"Europe/Berlin", "Europe/Berlin", "[Europe/Berlin]"},
                 {"", ":/etc/localtime", "[]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startedWith ? c.startedWith : "(unset)");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NORVA_ZONE_CHECK", "1");
        env.remove("TZ");
        if (c.startedWith)
            env.insert("TZ", c.startedWith);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=OleDate.AProgramStartedWithoutTZHasTheSystemZoneNamedOnce"});
        ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("TZ=[%1]").arg(QLatin1String(c.named)))) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("child TZ=%1\n").arg(QLatin1String(c.child)))) << output.toStdString();
    }
}
