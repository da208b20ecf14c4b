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

TEST(WeekLog, ADayIsAppendedAndASundayStartsTheWeekAfresh)
{
    QTemporaryDir folder;
    QString error;
    const QDate sunday(2004, 3, 14), wednesday(2004, 3, 17);
    const QString path = WeekLogPath(folder.path(), sunday);

    // First load on a Wednesday: the file starts with its week's Sunday.
    ASSERT_TRUE(WriteDayListToLog(folder.path(), wednesday, QDateTime(wednesday, QTime(9, 0)), {}, error));
    EXPECT_EQ(readAll(path), "Week Beginning 3/14/2004\r\n\r\nWednesday, 3/17/2004\r\nNo Polling Items on this day\r\n");
    ASSERT_TRUE(WriteDayListToLog(folder.path(), wednesday, QDateTime(wednesday, QTime(23, 45)), {}, error));
    EXPECT_TRUE(readAll(path).endsWith("day\r\n\r\nWednesday, 3/17/2004\r\nNo Polling Items on this day\r\n"));

    // A Sunday load empties the file.
    const QList<SchItem> items{item(3, 1, QDateTime(sunday, QTime(8, 30)), tSchObject::Sent)};
    ASSERT_TRUE(WriteDayListToLog(folder.path(), sunday, QDateTime(sunday, QTime(23, 45)), items, error));
    EXPECT_EQ(readAll(path), "Week Beginning 3/14/2004\r\n"
                             "\r\n"
                             "Sunday, 3/14/2004\r\n"
                             "Poll Schedule: 3, 1\n\r Time To Poll: 3/14/2004 8:30:00 AM\n\r Poll Status:  Poll Sent\r\n"
                             " \r\n");

    EXPECT_FALSE(WriteDayListToLog(folder.filePath("missing"), sunday, QDateTime(sunday, QTime(1, 0)), {}, error));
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
