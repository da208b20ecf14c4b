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

// The two files alternate week by week, at the turn of a year of 53 ISO weeks too: the week of
// Sunday 3 January 2027 (ISO week 53) and that of 10 January (week 1) are not written to one
// file. The weeks of 2004 and of 2026 keep the files their ISO week numbers chose.
TEST(WeekLog, TheWeeksAlternateBetweenTwoFilesAtEveryTurnOfTheYear)
{
    const struct {
        QDate day;
        const char* file;
    } cases[] = {
        {QDate(2004, 3, 14), "CPLog1.txt"},   // Sunday, ISO week 11
        {QDate(2004, 3, 20), "CPLog1.txt"},   // its Saturday
        {QDate(2004, 3, 21), "CPLog2.txt"},   // week 12
        {QDate(2004, 3, 17), "CPLog1.txt"},
        {QDate(2026, 12, 17), "CPLog2.txt"},   // the week of Sunday 13 December 2026, ISO week 50
        {QDate(2026, 12, 27), "CPLog2.txt"},   // week 52
        {QDate(2027, 1, 3), "CPLog1.txt"},     // week 53
        {QDate(2027, 1, 10), "CPLog2.txt"},    // week 1, odd too
        {QDate(2027, 1, 16), "CPLog2.txt"},
        {QDate(2027, 1, 17), "CPLog1.txt"},
        {QDate(1999, 12, 31), "CPLog1.txt"},   // before the Sunday they are counted from
        {QDate(2000, 1, 2), "CPLog2.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeekLogPath("/x", c.day), QString("/x/") + c.file) << c.day.toString().toStdString();
    for (QDate sunday(1990, 1, 7); sunday < QDate(2100, 1, 1); sunday = sunday.addDays(7))
        ASSERT_NE(WeekLogPath("/x", sunday), WeekLogPath("/x", sunday.addDays(7))) << sunday.toString().toStdString();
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
    const QDateTime before8(wednesday, QTime(8, 0));   // when the entries are written

    // First read on a Wednesday: the file starts with its week's Sunday.
    ASSERT_TRUE(WriteDayToLog(folder.path(), wednesday, {}, before8, error));
    EXPECT_EQ(readAll(path), "Week Beginning 3/14/2004\r\n\r\nWednesday, 3/17/2004\r\nNo Polling Items on this day\r\n");

    // Its items read: the day says what it holds, in time order, once; other days' items are
    // not the day's.
    const SchItem at830 = item(3, 1, QDateTime(wednesday, QTime(8, 30)), tSchObject::Pending);
    const QList<SchItem> items{item(4, 2, QDateTime(wednesday, QTime(20, 0)), tSchObject::Pending), at830,
                               item(3, 2, QDateTime(wednesday.addDays(1), QTime(1, 0)), tSchObject::Pending)};
    ASSERT_TRUE(WriteDayToLog(folder.path(), wednesday, items, before8, error));
    const QByteArray wednesdayRead = "Week Beginning 3/14/2004\r\n"
                                     "\r\nWednesday, 3/17/2004\r\n"
                                     + entry830.toLatin1() + " Poll Pending\r\n \r\n"
                                     "Poll Schedule: 4, 2\n\r Time To Poll: 3/17/2004 8:00:00 PM\n\r Poll Status:  Poll Pending\r\n \r\n";
    EXPECT_EQ(readAll(path), wednesdayRead);

    // A day before it goes before it; the day read again with its poll sent is written in place.
    ASSERT_TRUE(WriteDayToLog(folder.path(), tuesday, {}, before8, error));
    at830->Status = tSchObject::Sent;
    ASSERT_TRUE(WriteDayToLog(folder.path(), wednesday, items, before8, error));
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
    ASSERT_TRUE(WriteDayToLog(folder.path(), wednesday, items, before8, error));
    EXPECT_EQ(readAll(path), wednesdayRead);

    // Two weeks on, the same file holds another week: it starts afresh.
    const QDate later(2004, 3, 30);
    ASSERT_EQ(WeekLogPath(folder.path(), later), path);
    ASSERT_TRUE(WriteDayToLog(folder.path(), later, {}, before8, error));
    EXPECT_EQ(readAll(path), "Week Beginning 3/28/2004\r\n\r\nTuesday, 3/30/2004\r\nNo Polling Items on this day\r\n");

    EXPECT_FALSE(WriteDayToLog(folder.filePath("missing"), sunday, {}, before8, error));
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

// An item still pending says " Poll Past Due" once its time and the lateness allowed (57.6
// minutes) have passed when its entry is written; one sent stays sent.
TEST(WeekLog, APendingItemIsWrittenPastDueOnceItsLatenessHasPassed)
{
    QTemporaryDir folder;
    QString error;
    const QDate day(2004, 3, 17);
    const QList<SchItem> items{item(3, 1, QDateTime(day, QTime(8, 30)), tSchObject::Pending),
                               item(3, 2, QDateTime(day, QTime(9, 0)), tSchObject::Sent)};
    const auto written = [&](const QTime& now) {
        EXPECT_TRUE(WriteDayToLog(folder.path(), day, items, QDateTime(day, now), error));
        return readAll(WeekLogPath(folder.path(), day));
    };
    const QByteArray sent = "Poll Schedule: 3, 2\n\r Time To Poll: 3/17/2004 9:00:00 AM\n\r Poll Status:  Poll Sent\r\n \r\n";
    const QByteArray head = "Week Beginning 3/14/2004\r\n\r\nWednesday, 3/17/2004\r\n"
                            "Poll Schedule: 3, 1\n\r Time To Poll: 3/17/2004 8:30:00 AM\n\r Poll Status: ";
    EXPECT_EQ(written(QTime(9, 27, 35)), head + " Poll Pending\r\n \r\n" + sent);
    EXPECT_EQ(written(QTime(9, 27, 36)), head + " Poll Past Due\r\n \r\n" + sent);
    EXPECT_EQ(written(QTime(23, 0)), head + " Poll Past Due\r\n \r\n" + sent);
}

// The entries no scheduler writes again (the PC was off since): in the logs of this week and
// the week before, each item still " Poll Pending" past its time and the lateness allowed is
// rewritten " Poll Past Due", or " Poll Sent" when the record of polls sent names it. Items not
// yet past due stay as they are.
TEST(WeekLog, EntriesLeftPendingReadPastDueOrSentInBothWeeksLogs)
{
    QTemporaryDir folder;
    QString error;
    const QDate thursday(2004, 3, 18), monday(2004, 3, 22);
    const auto pending = [](int id, const QDateTime& time) { return item(1, id, time, tSchObject::Pending); };
    // as the schedulers of those days left them
    ASSERT_TRUE(WriteDayToLog(folder.path(), thursday,
                              {pending(1, QDateTime(thursday, QTime(10, 0))), pending(2, QDateTime(thursday, QTime(14, 0)))},
                              QDateTime(thursday, QTime(8, 0)), error));
    const QDateTime now(monday, QTime(8, 30));
    ASSERT_TRUE(WriteDayToLog(folder.path(), monday,
                              {pending(1, QDateTime(monday, QTime(7, 0))), pending(2, QDateTime(monday, QTime(8, 0)))},
                              QDateTime(monday, QTime(6, 0)), error));

    QList<QDateTime> asked;
    const auto sent = [&](const QDateTime& wall, int scheduleId, int itemId) {
        asked << wall;
        return wall == QDateTime(thursday, QTime(14, 0)) && scheduleId == 1 && itemId == 2;
    };
    ASSERT_TRUE(MarkPastDueInLogs(folder.path(), now, sent, error)) << error.toStdString();
    EXPECT_EQ(readAll(WeekLogPath(folder.path(), thursday)),
              "Week Beginning 3/14/2004\r\n\r\nThursday, 3/18/2004\r\n"
              "Poll Schedule: 1, 1\n\r Time To Poll: 3/18/2004 10:00:00 AM\n\r Poll Status:  Poll Past Due\r\n \r\n"
              "Poll Schedule: 1, 2\n\r Time To Poll: 3/18/2004 2:00:00 PM\n\r Poll Status:  Poll Sent\r\n \r\n");
    EXPECT_EQ(readAll(WeekLogPath(folder.path(), monday)),
              "Week Beginning 3/21/2004\r\n\r\nMonday, 3/22/2004\r\n"
              "Poll Schedule: 1, 1\n\r Time To Poll: 3/22/2004 7:00:00 AM\n\r Poll Status:  Poll Past Due\r\n \r\n"
              "Poll Schedule: 1, 2\n\r Time To Poll: 3/22/2004 8:00:00 AM\n\r Poll Status:  Poll Pending\r\n \r\n");
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(WeekLogText(folder.path(), thursday), QString::fromLatin1(readAll(WeekLogPath(folder.path(), thursday))));
    // Two weeks on, the same file still holds this week: no log of that one.
    ASSERT_EQ(WeekLogPath(folder.path(), monday.addDays(14)), WeekLogPath(folder.path(), monday));
    EXPECT_FALSE(WeekLogText(folder.path(), monday.addDays(14)).has_value());
}

} // namespace
