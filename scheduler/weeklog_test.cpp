// The week logs and the reading of section names in the day list.
#include "scheduler/weeklog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SchItem item(int schedule, int id, const QDateTime& time, int status)
{
    auto i = std::make_shared<tSchObject>();
    i->ScheduleId = schedule;
    i->ItemId = id;
    i->PollTime = time;
    i->Status = status;
    return i;
}

TEST(WeekLog, TheWeeksAlternateBetweenTwoFilesByTheWeekNumberOfTheirSunday)
{
    const struct {
        QDate day;
        const char* file;
    } cases[] = {
        {QDate(2004, 3, 14), "CPLog1.txt"},   // Sunday, ISO week 11
        {QDate(2004, 3, 20), "CPLog1.txt"},   // its Saturday
        {QDate(2004, 3, 21), "CPLog2.txt"},   // week 12
        {QDate(2004, 3, 17), "CPLog1.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeekLogPath("/x", c.day), QString("/x/") + c.file) << c.day.toString().toStdString();
    EXPECT_EQ(SundayOnOrBefore(QDate(2004, 3, 17)), QDate(2004, 3, 14));
    EXPECT_EQ(SundayOnOrBefore(QDate(2004, 3, 14)), QDate(2004, 3, 14));
}

// Each read of a day's list writes that day's entry again, in its place among the days: the
// log says what the day holds as last read, with the statuses its items reached. The same file
// two weeks on starts afresh; a log of before, with a day written twice, keeps one entry of it.
TEST(WeekLog, ADayIsWrittenAgainInItsPlaceWhenItsListIsRead)
{
    QTemporaryDir folder;
    QString error;
    const QDate sunday(2004, 3, 14), tuesday(2004, 3, 16), wednesday(2004, 3, 17);
    const QString path = WeekLogPath(folder.path(), sunday);
    const QString entry830 = "Poll Schedule: 3, 1\n\r Time To Poll: 3/17/2004 8:30:00 AM\n\r Poll Status: ";

    // First read on a Wednesday: the file starts with its week's Sunday.
    ASSERT_TRUE(WriteDayToLog(folder.path(), wednesday, {}, error));
    EXPECT_EQ(readAll(path), "Week Beginning 3/14/2004\r\n\r\nWednesday, 3/17/2004\r\nNo Polling Items on this day\r\n");

    // Its items read: the day says what it holds, in time order, once; other days' items are
    // not the day's.
    const SchItem at830 = item(3, 1, QDateTime(wednesday, QTime(8, 30)), tSchObject::Pending);
    const QList<SchItem> items{item(4, 2, QDateTime(wednesday, QTime(20, 0)), tSchObject::Pending), at830,
                               item(3, 2, QDateTime(wednesday.addDays(1), QTime(1, 0)), tSchObject::Pending)};
    ASSERT_TRUE(WriteDayToLog(folder.path(), wednesday, items, error));
    const QByteArray wednesdayRead = "Week Beginning 3/14/2004\r\n"
                                     "\r\nWednesday, 3/17/2004\r\n"
                                     + entry830.toLatin1() + " Poll Pending\r\n \r\n"
                                     "Poll Schedule: 4, 2\n\r Time To Poll: 3/17/2004 8:00:00 PM\n\r Poll Status:  Poll Pending\r\n \r\n";
    EXPECT_EQ(readAll(path), wednesdayRead);

    // A day before it goes before it; the day read again with its poll sent is written in place.
    ASSERT_TRUE(WriteDayToLog(folder.path(), tuesday, {}, error));
    at830->Status = tSchObject::Sent;
    ASSERT_TRUE(WriteDayToLog(folder.path(), wednesday, items, error));
    EXPECT_EQ(readAll(path), "Week Beginning 3/14/2004\r\n"
                             "\r\nTuesday, 3/16/2004\r\nNo Polling Items on this day\r\n"
                             "\r\nWednesday, 3/17/2004\r\n"
                             + entry830.toLatin1() + " Poll Sent\r\n \r\n"
                             "Poll Schedule: 4, 2\n\r Time To Poll: 3/17/2004 8:00:00 PM\n\r Poll Status:  Poll Pending\r\n \r\n");

    // A log of before wrote the day twice, the second empty: one entry, as read now.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("Week Beginning 3/14/2004\r\n\r\nWednesday, 3/17/2004\r\nNo Polling Items on this day\r\n"
                 "\r\nWednesday, 3/17/2004\r\nNo Polling Items on this day\r\n");
    before.close();
    at830->Status = tSchObject::Pending;
    ASSERT_TRUE(WriteDayToLog(folder.path(), wednesday, items, error));
    EXPECT_EQ(readAll(path), wednesdayRead);

    // Two weeks on, the same file holds another week: it starts afresh.
    const QDate later(2004, 3, 30);
    ASSERT_EQ(WeekLogPath(folder.path(), later), path);
    ASSERT_TRUE(WriteDayToLog(folder.path(), later, {}, error));
    EXPECT_EQ(readAll(path), "Week Beginning 3/28/2004\r\n\r\nTuesday, 3/30/2004\r\nNo Polling Items on this day\r\n");

    EXPECT_FALSE(WriteDayToLog(folder.filePath("missing"), sunday, {}, error));
    EXPECT_TRUE(error.contains("CPLog1.txt"));
}

TEST(DayListSections, TheDateOfASectionNameOrNone)
{
    const struct {
        const char* name;
        QDate day;
    } cases[] = {
        {"DATE: 3/14/2004 - SCHEDULEID: 3", QDate(2004, 3, 14)},
        {"DATE: 12/12/2026 - SCHEDULEID: 12", QDate(2026, 12, 12)},
        {"DATE: 3-14-2004 - SCHEDULEID: 3", QDate()},   // a "-" too early
        {"DATE: 31/2/2004 - SCHEDULEID: 3", QDate()},
        {"[]", QDate()},
        {"Calendar", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSectionDate(c.name), c.day) << c.name;
}

TEST(DayListSections, ItemsAreReadByPositionAndAShortItemIsAnError)
{
    const QList<QPair<QString, QString>> lines{{"Description", "Nightly Z"}, {"Item1", "1"},
                                               {"Time1", " 4.63683541666667E+0004"}, {"Status1", "2"}};
    const QList<SchItem> items = ParseScheduleSection(lines, "DATE: 12/12/2026 - SCHEDULEID: 3");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->ScheduleId, 3);
    EXPECT_EQ(items[0]->Description, "Nightly Z");
    EXPECT_EQ(items[0]->PollTime, QDateTime(QDate(2026, 12, 12), QTime(8, 30)));
    EXPECT_EQ(items[0]->Status, tSchObject::PastDue);
    EXPECT_THROW(ParseScheduleSection(lines.mid(0, 3), "DATE: 12/12/2026 - SCHEDULEID: 3"), SectionError);
    auto bad = lines;
    bad[2].second = "8:30";
    EXPECT_THROW(ParseScheduleSection(bad, "DATE: 12/12/2026 - SCHEDULEID: 3"), SectionError);
}

} // namespace
