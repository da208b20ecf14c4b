// The register's running state: Current Z counters, grand totals and its clock, record by
// record (positions from the record's start).
#include "registers/sharp410/programming/counters.h"

#include "engine/testing/recordgolden.h"
#include "platform/testing/scopedtimezone.h"
#include "platform/testing/wallclockspan.h"

#include <QDateTime>

// These golden strings fix where each counter and total stands, so moving a field in either layout
// fails here.
TEST(Sharp410Counters, CurrentZAndGTAreReadAndNeverWritten)
{
    // The 32 characters are eight groups of four digits: 0012 is GeneralZ1 12, 9999 is the skipped
    // group, and 0003 is HourlyZ1 3.
    tEcrPrgSharp410CurrentZ z;
    ExpectGoldenRecords(z, {{"characters 4 to 7 are not kept", "00129999000300070002000100040005",
                             {{"GeneralZ1", 12}, {"HourlyZ1", 3}, {"PluZ", 7}, {"CashierZ", 2}, {"PBLUZ1", 1},
                               {"GeneralZ2", 4}, {"DailyZ2", 5}},
                             GoldenWay::DecodeOnly}});
    // Each total takes 14 characters, 13 digits of cents and then a sign: 0000000123456 followed
    // by D is -1234.56, followed by 0 it is +1234.56.
    tEcrPrgSharp410CurrentGT gt;
    ExpectGoldenRecords(gt, {{"signs", "00000001234560" "0000000123456D" "00000000000010" "00000000000000" "0000000000001D",
                              {{"GT1", 1234.56}, {"GT2", -1234.56}, {"GT3", 0.01}, {"TrainGT", 0.0}, {"BalanceGT", -0.01}},
                              GoldenWay::DecodeOnly}});

    // The buffer is as long as the whole record (5 totals of 14 characters) and filled with x, so
    // even a written zero would show.
    QByteArray record(70, 'x');
    int offset = 0;
    gt.EncodeRecord(record, RowOf(gt.NewRow(), {{"GT1", 5.0}}), offset, 0);
    EXPECT_EQ(record, QByteArray(70, 'x')) << "the grand totals are never sent";
    EXPECT_EQ(z.GetCapabilities(), 6);
    EXPECT_EQ(gt.GetFileNumber(), 196);
}

TEST(Sharp410Counters, TheClockGoesAsTheRowSaysOrAsThePCsAndBadDatesReadAsNow)
{
    // The weekday takes two characters between date and time: 261212, 06, 1405. The two-digit year
    // 99 reads as 2099.
    tEcrPrgSharp410DateTime clock;
    // 12 December 2026 is a Saturday (6); only sendCurrent 1 picks the PC's clock.
    ExpectGoldenRecords(clock, {
        {"stored, 2", "261212061405", {{"sendCurrent", 2}, {"registerDate", QDate(2026, 12, 12)}, {"registerTime", QTime(14, 5)}},
         GoldenWay::EncodeOnly},
        {"stored, 0", "070101010000", {{"sendCurrent", 0}, {"registerDate", QDate(2007, 1, 1)}, {"registerTime", QTime(0, 0)}},
         GoldenWay::EncodeOnly},
        {"received", "991231050930", {{"sendCurrent", 1}, {"registerDate", QDate(2099, 12, 31)}, {"registerTime", QTime(9, 30)}},
         GoldenWay::DecodeOnly},
    });

    // 2026 is no leap year, so it has no 29 February; the others carry month 13 and hour 25.
    for (const QByteArray& bad : {QByteArray("260229000000"), QByteArray("261301000000"), QByteArray("260101002500")}) {
        RecordRow row = clock.NewRow();
        int offset = 0;
        // The span opens before the decode and closes right after it, so the test still holds when
        // the minute or the day turns in between.
        platform::testing::WallClockSpan span;
        clock.DecodeRecord(row, bad, offset, 0);
        span.end();
        EXPECT_TRUE(span.holds(row.value("registerDate").toDate(), row.value("registerTime").toTime()))
            << bad.constData() << " read as " << row.value("registerDate").toString().toStdString() << ' '
            << row.value("registerTime").toString().toStdString() << ", not in " << span.text().toStdString();
        EXPECT_EQ(row.value("sendCurrent"), 1);
    }

    // The row's date lies in 2001, so an encoder that took it instead of the PC's clock would fall
    // outside the span. The first six characters lack the century, hence the "20" put before them.
    QByteArray now(12, '0');
    int offset = 0;
    platform::testing::WallClockSpan span;
    clock.EncodeRecord(now, RowOf(clock.NewRow(), {{"sendCurrent", 1}, {"registerDate", QDate(2001, 1, 1)}}), offset, 0);
    span.end();
    EXPECT_TRUE(span.holdsDate(QDate::fromString(QString::fromLatin1("20" + now.left(6)), "yyyyMMdd")))
        << now.constData() << ": the PC's clock, not the row's";
    EXPECT_EQ(clock.GetCapabilities(), 4) << "neither sent nor saved";
}

// The register's clock knows no summer time: 2:30 on the night New York's clocks skip it is a
// time it can show, read into the row and sent from it as its digits. 8 March 2026 is a
// Sunday (0).
TEST(Sharp410Counters, TheClockKeepsATimeThePCsClockSkipped)
{
    // The zone rule puts the change on the second Sunday of March, when 2:00 jumps to 3:00. A
    // conversion through local time would move 2:30, so the zone must be set before the clock
    // codes a record.
    platform::testing::ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    tEcrPrgSharp410DateTime clock;
    ExpectGoldenRecords(clock, {
        {"sent", "260308000230", {{"sendCurrent", 2}, {"registerDate", QDate(2026, 3, 8)}, {"registerTime", QTime(2, 30)}},
         GoldenWay::EncodeOnly},
        {"received", "260308000230", {{"sendCurrent", 1}, {"registerDate", QDate(2026, 3, 8)}, {"registerTime", QTime(2, 30)}},
         GoldenWay::DecodeOnly},
    });
}
