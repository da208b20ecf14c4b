// The scheduler's core on a fake wall clock: a fake norvapoll window in this process answers
// its messages, and the ticks of its waits run fast.
#include "scheduler/chronovacore.h"

#include "engine/calendarkey.h"
#include "platform/clock/localzone.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/clock/tickspeed.h"
#include "platform/clock/wallclock.h"
#include "platform/desktop/launcher.h"
#include "platform/ini/inifile.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/legacy/delphifloat.h"
#include "platform/legacy/oledate.h"
#include "platform/legacy/shortdate.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/scopedtimezone.h"
#include "platform/testing/standinprogram.h"
#include "scheduler/autostart.h"
#include "scheduler/testing/corewindow.h"
#include "scheduler/weeklog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <optional>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace msg = platform::scheduler;
using platform::WindowMessage;

namespace {

constexpr int kWaitMs = 20000;   // upper bound only; the tests end as soon as the condition holds
const QDate k14Mar2004(2004, 3, 14);

QDateTime at(const QDate& day, int h, int m, int s = 0)
{
    return QDateTime(day, QTime(h, m, s));
}

// norvapoll's window as the scheduler sees it: it records what it gets and answers alive
// checks and day requests at once, as long as it is told to.
class FakeNorva final : public QObject {
public:
    // `reach`: OtherPrograms when a scheduler of another process talks to it.
    explicit FakeNorva(platform::MessageEndpoint::Reach reach = platform::MessageEndpoint::Reach::ThisProgram)
        : m_reach(reach)
    {
        reopen();
    }
    // Its window again, after it closed.
    void reopen() { m_endpoint.emplace(platform::WindowId{"TfrmMainMenu", "Vantrel Norva"}, this, m_reach); }
    bool open() const { return m_endpoint.has_value(); }
    bool event(QEvent* e) override
    {
        if (e->type() != platform::WindowMessageEvent::eventType())
            return QObject::event(e);
        const WindowMessage m = static_cast<platform::WindowMessageEvent*>(e)->message();
        received << m;
        if (m.message == msg::kRequestDayData && hangsOnRequest)
            hung = true;
        if (hung && letsGoAt && letsGoAt(m)) {
            held << m;
            letGo();
            return true;
        }
        if (hung) {
            held << m;
            return true;
        }
        handle(m);
        return true;
    }
    // It stops (a long job, a swap storm, SIGSTOP): nothing it gets is answered until it lets go.
    void stop() { hung = true; }
    // It lets go: what it got while it hung is handled in the order it came.
    void letGo()
    {
        hung = hangsOnRequest = false;
        for (const WindowMessage& m : std::exchange(held, {}))
            handle(m);
    }
    void handle(const WindowMessage& m)
    {
        if (m.message == msg::kAliveCheck && answers) {
            platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kAliveReply);
            if (closesAfterAliveReply)
                QTimer::singleShot(0, this, [this] { m_endpoint.reset(); });
        }
        if (m.message == msg::kRequestDayData && closesOnRequest) {
            QTimer::singleShot(0, this, [this] { m_endpoint.reset(); });
            return;
        }
        if (m.message == msg::kRequestDayData && answers) {
            if (writesDay)
                writesDay(QDate(1899, 12, 30).addDays(m.wParam));
            platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kDayDataReady);
        }
        if (m.message == msg::kRunScheduleItem && acknowledges)
            platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kScheduleItemAck, m.wParam, m.lParam);
    }
    int count(quint32 message) const
    {
        return int(std::count_if(received.begin(), received.end(), [&](const WindowMessage& m) { return m.message == message; }));
    }
    int count(const WindowMessage& message) const { return int(std::count(received.begin(), received.end(), message)); }
    QList<WindowMessage> received;
    bool answers = true;
    bool acknowledges = false;   // a receipt for each item run, as norvapoll posts
    // What it writes into the list for a day asked for; nothing when unset (the test wrote it).
    std::function<void(const QDate&)> writesDay;
    bool closesAfterAliveReply = false;   // closes its window right after it answered
    bool closesOnRequest = false;         // takes a day request, then closes without answering it
    // Hangs at the next day request: nothing it gets is answered until it lets go, on its own
    // (letGo) or at the first message `letsGoAt` names.
    bool hangsOnRequest = false;
    std::function<bool(const WindowMessage&)> letsGoAt;

private:
    bool hung = false;
    QList<WindowMessage> held;
    platform::MessageEndpoint::Reach m_reach;
    std::optional<platform::MessageEndpoint> m_endpoint;
};

// A step of a test: the wall clock moved to `time`, after `action` was done to norvapoll.
using Action = std::function<void(FakeNorva&)>;
struct Step {
    QTime time;
    Action action = {};
};
const Action stops = [](FakeNorva& norva) { norva.stop(); };
const Action resumes = [](FakeNorva& norva) { norva.letGo(); };

// The desktop starting norvapoll: `onStart` plays the program coming up.
struct StartingLauncher : platform::Launcher {
    std::function<void()> onStart;
    int starts = 0;
    bool openUrl(const QUrl&, Verdict) override { return false; }
    bool runHelper(const QString&, const QStringList&, Ended) override { return false; }
    bool startProgram(const QString&, const QStringList&, const QString&) override
    {
        ++starts;
        onStart();
        return true;
    }
};

class ChronovaCoreTest : public ::testing::Test {
protected:
    // A section of the day list as norvapoll writes it: items (id, time, status). The time is
    // written as the wall reads it, its day and time of day.
    struct Item {
        int id;
        QDateTime time;
        int status = 0;
    };
    void addSection(const QDate& day, int scheduleId, const QList<Item>& items)
    {
        platform::IniFile ini(listPath());
        const QString section = QStringLiteral("DATE: %1/%2/%3 - SCHEDULEID: %4")
                                    .arg(day.month()).arg(day.day()).arg(day.year()).arg(scheduleId);
        ini.writeString(section, "Description", "Schedule " + QString::number(scheduleId));
        for (const Item& item : items) {
            const QString n = QString::number(item.id);
            ini.writeInteger(section, "Item" + n, item.id);
            const double time = platform::legacy::toOleDate(item.time.date()) + item.time.time().msecsSinceStartOfDay() / 86400000.0;
            ini.writeString(section, "Time" + n, platform::legacy::delphiStrFloat(time));
            ini.writeInteger(section, "Status" + n, item.status);
        }
        ini.save();
    }
    QString listPath() const { return QDir(home.path()).filePath("Chronova.Ini"); }
    QString statusOf(const QDate& day, int scheduleId, int item) const
    {
        return platform::IniFile(listPath()).readString(
            QStringLiteral("DATE: %1/%2/%3 - SCHEDULEID: %4").arg(day.month()).arg(day.day()).arg(day.year()).arg(scheduleId),
            "Status" + QString::number(item));
    }
    bool hasLine(const QString& line) const { return core.statusLines().contains(line); }
    int linesWith(const QString& text) const { return int(core.statusLines().filter(text).size()); }
    // Moves the wall clock to `time` and lets the core act on it.
    void moveTo(const QDateTime& time)
    {
        clock.set(time);
        core.CheckTimers();
    }
    void load(const QDate& day)
    {
        core.DataDay = day;
        core.LoadNextDayData();
    }
    // norvapoll's answer to a day asked for: the day's sections of `sections` that the list
    // does not hold (one it holds is kept as it is, receipts and all).
    void writeDaysOn(FakeNorva& norva, const QMap<QDate, QList<std::pair<int, QList<Item>>>>& sections)
    {
        norva.writesDay = [this, sections](const QDate& day) {
            for (const auto& [scheduleId, items] : sections.value(day))
                if (statusOf(day, scheduleId, items.first().id).isEmpty())
                    addSection(day, scheduleId, items);
        };
    }
    QString sentRecordPath() const { return home.filePath("ChronovaSent.txt"); }
    QByteArray weekLog(const QDate& day) const
    {
        QFile file(WeekLogPath(home.path(), day));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // An item's record in the week log, with its status text.
    static QByteArray logItem(int scheduleId, int itemId, const QDateTime& time, const char* status)
    {
        return QStringLiteral("Poll Schedule: %1, %2\n\r Time To Poll: %3\n\r Poll Status: %4\r\n \r\n")
            .arg(scheduleId)
            .arg(itemId)
            .arg(ChronovaDateTimeText(time), QString::fromLatin1(status))
            .toLatin1();
    }
    // The status view's word on an item that went past due unfired.
    static QString pastDueLine(int scheduleId, int itemId, const QDateTime& time)
    {
        return QStringLiteral("ScheduleId: %1, %2 of %3 was never fired: more than 57.6 minutes late, it is past due and "
                              "is not fired")
            .arg(scheduleId)
            .arg(itemId)
            .arg(ChronovaDateTimeText(time));
    }
    QByteArray sentRecord() const
    {
        QFile file(sentRecordPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Moves the wall clock to `time` for `copy` and waits for the poll due by then to be run.
    void stepTo(ChronovaCore& copy, const FakeNorva& norva, const QDateTime& time)
    {
        const int before = norva.count(msg::kRunScheduleItem);
        const bool due = copy.pollDue() && *copy.pollDue() <= time;
        clock.set(time);
        copy.CheckTimers();
        if (due) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) > before; }, kWaitMs));
        }
    }
    // Moves the wall clock to `time` for `copy`; a poll due by then is waited for until its
    // fire is done, handed to norvapoll or not (every fire ends in the choice of the next
    // poll), and what it posted has reached norvapoll's window.
    void fireStep(ChronovaCore& copy, const QDateTime& time)
    {
        const qsizetype chosen = copy.statusLines().count("PrepareNextPollEvent");
        const bool due = copy.pollDue() && *copy.pollDue() <= time;
        clock.set(time);
        copy.CheckTimers();
        if (due) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return copy.statusLines().count("PrepareNextPollEvent") > chosen; }, kWaitMs * 3));
        }
        QCoreApplication::sendPostedEvents();
    }
    // Schedule 1's items 1, 2, ... at `times` of `day`, read by `copy` at `readAt`.
    void loadItems(ChronovaCore& copy, const QDate& day, const QList<QTime>& times, const QTime& readAt)
    {
        QList<Item> items;
        for (const QTime& t : times)
            items << Item{int(items.size()) + 1, QDateTime(day, t)};
        addSection(day, 1, items);
        clock.set(QDateTime(day, readAt));
        copy.DataDay = day;
        copy.LoadNextDayData();
    }
    // Starts `copy` at `time` and waits for its first load of the day.
    void startAt(ChronovaCore& copy, const QDateTime& time)
    {
        clock.set(time);
        copy.Start(home.filePath("Chronova"));
        clock.set(time.addSecs(3));
        copy.CheckTimers();
        const QString loaded = "Loading data for " + platform::legacy::dayListDateText(time.date());
        ASSERT_TRUE(QTest::qWaitFor([&] { return copy.statusLines().contains(loaded); }, kWaitMs));
    }

    // The system's zone as a copy of a zone file of the database in place of /etc/localtime,
    // watched as a running Chronova watches it; false when the database lacks the zone.
    bool runUnderZoneFile(const QString& zone)
    {
        if (!QFile::exists(zoneInfo(zone)))
            return false;
        m_zoneFile = m_zones.filePath("localtime");
        if (!QFile::copy(zoneInfo(zone), m_zoneFile))
            return false;
        m_zone.emplace(qPrintable(":" + m_zoneFile));
        m_watcher.emplace(QStringList{m_zoneFile});
        // The system's clock knows the moment; on the new zone's wall it reads otherwise.
        QObject::connect(&*m_watcher, &platform::LocalZoneWatcher::zoneChanged, &core, [this] {
            clock.set(platform::heldLocalTime(QDateTime::fromMSecsSinceEpoch(m_momentAtSwap, Qt::UTC)));
            core.ZoneChanged();
        });
        return true;
    }
    // Puts another zone's file in place while the core runs; true when the watcher saw it.
    bool swapZoneTo(const QString& zone)
    {
        m_momentAtSwap = clock.now().toMSecsSinceEpoch();
        return QFile::remove(m_zoneFile) && QFile::copy(zoneInfo(zone), m_zoneFile) && m_watcher->checkNow();
    }
    static QString zoneInfo(const QString& zone) { return "/usr/share/zoneinfo/" + zone; }
    // Moves the clock to a moment (any time spec), as the local wall shows it.
    void moveToMoment(const QDateTime& moment) { moveTo(platform::heldLocalTime(moment)); }
    // Walks the clock from one moment to another in steps, as the clock timer looks at it, and
    // gives each poll run with the step (on the local wall) at which it was run; a step at
    // which one is due waits for its run.
    struct Firing {
        WindowMessage item;
        QDateTime at;
    };
    QList<Firing> firingsOn(const FakeNorva& norva, const QDateTime& from, const QDateTime& to, int stepSeconds = 300)
    {
        QList<Firing> firings;
        for (QDateTime t = from; t <= to; t = t.addSecs(stepSeconds)) {
            const qsizetype seen = norva.received.size();
            const int before = norva.count(msg::kRunScheduleItem);
            const bool due = core.pollDue() && *core.pollDue() <= t;
            moveToMoment(t);
            if (due)
                (void)QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) > before; }, kWaitMs);
            else
                QTest::qWait(5);
            for (qsizetype i = seen; i < norva.received.size(); ++i)
                if (norva.received[i].message == msg::kRunScheduleItem)
                    firings << Firing{norva.received[i], platform::heldLocalTime(t)};
        }
        return firings;
    }
    // The steps at which a poll was run.
    QList<QDateTime> walk(const FakeNorva& norva, const QDateTime& from, const QDateTime& to, int stepSeconds = 300)
    {
        QList<QDateTime> steps;
        for (const Firing& firing : firingsOn(norva, from, to, stepSeconds))
            if (steps.isEmpty() || steps.last() != firing.at)
                steps << firing.at;
        return steps;
    }

    QTemporaryDir home;
    platform::ScopedEnv homeEnv{"NORVAPOLL_HOME", home.path()};
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv configEnv{"XDG_CONFIG_HOME", home.filePath("config")};
    platform::ScopedTickSpeed fastTicks{100};
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installedLauncher{launcher};
    platform::FakeWallClock clock{at(k14Mar2004, 10, 0)};
    ChronovaCore core{clock, home.path(), home.filePath("norvapoll")};
    CoreWindow window{core};

private:
    QTemporaryDir m_zones;
    QString m_zoneFile;
    qint64 m_momentAtSwap = 0;
    std::optional<platform::testing::ScopedTimeZone> m_zone;
    std::optional<platform::LocalZoneWatcher> m_watcher;
};

TEST_F(ChronovaCoreTest, TheNextPollIsTheFirstItemNotPastDue)
{
    const struct {
        const char* name;
        QTime now;
        QList<QTime> items;
        QStringList lines;
        QTime due;   // null: no timer
        QString interval;
    } cases[] = {   // in this order: items of a case still to come stay for the next
        {"nothing", QTime(10, 0), {}, {"No Poll Items found"}, QTime(), "Interval: 0 Hrs 0 Mins"},
        {"a little late", QTime(9, 30), {QTime(9, 0)}, {"Setting Poll Timer.  Time to next Poll: 0 hrs, 0 min."},
         QTime(9, 30, 30), "Interval: 0 Hrs 0 Mins"},
        {"one late, one ahead", QTime(10, 0), {QTime(9, 0), QTime(14, 0)},
         {"Id: 1, 1", "Past Poll Time", "Setting Poll Timer.  Time to next Poll: 4 hrs, 0 min."}, QTime(14, 0),
         "Interval: 4 Hrs 0 Mins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(listPath());
        QList<Item> items;
        for (const QTime& t : c.items)
            items << Item{int(items.size()) + 1, QDateTime(k14Mar2004, t)};
        if (!items.isEmpty())
            addSection(k14Mar2004, 1, items);
        clock.set(QDateTime(k14Mar2004, c.now));
        load(k14Mar2004);
        const QStringList tail = core.statusLines().mid(core.statusLines().lastIndexOf("PrepareNextPollEvent"));
        for (const QString& line : c.lines)
            EXPECT_TRUE(tail.contains(line)) << line.toStdString() << "\n" << tail.join('|').toStdString();
        EXPECT_EQ(core.pollDue().value_or(QDateTime()), c.due.isNull() ? QDateTime() : QDateTime(k14Mar2004, c.due));
        EXPECT_EQ(core.IntervalText(), c.interval);
    }
}

TEST_F(ChronovaCoreTest, ItemsFireInTurnOneRunIsAskedForAndReceiptsMarkTheirOwnSection)
{
    FakeNorva norva;
    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 10, 0)}, {2, at(k14Mar2004, 10, 0, 1)}, {3, at(k14Mar2004, 23, 50)}});
    addSection(k14Mar2004, 12, {{1, at(k14Mar2004, 10, 0, 2)}});
    clock.set(at(k14Mar2004, 9, 59));
    load(k14Mar2004);
    // Three polls within three seconds, one run asked for three seconds after the first.
    for (int fired = 1; fired <= 3; ++fired) {
        moveTo(at(k14Mar2004, 10, 0, fired - 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) == fired; }, kWaitMs)) << fired;
    }
    EXPECT_EQ(norva.count(msg::kRunPending), 0);
    moveTo(at(k14Mar2004, 10, 0, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunPending) == 1; }, kWaitMs));
    QTest::qWait(100);
    QList<WindowMessage> fired;
    for (const WindowMessage& m : norva.received)
        if (m.message == msg::kRunScheduleItem)
            fired << m;
    EXPECT_EQ(fired, (QList<WindowMessage>{{msg::kRunScheduleItem, 1, 1}, {msg::kRunScheduleItem, 1, 2},
                                           {msg::kRunScheduleItem, 12, 1}}));
    EXPECT_EQ(norva.count(msg::kRunPending), 1);
    EXPECT_EQ(core.pollDue(), at(k14Mar2004, 23, 50));

    core.WndProc({msg::kScheduleItemAck, 1, 1});
    EXPECT_EQ(statusOf(k14Mar2004, 1, 1), "1");
    EXPECT_EQ(statusOf(k14Mar2004, 12, 1), "0");
    EXPECT_TRUE(hasLine("                         ItemId: 1"));
    // The 23:50 item fires; its receipt comes after midnight and still finds its section.
    moveTo(at(k14Mar2004, 23, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) == 4; }, kWaitMs));
    clock.set(at(k14Mar2004.addDays(1), 0, 5));
    core.WndProc({msg::kScheduleItemAck, 1, 3});
    EXPECT_EQ(statusOf(k14Mar2004, 1, 3), "1");
}

// On the nights the clocks change each item fires once: one set in the hour the clocks skip
// fires that far past it (2:30 at 3:30), never at once when the day is loaded the evening
// before; one in the hour they repeat fires once, not again an hour later.
TEST_F(ChronovaCoreTest, OnTheNightsTheClocksChangeEachItemFiresOnceAtItsTime)
{
    platform::testing::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    FakeNorva norva;
    const QDate back(2026, 11, 1), forward(2027, 3, 14);
    addSection(back, 1, {{1, QDateTime(back, QTime(1, 30), Qt::UTC)}});
    addSection(forward, 2, {{1, QDateTime(forward, QTime(2, 30), Qt::UTC)}, {2, QDateTime(forward, QTime(4, 0), Qt::UTC)}});
    // The night walked in steps of ten minutes, as the clock timer looks at it.
    const auto walk = [&](const QDateTime& from, const QDateTime& to) {
        for (QDateTime t = from; t <= to; t = t.addSecs(600)) {
            moveTo(t);
            QTest::qWait(20);
        }
    };

    clock.set(at(back.addDays(-1), 23, 45));
    load(back);
    ASSERT_TRUE(core.pollDue().has_value());
    EXPECT_EQ(core.pollDue()->time(), QTime(1, 30));
    walk(at(back.addDays(-1), 23, 50), at(back, 3, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) == 1; }, kWaitMs));
    QTest::qWait(100);
    EXPECT_EQ(norva.count(msg::kRunScheduleItem), 1) << "once in the repeated hour";

    clock.set(at(forward.addDays(-1), 23, 45));
    load(forward);
    EXPECT_EQ(core.pollDue(), at(forward, 3, 30));
    walk(at(forward.addDays(-1), 23, 50), at(forward, 3, 20));
    QTest::qWait(100);
    EXPECT_EQ(norva.count(msg::kRunScheduleItem), 1) << "the skipped 2:30 not yet";
    walk(at(forward, 3, 30), at(forward, 4, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) == 3; }, kWaitMs));
    QTest::qWait(100);
    EXPECT_EQ(norva.count(msg::kRunScheduleItem), 3) << core.statusLines().join('\n').toStdString();
}

// The night the clocks go back in London: an item at 1:30 is the first 1:30 (BST) whatever
// the program converted before reading it. The day is loaded after a summer date was
// converted; then the list gains an earlier item and is loaded again ("Request Data") after
// a winter date was: the 1:30 item stays one item, and fires once, at 1:30 BST.
TEST_F(ChronovaCoreTest, AnItemInTheRepeatedHourFiresOnceWhateverWasConvertedBeforeItWasRead)
{
    platform::testing::ScopedTimeZone london("GMT0BST,M3.5.0/1,M10.5.0");
    FakeNorva norva;
    const QDate back(2026, 10, 25);
    const auto utc = [&](int h, int m) { return QDateTime(back, QTime(h, m), Qt::UTC); };
    const auto fired = [&](int scheduleId) {
        return int(std::count(norva.received.begin(), norva.received.end(), WindowMessage{msg::kRunScheduleItem, scheduleId, 1}));
    };
    // The clock walked in steps of five minutes from one moment to another (given in UTC).
    const auto walk = [&](const QDateTime& from, const QDateTime& to) {
        for (QDateTime t = from; t <= to; t = t.addSecs(300)) {
            moveTo(t.toLocalTime());
            QTest::qWait(20);
        }
    };

    addSection(back, 1, {{1, QDateTime(back, QTime(1, 30), Qt::UTC)}});
    clock.set(at(back.addDays(-1), 23, 0));
    EXPECT_TRUE(QDateTime(QDate(2026, 7, 1), QTime(12, 0)).isValid());   // a summer date converted last
    load(back);
    EXPECT_EQ(core.pollDue(), utc(0, 30)) << "1:30 BST";

    addSection(back, 2, {{1, QDateTime(back, QTime(0, 40), Qt::UTC)}});
    EXPECT_TRUE(QDateTime(QDate(2026, 12, 1), QTime(12, 0)).isValid());   // a winter date converted last
    load(back);
    EXPECT_EQ(core.dayList().size(), 2) << core.statusLines().join('\n').toStdString();
    EXPECT_EQ(core.pollDue(), QDateTime(back.addDays(-1), QTime(23, 40), Qt::UTC)) << "0:40 BST";

    walk(QDateTime(back.addDays(-1), QTime(22, 5), Qt::UTC), utc(0, 35));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired(1) == 1; }, kWaitMs)) << "at 1:30 BST";
    EXPECT_EQ(fired(2), 1);
    walk(utc(0, 40), utc(3, 0));
    QTest::qWait(100);
    EXPECT_EQ(fired(1), 1) << "not again at 1:30 GMT";
    EXPECT_EQ(norva.count(msg::kRunScheduleItem), 2);
}

// A Chronova running for days follows a change of the system's zone: the zone file it reads
// (a copy of London's, in place of /etc/localtime) is replaced by New York's while it runs.
// The watcher sees the file change and has the zone read again: the clock shows New York's
// time, and the 15:20 item fires at 15:20 New York time, not at 15:20 London time.
TEST_F(ChronovaCoreTest, AChangeOfTheSystemZoneWhileRunningMovesTheNextPoll)
{
    if (!runUnderZoneFile("Europe/London") || !QFile::exists(zoneInfo("America/New_York")))
        GTEST_SKIP() << "no zone database";
    FakeNorva norva;
    const QDate day(2026, 7, 1);
    const QDateTime change(day, QTime(13, 0), Qt::UTC);   // 14:00 in London, 9:00 in New York
    clock.set(platform::heldLocalTime(change));
    EXPECT_EQ(clock.now().time(), QTime(14, 0));
    core.SetDailyTimer(false, clock.now());
    addSection(day, 1, {{1, at(day, 15, 20)}});
    load(day);
    EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(14, 20), Qt::UTC));

    EXPECT_TRUE(swapZoneTo("America/New_York"));
    EXPECT_FALSE(swapZoneTo("America/New_York")) << "once";
    EXPECT_EQ(change.toLocalTime().offsetFromUtc(), -4 * 3600) << "the program reads the zone anew";
    EXPECT_EQ(clock.now().time(), QTime(9, 0));
    EXPECT_TRUE(hasLine("Time zone changed, the time is now " + ChronovaDateTimeText(clock.now())));
    EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(19, 20), Qt::UTC)) << "15:20 in New York";
    EXPECT_EQ(core.pollDue()->time(), QTime(15, 20));
    EXPECT_EQ(core.dailyDue(), QDateTime(day.addDays(1), QTime(3, 45), Qt::UTC)) << "23:45 in New York";

    moveTo(QDateTime(day, QTime(15, 19)));
    QTest::qWait(100);
    EXPECT_EQ(norva.count(msg::kRunScheduleItem), 0);
    moveTo(QDateTime(day, QTime(15, 20)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) == 1; }, kWaitMs));
}

// Items judged past on the old wall that the new one puts ahead: at 23:42 in London the 19:00
// and 22:30 items of the day are past, and no poll is timed; the zone becomes New York's,
// where it is 18:42, and each fires once, at its New York time.
TEST_F(ChronovaCoreTest, AChangeOfZoneFiresItemsJudgedPastThatNowLieAhead)
{
    if (!runUnderZoneFile("Europe/London") || !QFile::exists(zoneInfo("America/New_York")))
        GTEST_SKIP() << "no zone database";
    FakeNorva norva;
    norva.acknowledges = true;
    const QDate day(2026, 7, 1);
    addSection(day, 1, {{1, at(day, 19, 0)}, {2, at(day, 22, 30)}});
    const QDateTime started(day, QTime(22, 41), Qt::UTC);   // 23:41 in London
    clock.set(platform::heldLocalTime(started));
    core.Start(home.filePath("Chronova"));
    moveToMoment(started.addSecs(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 7/1/2026"); }, kWaitMs));
    EXPECT_EQ(linesWith("Past Poll Time"), 2);
    EXPECT_FALSE(core.pollDue().has_value());

    moveToMoment(QDateTime(day, QTime(22, 42), Qt::UTC));
    ASSERT_TRUE(swapZoneTo("America/New_York"));
    EXPECT_EQ(clock.now().time(), QTime(18, 42));
    EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(23, 0), Qt::UTC)) << "19:00 in New York";
    // The day is asked for again; its answer changes nothing of what is timed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesWith("Loading data for 7/1/2026") == 2; }, kWaitMs));
    EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(23, 0), Qt::UTC));

    // The evening walked in steps of five minutes on the New York wall, past the next 23:45.
    const QList<QDateTime> firings = walk(norva, QDateTime(day, QTime(18, 45)), QDateTime(day.addDays(1), QTime(1, 0)));
    EXPECT_EQ(firings, (QList<QDateTime>{QDateTime(day, QTime(19, 0)), QDateTime(day, QTime(22, 30))}));
    EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), 1);
    EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 2}), 1);
    EXPECT_EQ(statusOf(day, 1, 2), "1");
}

// A change that puts the wall back past midnight serves the day before again: Chronova,
// started at 00:20 in London, serves 2 July; at 00:32 the zone becomes New York's, where it
// is 19:32 on 1 July. That evening's items are asked for and fire once on the New York
// wall: the 21:00 item at 21:00, while the 20:00 item, sent already, does not fire again;
// and 2 July is asked for at 23:45 and its item fires at its time.
TEST_F(ChronovaCoreTest, AChangeOfZoneBackPastMidnightServesTheDayBeforeAgain)
{
    if (!runUnderZoneFile("Europe/London") || !QFile::exists(zoneInfo("America/New_York")))
        GTEST_SKIP() << "no zone database";
    FakeNorva norva;
    norva.acknowledges = true;
    const QDate before(2026, 7, 1), day(2026, 7, 2);
    addSection(before, 1, {{1, at(before, 20, 0), 1}, {2, at(before, 21, 0)}});
    addSection(day, 2, {{1, at(day, 10, 0)}});
    const QDateTime started(before, QTime(23, 20), Qt::UTC);   // 00:20 on 2 July in London
    clock.set(platform::heldLocalTime(started));
    core.Start(home.filePath("Chronova"));
    moveToMoment(started.addSecs(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 7/2/2026"); }, kWaitMs));
    EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(9, 0), Qt::UTC)) << "10:00 in London";

    moveToMoment(QDateTime(before, QTime(23, 32), Qt::UTC));
    ASSERT_TRUE(swapZoneTo("America/New_York"));
    EXPECT_EQ(clock.now(), QDateTime(before, QTime(19, 32))) << "the day before on the New York wall";
    EXPECT_EQ(core.DataDay, before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 7/1/2026"); }, kWaitMs));
    const auto lastRequest = std::find_if(norva.received.rbegin(), norva.received.rend(),
                                          [](const WindowMessage& m) { return m.message == msg::kRequestDayData; });
    ASSERT_NE(lastRequest, norva.received.rend());
    EXPECT_EQ(lastRequest->wParam, 46204) << "1 July 2026";
    EXPECT_EQ(core.pollDue(), QDateTime(day, QTime(1, 0), Qt::UTC)) << "21:00 in New York";
    EXPECT_EQ(core.dailyDue(), QDateTime(day, QTime(3, 45), Qt::UTC)) << "23:45 in New York";

    const QList<QDateTime> firings = walk(norva, QDateTime(before, QTime(19, 35)), QDateTime(day, QTime(11, 0)));
    EXPECT_EQ(firings, (QList<QDateTime>{QDateTime(before, QTime(21, 0)), QDateTime(day, QTime(10, 0))}));
    EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), 0) << "sent before the change";
    EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 2}), 1);
    EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 2, 1}), 1);
    EXPECT_TRUE(hasLine("Loading data for 7/2/2026"));
}

// The evening after a change of zone that puts the wall back past midnight to between 23:45
// and midnight of the day before (London is on UTC in December): Chronova, started on 17
// December in Tokyo or Auckland, serves 16 December again, though it asked for 17 December
// long before. Each item of that evening fires once, at its time or, when the change came
// after it, at once; the next day's item fires at its time. So after a change forward in the
// evening, and after a fresh start at that wall time.
struct EveningCase {
    const char* name;
    const char* startZone;   // where Chronova started; London: started there, no change
    QTime changeAt;          // the London wall when the zone becomes London's
};

void PrintTo(const EveningCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChronovaEveningTest : public ChronovaCoreTest, public ::testing::WithParamInterface<EveningCase> {};

TEST_P(ChronovaEveningTest, EachItemOfTheWallsEveningFiresOnce)
{
    const EveningCase& c = GetParam();
    if (!runUnderZoneFile(c.startZone) || !QFile::exists(zoneInfo("Europe/London")))
        GTEST_SKIP() << "no zone database";
    FakeNorva norva;
    const QDate evening(2026, 12, 16), next(2026, 12, 17);
    const QList<QTime> times{QTime(23, 50), QTime(23, 55), QTime(23, 58)};
    addSection(evening, 1, {{1, QDateTime(evening, times[0])}, {2, QDateTime(evening, times[1])}, {3, QDateTime(evening, times[2])}});
    addSection(next, 2, {{1, at(next, 10, 0)}});
    const QDateTime change(evening, c.changeAt, Qt::UTC);
    const bool changes = QByteArray(c.startZone) != "Europe/London";
    const QDateTime started = changes ? change.addSecs(-3600) : change;
    clock.set(platform::heldLocalTime(started));
    core.Start(home.filePath("Chronova"));
    moveToMoment(started.addSecs(3));
    const QString startDay = platform::legacy::dayListDateText(clock.now().date());
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for " + startDay); }, kWaitMs));
    if (changes) {
        moveToMoment(change);
        ASSERT_TRUE(swapZoneTo("Europe/London"));
        EXPECT_EQ(clock.now(), QDateTime(evening, c.changeAt));
        EXPECT_EQ(core.dailyDue(), at(next, 23, 45));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 12/16/2026"); }, kWaitMs));

    // The night walked minute by minute, then the morning in steps of ten minutes.
    QList<Firing> firings = firingsOn(norva, change, QDateTime(next, QTime(0, 10), Qt::UTC), 60);
    firings += firingsOn(norva, QDateTime(next, QTime(0, 20), Qt::UTC), QDateTime(next, QTime(10, 30), Qt::UTC), 600);
    ASSERT_EQ(firings.size(), 4) << core.statusLines().join('\n').toStdString();
    for (int item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        const auto fired = std::find_if(firings.begin(), firings.end(), [&](const Firing& f) {
            return f.item == WindowMessage{msg::kRunScheduleItem, 1, item};
        });
        ASSERT_NE(fired, firings.end());
        EXPECT_GE(fired->at, QDateTime(evening, times[item - 1])) << "never before its time";
        EXPECT_LE(fired->at, at(next, 0, 5));
    }
    EXPECT_EQ(firings.last().item, (WindowMessage{msg::kRunScheduleItem, 2, 1}));
    EXPECT_EQ(firings.last().at, at(next, 10, 0));
}

INSTANTIATE_TEST_SUITE_P(
    AfterAChangeOfZone, ChronovaEveningTest,
    ::testing::Values(EveningCase{"TokyoToLondonAt2350", "Asia/Tokyo", QTime(23, 50)},
                      EveningCase{"AucklandToLondonAt2347", "Pacific/Auckland", QTime(23, 47)},
                      EveningCase{"TokyoToLondonAt2345", "Asia/Tokyo", QTime(23, 45)},
                      EveningCase{"TokyoToLondonAt2359", "Asia/Tokyo", QTime(23, 59)},
                      EveningCase{"NewYorkForwardToLondonAt2350", "America/New_York", QTime(23, 50)},
                      EveningCase{"FreshStartInLondonAt2350", "Europe/London", QTime(23, 50)},
                      EveningCase{"FreshStartInLondonAt2359", "Europe/London", QTime(23, 59)}),
    [](const ::testing::TestParamInfo<EveningCase>& info) { return std::string(info.param.name); });

// An item fired on the later date whose receipt has not come is sent: when a change of zone
// puts its wall time hours ahead, the reload reads it as pending from the list, and still it
// does not fire again; the evening's item and the next day's other item fire once.
TEST_F(ChronovaCoreTest, AnItemFiredBeforeAChangeBackPastMidnightDoesNotFireAgain)
{
    if (!runUnderZoneFile("Asia/Tokyo") || !QFile::exists(zoneInfo("Europe/London")))
        GTEST_SKIP() << "no zone database";
    FakeNorva norva;   // no receipts
    const QDate evening(2026, 12, 16), next(2026, 12, 17);
    addSection(evening, 1, {{1, at(evening, 23, 55)}});
    addSection(next, 2, {{1, at(next, 8, 30)}, {2, at(next, 10, 0)}});
    const QDateTime started(evening, QTime(23, 20), Qt::UTC);   // 8:20 on 17 December in Tokyo
    clock.set(platform::heldLocalTime(started));
    core.Start(home.filePath("Chronova"));
    moveToMoment(started.addSecs(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 12/17/2026"); }, kWaitMs));
    EXPECT_EQ(walk(norva, QDateTime(evening, QTime(23, 25), Qt::UTC), QDateTime(evening, QTime(23, 45), Qt::UTC)),
              QList<QDateTime>{platform::heldLocalTime(QDateTime(evening, QTime(23, 30), Qt::UTC))})
        << "8:30 in Tokyo";

    moveToMoment(QDateTime(evening, QTime(23, 50), Qt::UTC));
    ASSERT_TRUE(swapZoneTo("Europe/London"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 12/16/2026"); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesWith("Loading data for 12/17/2026") == 3; }, kWaitMs));
    QList<Firing> firings = firingsOn(norva, QDateTime(evening, QTime(23, 50), Qt::UTC), QDateTime(next, QTime(8, 0), Qt::UTC));
    // "Request Data" in the morning reads the list once more.
    core.DataDay = clock.now().date();
    core.RequestDayData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesWith("Loading data for 12/17/2026") == 4; }, kWaitMs));
    firings += firingsOn(norva, QDateTime(next, QTime(8, 5), Qt::UTC), QDateTime(next, QTime(10, 30), Qt::UTC));
    ASSERT_EQ(firings.size(), 2) << core.statusLines().join('\n').toStdString();
    EXPECT_EQ(firings[0].item, (WindowMessage{msg::kRunScheduleItem, 1, 1}));
    EXPECT_EQ(firings[0].at, at(evening, 23, 55));
    EXPECT_EQ(firings[1].item, (WindowMessage{msg::kRunScheduleItem, 2, 2}));
    EXPECT_EQ(firings[1].at, at(next, 10, 0));
    EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 2, 1}), 1);
}

// A scheduler of its own on the test's folder, as a new start makes one: the newest window
// takes norvapoll's messages.
struct SchedulerCopy {
    SchedulerCopy(const platform::WallClock& clock, const QTemporaryDir& home)
        : core(clock, home.path(), home.filePath("norvapoll")), window(core) {}
    ChronovaCore core;
    CoreWindow window;
};

// An item sent is not sent again by the next scheduler, whatever ended the one that sent it
// before norvapoll's receipt came. In London the 10:00 item is fired, its receipt comes ten
// minutes late, and a new Chronova starts at 10:05: it does not fire 10:00 again, marks the
// receipt when it comes, and fires the 10:30 item at its time, once.
TEST_F(ChronovaCoreTest, AnItemSentIsNotSentAgainByTheNextScheduler)
{
    platform::testing::ScopedTimeZone london("Europe/London");
    enum class End { Crash, CalendarOffThenOn };
    for (const End end : {End::Crash, End::CalendarOffThenOn}) {
        SCOPED_TRACE(end == End::Crash ? "ended by a crash or a log-out" : "\"Calendar Off\" then \"On\"");
        QFile::remove(listPath());
        QFile::remove(sentRecordPath());
        FakeNorva norva;   // no receipt until 10:10
        addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 10, 0)}, {2, at(k14Mar2004, 10, 30)}});
        auto first = std::make_unique<SchedulerCopy>(clock, home);
        startAt(first->core, at(k14Mar2004, 9, 55));
        clock.set(at(k14Mar2004, 10, 0));
        first->core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) == 1; }, kWaitMs));
        if (end == End::CalendarOffThenOn) {
            QSignalSpy ended(&first->core, &ChronovaCore::ended);
            platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kCloseProgram);
            ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, kWaitMs));
            EXPECT_FALSE(CalendarOn());
        }
        first.reset();
        // Ended before it asked for the run: the record says so.
        EXPECT_EQ(sentRecord(), "2004-03-14T10:00:00.000 1 1 unrun\n");

        SchedulerCopy second(clock, home);
        const int runsBefore = norva.count(msg::kRunPending);
        startAt(second.core, at(k14Mar2004, 10, 5));
        // It asks for the run the first copy did not ask for, three seconds after its load.
        clock.set(at(k14Mar2004, 10, 5, 10));
        second.core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunPending) == runsBefore + 1; }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sentRecord() == "2004-03-14T10:00:00.000 1 1\n"; }, kWaitMs));
        EXPECT_EQ(second.core.pollDue(), at(k14Mar2004, 10, 30)) << "not 10:05:30";
        ASSERT_EQ(second.core.dayList().size(), 2);
        EXPECT_EQ(second.core.dayList()[0]->Status, tSchObject::Sent);

        clock.set(at(k14Mar2004, 10, 10));
        platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kScheduleItemAck, 1, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return second.core.statusLines().contains("Update from Pending, ScheduleId: 1"); },
                                    kWaitMs));
        EXPECT_EQ(statusOf(k14Mar2004, 1, 1), "1");
        EXPECT_EQ(statusOf(k14Mar2004, 1, 2), "0");

        for (QDateTime t = at(k14Mar2004, 10, 15); t <= at(k14Mar2004, 11, 30); t = t.addSecs(300))
            stepTo(second.core, norva, t);
        // once the run asked for after 10:30 is marked (its alive check takes a moment)
        const QByteArray bothRun = "2004-03-14T10:00:00.000 1 1\n2004-03-14T10:30:00.000 1 2\n";
        EXPECT_TRUE(QTest::qWaitFor([&] { return sentRecord() == bothRun; }, kWaitMs)) << sentRecord().toStdString();
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), 1);
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 2}), 1);
    }
}

// A change of zone that puts the wall back a whole day after 23:45: Chronova in Kiritimati
// (UTC+14) fires the evening of 15 December, serves 16 December, asks for 17 December at 23:45,
// and at 23:50 the zone becomes Honolulu's (UTC-10), where it is 23:50 on 15 December again.
// norvapoll writes the days asked for that the list no longer holds. Every item fired in
// Kiritimati stays sent on the Honolulu wall; the list keeps the evening's receipts.
TEST_F(ChronovaCoreTest, AChangeBackAWholeDayAfterTheEveningsLoadFiresNothingTwice)
{
    if (!runUnderZoneFile("Pacific/Kiritimati") || !QFile::exists(zoneInfo("Pacific/Honolulu")))
        GTEST_SKIP() << "no zone database";
    FakeNorva norva;
    norva.acknowledges = true;
    const QDate evening(2026, 12, 15), day(2026, 12, 16), next(2026, 12, 17);
    const QMap<QDate, QList<std::pair<int, QList<Item>>>> sections{
        {evening, {{1, {{1, at(evening, 23, 50)}, {2, at(evening, 23, 55)}}}}},
        {day, {{2, {{1, at(day, 12, 0)}}}}},
        {next, {{3, {{1, at(next, 10, 0)}}}}},
    };
    writeDaysOn(norva, sections);
    const auto utc = [](const QDate& date, int h, int m) { return QDateTime(date, QTime(h, m), Qt::UTC); };
    startAt(core, platform::heldLocalTime(utc(evening, 9, 40)));   // 23:40 in Kiritimati

    QList<Firing> firings = firingsOn(norva, utc(evening, 9, 41), utc(evening, 10, 10), 60);
    firings += firingsOn(norva, utc(evening, 10, 40), utc(day, 9, 40), 1800);
    firings += firingsOn(norva, utc(day, 9, 41), utc(day, 9, 50), 60);
    ASSERT_EQ(firings.size(), 3) << core.statusLines().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 12/17/2026"); }, kWaitMs));

    ASSERT_TRUE(swapZoneTo("Pacific/Honolulu"));
    EXPECT_EQ(clock.now(), at(evening, 23, 50)) << "the evening of 15 December again";
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesWith("Loading data for 12/15/2026") >= 2; }, kWaitMs));
    firings += firingsOn(norva, utc(day, 9, 51), utc(day, 10, 30), 60);
    firings += firingsOn(norva, utc(day, 11, 0), utc(day, 23, 0), 1800);   // 13:00 in Honolulu
    EXPECT_EQ(firings.size(), 3) << core.statusLines().join('\n').toStdString();
    for (const auto& item : {WindowMessage{msg::kRunScheduleItem, 1, 1}, WindowMessage{msg::kRunScheduleItem, 1, 2},
                             WindowMessage{msg::kRunScheduleItem, 2, 1}})
        EXPECT_EQ(norva.count(item), 1) << item.wParam << ", " << item.lParam;
    EXPECT_EQ(statusOf(evening, 1, 1), "1") << "the evening's section kept, with its receipts";
    EXPECT_EQ(statusOf(evening, 1, 2), "1");
}

// A record of polls sent that cannot be read whole is said in a box and in the status view,
// put aside whole (never written over), and what can be read of it still holds: an item
// it names is not sent again, and every poll sent afterwards is recorded.
TEST_F(ChronovaCoreTest, ADamagedRecordOfPollsSentIsSaidAndKeptAndWhatItNamesIsNotSentAgain)
{
    const QByteArray first = "2004-03-14T10:00:00.000 1 1\n";
    const struct {
        const char* name;
        QByteArray content;       // empty: the name is taken by a folder
        QString said;             // what the box says after the file's name
        bool firstSentAgain;      // 10:00 is sent again: nothing tells it was sent
        QByteArray recordAfter;   // "ChronovaSent.txt" after 10:30 fired; empty: not written
    } cases[] = {
        {"a line cut short", first + "2004-03-14T10:3", "is damaged at line 2 (\"2004-03-14T10:3\"): it is kept as \"",
         false, first + "2004-03-14T10:30:00.000 1 2\n"},
        {"a wrong number", first + "2004-03-14T10:15:00.000 1 x\n", "is damaged at line 2 (\"2004-03-14T10:15:00.000 1 x\")",
         false, first + "2004-03-14T10:30:00.000 1 2\n"},
        {"bytes of another file", QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(3, '\0') + " binary",
         "is damaged at line 1 (\"", true, first + "2004-03-14T10:30:00.000 1 2\n"},
        {"a folder in its place", {}, "cannot be read (", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        platform::ScopedEnv homeEnv("NORVAPOLL_HOME", folder.path());
        const QString record = folder.filePath("ChronovaSent.txt");
        if (c.content.isEmpty()) {
            ASSERT_TRUE(QDir(folder.path()).mkdir("ChronovaSent.txt"));
        } else {
            QFile file(record);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        {
            platform::IniFile ini(folder.filePath("Chronova.Ini"));
            const QString section = "DATE: 3/14/2004 - SCHEDULEID: 1";
            ini.writeString(section, "Description", "Morning");
            for (const auto& [id, minute] : {std::pair{1, 0}, std::pair{2, 30}}) {
                ini.writeInteger(section, "Item" + QString::number(id), id);
                ini.writeString(section, "Time" + QString::number(id),
                                platform::legacy::delphiStrFloat(platform::legacy::toOleDate(at(k14Mar2004, 10, minute))));
                ini.writeInteger(section, "Status" + QString::number(id), 0);
            }
            ini.save();
        }
        FakeNorva norva;
        SchedulerCopy copy(clock, folder);
        QStringList shown;
        QObject::connect(&copy.core, &ChronovaCore::messageToShow, [&](const QString& text) { shown << text; });
        startAt(copy.core, at(k14Mar2004, 10, 5));
        const QString named = "The record of polls sent \"" + record + "\" " + c.said;
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown[0].startsWith(named)) << shown[0].toStdString();
        EXPECT_TRUE(copy.core.statusLines().contains(shown[0]));
        EXPECT_EQ(copy.core.pollDue(), c.firstSentAgain ? at(k14Mar2004, 10, 5, 33) : at(k14Mar2004, 10, 30));
        if (!c.content.isEmpty()) {
            QFile aside(record + ".damaged");
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << "put aside whole";
            EXPECT_EQ(aside.readAll(), c.content);
        }

        for (const int minute : {6, 30, 45})
            stepTo(copy.core, norva, at(k14Mar2004, 10, minute));
        // A reload ("Request Data") sends nothing again, whatever the file could tell.
        copy.core.DataDay = k14Mar2004;
        copy.core.LoadNextDayData();
        clock.set(at(k14Mar2004, 10, 50));
        copy.core.CheckTimers();
        QTest::qWait(50);
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), c.firstSentAgain ? 1 : 0);
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 2}), 1);
        if (c.recordAfter.isEmpty()) {
            EXPECT_TRUE(QFileInfo(record).isDir()) << "not written over";
        } else {
            // once the run asked for after 10:30 is marked (its alive check takes a moment)
            const auto after = [&] {
                QFile file(record);
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            };
            EXPECT_TRUE(QTest::qWaitFor([&] { return after() == c.recordAfter; }, kWaitMs)) << after().toStdString();
        }
    }
}

// Where a zone changes its standard offset the clocks repeat an hour with no summer time on
// either side (Almaty at midnight before 1 March 2024: +06 to +05), and the C library cannot
// tell the two 23:30s apart by a flag. An item at 23:30 that night fires once, at the first,
// whatever was converted before it was read, before it was timed and while the night goes on.
TEST_F(ChronovaCoreTest, AnItemInAnHourRepeatedAtOneSummerTimeFlagFiresAtTheFirst)
{
    if (!QFile::exists(zoneInfo("Asia/Almaty")))
        GTEST_SKIP() << "no zone database";
    platform::testing::ScopedTimeZone almaty("Asia/Almaty");
    const QDate night(2024, 2, 29);
    const QDateTime first(night, QTime(17, 30), Qt::UTC), second(night, QTime(18, 30), Qt::UTC);
    if (platform::localOffsetAt(first.toMSecsSinceEpoch()) != 6 * 3600 ||
        platform::localOffsetAt(second.toMSecsSinceEpoch()) != 5 * 3600)
        GTEST_SKIP() << "the zone database predates Almaty's change of 2024";
    // What the C library converted last: the second 23:30, a date after the change.
    const auto convertOthers = [&] {
        EXPECT_TRUE(QDateTime::fromMSecsSinceEpoch(second.toMSecsSinceEpoch()).isValid());
        EXPECT_TRUE(QDateTime(QDate(2024, 3, 5), QTime(23, 30)).isValid());
    };
    FakeNorva norva;
    addSection(night, 1, {{1, QDateTime(night, QTime(23, 30), Qt::UTC)}});

    clock.set(platform::heldLocalTime(QDateTime(night, QTime(16, 0), Qt::UTC)));   // 22:00
    convertOthers();
    load(night);
    ASSERT_EQ(core.dayList().size(), 1);
    convertOthers();
    EXPECT_EQ(core.dayList().first()->PollTime.toMSecsSinceEpoch(), first.toMSecsSinceEpoch());
    EXPECT_EQ(core.pollDue(), first);
    EXPECT_EQ(core.pollDue()->time(), QTime(23, 30));

    QList<QDateTime> firings;
    for (int step = 0; step < 36; ++step) {   // 22:05 to 1:00, five minutes a step
        convertOthers();
        firings += walk(norva, QDateTime(night, QTime(16, 5), Qt::UTC).addSecs(step * 300),
                        QDateTime(night, QTime(16, 5), Qt::UTC).addSecs(step * 300));
    }
    QTest::qWait(100);
    ASSERT_EQ(firings.size(), 1);
    EXPECT_EQ(firings.first().toMSecsSinceEpoch(), first.toMSecsSinceEpoch()) << "at the first 23:30, 17:30 UTC";
    EXPECT_EQ(norva.count(msg::kRunScheduleItem), 1);
}

// The 57.6-minute rule judges the firing too: a poll timer the machine slept through fires
// its item only when it is at most 0.04 day late on waking; otherwise the item is past due
// and the next one is timed. A timer that comes on time fires whatever the item's age.
TEST_F(ChronovaCoreTest, AfterASleepOnlyAnItemAtMostFiftySevenMinutesLateFires)
{
    const struct {
        const char* name;
        QTime item;    // 02:00 in every case but the last
        QTime loaded;  // when the day was loaded (the timer set)
        QTime woke;    // when the clock was looked at next
        bool fires;
    } cases[] = {
        {"on time", QTime(2, 0), QTime(1, 0), QTime(2, 0), true},
        {"woke 30 minutes late", QTime(2, 0), QTime(1, 0), QTime(2, 30), true},
        {"woke 57 minutes late", QTime(2, 0), QTime(1, 0), QTime(2, 57), true},
        {"woke 58 minutes late", QTime(2, 0), QTime(1, 0), QTime(2, 58), false},
        {"woke hours late", QTime(2, 0), QTime(1, 0), QTime(6, 0), false},
        // chosen 57.5 minutes late: the timer comes 30 seconds later, on time, and fires
        {"chosen late, fired on time", QTime(1, 2, 30), QTime(2, 0), QTime(2, 0, 30), true},
    };
    FakeNorva norva;
    QDate day = k14Mar2004;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        day = day.addDays(1);   // each case a day of its own: nothing of the one before is due
        QFile::remove(listPath());
        norva.received.clear();
        addSection(day, 1, {{1, QDateTime(day, c.item)}, {2, at(day, 22, 0)}});
        clock.set(QDateTime(day, c.loaded));
        load(day);
        moveTo(QDateTime(day, c.woke));
        if (c.fires) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) == 1; }, kWaitMs));
            const auto fired = std::find_if(norva.received.begin(), norva.received.end(),
                                            [](const WindowMessage& m) { return m.message == msg::kRunScheduleItem; });
            EXPECT_EQ(*fired, (WindowMessage{msg::kRunScheduleItem, 1, 1}));
        } else {
            QTest::qWait(50);
            EXPECT_EQ(norva.count(msg::kRunScheduleItem), 0);
            EXPECT_TRUE(core.statusLines().mid(core.statusLines().lastIndexOf("PrepareNextPollEvent")).contains("Past Poll Time"));
        }
        EXPECT_EQ(core.pollDue(), at(day, 22, 0)) << "the next item is timed";
    }
}

TEST_F(ChronovaCoreTest, AReceiptMarksOnlyAnItemItsSectionHolds)
{
    const qint64 wrapped = (qint64(1) << 32) + 1;   // 1 when cut to 32 bits
    const struct {
        const char* name;
        qint64 scheduleId, itemId;
        const char* status1;   // Status1 of schedule 1 afterwards
    } cases[] = {
        {"its item", 1, 1, "1"},
        {"an item the section lacks", 1, 7, "0"},
        {"a schedule id past 32 bits", wrapped, 1, "0"},
        {"an item id past 32 bits", 1, wrapped, "0"},
    };
    // What was sent (by an earlier copy): a receipt names one of these.
    QFile record(sentRecordPath());
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("2004-03-14T11:00:00.000 1 1\n2004-03-14T11:00:00.000 1 7\n");
    record.close();
    clock.set(at(k14Mar2004, 12, 30));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(listPath());
        addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 11, 0)}, {2, at(k14Mar2004, 12, 0)}});
        core.WndProc({msg::kScheduleItemAck, c.scheduleId, c.itemId});
        // A receipt for a poll never sent marks nothing.
        core.WndProc({msg::kScheduleItemAck, 1, 2});
        EXPECT_EQ(statusOf(k14Mar2004, 1, 2), "0");
        EXPECT_EQ(statusOf(k14Mar2004, 1, 1), c.status1);
        const QStringList keys = platform::IniFile(listPath()).keys("DATE: 3/14/2004 - SCHEDULEID: 1");
        EXPECT_EQ(keys, (QStringList{"Description", "Item1", "Time1", "Status1", "Item2", "Time2", "Status2"}));
        // the rewrite keeps the time values' fixed width, leading blank and all
        QFile file(listPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        int times = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("Time") && ++times) {
                EXPECT_TRUE(line.trimmed().split('=').value(1).startsWith(" 3.806")) << line.toStdString();
            }
        }
        EXPECT_EQ(times, 2);
        const QList<SchItem> items = ChronovaIni(listPath()).ReadDay(k14Mar2004);
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[1]->PollTime, at(k14Mar2004, 12, 0));
    }
}

TEST_F(ChronovaCoreTest, TheDailyTimerAsksForTheNextDayAndKeepsTheEveningsItems)
{
    FakeNorva norva;
    core.Start(home.filePath("Chronova"));
    EXPECT_EQ(core.dailyDue(), at(k14Mar2004, 23, 45));
    EXPECT_TRUE(CalendarOn());
    EXPECT_TRUE(QFile::exists(platform::schedulerEntryPath(home.path())));
    moveTo(at(k14Mar2004, 10, 0, 3));   // the first request, three seconds after the start
    ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRequestDayData) == 1; }, kWaitMs));
    EXPECT_EQ(norva.received.last().wParam, 38060);
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.waitingDays().isEmpty(); }, kWaitMs)) << "answered";

    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 23, 50)}});
    load(k14Mar2004);
    moveTo(at(k14Mar2004, 23, 45));
    ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRequestDayData) == 2; }, kWaitMs));
    EXPECT_EQ(norva.received.last().wParam, 38061);   // 15 March 2004
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 3/15/2004"); }, kWaitMs));
    EXPECT_EQ(core.pollDue(), at(k14Mar2004, 23, 50));   // today's last item survived the load
    EXPECT_EQ(core.dailyDue(), at(k14Mar2004.addDays(1), 23, 45));

    // Started at 23:50 the first day change comes five minutes later, then at 23:45 again.
    clock.set(at(k14Mar2004, 23, 50));
    core.SetDailyTimer(false, clock.now());
    EXPECT_EQ(core.dailyDue(), at(k14Mar2004, 23, 55));
    moveTo(at(k14Mar2004, 23, 55));
    EXPECT_EQ(core.DataDay, k14Mar2004.addDays(1));
    EXPECT_EQ(core.dailyDue(), at(k14Mar2004.addDays(1), 23, 45));
    // A 23:45 slept through asks, on waking, for the day after it.
    moveTo(at(k14Mar2004.addDays(2), 0, 30));
    EXPECT_EQ(core.DataDay, k14Mar2004.addDays(2));
    EXPECT_EQ(core.dailyDue(), at(k14Mar2004.addDays(2), 23, 45));
}

// A load keeps the days a change of zone can put the wall back to: the day before yesterday
// too, just after midnight.
TEST_F(ChronovaCoreTest, ALoadPurgesOldDaysAndABrokenSectionKeepsThePollTimer)
{
    addSection(k14Mar2004.addDays(-3), 1, {{1, at(k14Mar2004.addDays(-3), 9, 0)}});
    addSection(k14Mar2004.addDays(-2), 1, {{1, at(k14Mar2004.addDays(-2), 9, 0)}});
    addSection(k14Mar2004.addDays(-1), 1, {{1, at(k14Mar2004.addDays(-1), 9, 0)}});
    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 11, 0)}});
    {
        platform::IniFile ini(listPath());
        ini.writeString("DATE: 3-14-2004 - SCHEDULEID: 2", "Description", "no date");
        ini.save();
    }
    load(k14Mar2004);
    EXPECT_EQ(platform::IniFile(listPath()).sections(),
              (QStringList{"DATE: 3/12/2004 - SCHEDULEID: 1", "DATE: 3/13/2004 - SCHEDULEID: 1",
                           "DATE: 3/14/2004 - SCHEDULEID: 1"}));
    EXPECT_EQ(core.pollDue(), at(k14Mar2004, 11, 0));

    {
        platform::IniFile ini(listPath());
        ini.deleteKey("DATE: 3/14/2004 - SCHEDULEID: 1", "Status1");   // a short section
        ini.save();
    }
    load(k14Mar2004);
    EXPECT_EQ(core.statusLines().mid(core.statusLines().size() - 3), (QStringList{" ", "Exception in LoadNextDayData", " "}));
    EXPECT_EQ(core.pollDue(), at(k14Mar2004, 11, 0));
    ASSERT_NE(core.nextItem(), nullptr);
    EXPECT_EQ(core.nextItem()->PollTime, at(k14Mar2004, 11, 0));
}

// The day stays asked for: five minutes later it is asked again, norvapoll started again.
TEST_F(ChronovaCoreTest, WithoutNorvaAndItsProgramTheRequestGivesUpAfterThreeStartsAndWaits)
{
    core.RequestDayData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Unable to open Norva Polling"); }, kWaitMs * 3));
    EXPECT_EQ(linesWith("RunNorva status: File not found."), 3);
    EXPECT_EQ(linesWith("CheckNorvaRunning - Norva is not running"), 3);
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(core.waitingDays(), QList<QDate>{k14Mar2004});
    EXPECT_EQ(core.requestRetryDue(), at(k14Mar2004, 10, 5));
    EXPECT_TRUE(hasLine("The data request for 3/14/2004 waits for Norva Polling's answer: it is asked again at "
                        "3/14/2004 10:05:00 AM until Norva Polling answers"));
    moveTo(at(k14Mar2004, 10, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesWith("Unable to open Norva Polling") == 2; }, kWaitMs * 3));
    EXPECT_TRUE(hasLine("Norva Polling has not answered the data request for 3/14/2004: it is asked again"));
    EXPECT_EQ(linesWith("RunNorva status: File not found."), 6);
}

// norvapoll answers the alive check, then its window is gone (it closes, or restarts): before
// it took the day request, or after it took it and before it answered. The day stays asked
// for, the status view says when it is asked again, and half a minute later it is: norvapoll
// is started, the later copy takes the request, and every item of the day fires once.
TEST_F(ChronovaCoreTest, ADayRequestNorvapollDidNotTakeIsAskedAgainUntilItIs)
{
    const struct {
        const char* name;
        bool closesAfterAliveReply, closesOnRequest;
        const char* said;   // besides that the request waits
    } cases[] = {
        {"gone before the request", true, false, "Norva Polling did not take the data request for "},
        {"gone before its answer", false, true, "Sent Data Request to Norva Polling"},
    };
    ASSERT_TRUE(platform::testing::writeStandInProgram(home.path(), "norvapoll", "exit 0\n"));
    QDate day = k14Mar2004;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        day = day.addDays(1);
        const QString dayText = platform::legacy::dayListDateText(day);
        addSection(day, 1, {{1, at(day, 10, 0)}, {2, at(day, 14, 0)}});
        addSection(day, 2, {{1, at(day, 12, 0)}});
        auto first = std::make_unique<FakeNorva>();
        first->closesAfterAliveReply = c.closesAfterAliveReply;
        first->closesOnRequest = c.closesOnRequest;
        std::unique_ptr<FakeNorva> later;
        StartingLauncher starting;
        starting.onStart = [&] { later = std::make_unique<FakeNorva>(); };
        platform::ScopedLauncher installed(starting);
        SchedulerCopy copy(clock, home);
        const auto said = [&](const QString& line) { return copy.core.statusLines().contains(line); };
        clock.set(at(day, 9, 0));
        copy.core.Start(home.filePath("Chronova"));
        clock.set(at(day, 9, 0, 3));
        copy.core.CheckTimers();
        const QString waits = "The data request for " + dayText + " waits for Norva Polling's answer: it is asked again "
                              "at " + ChronovaDateTimeText(at(day, 9, 0, 33)) + " until Norva Polling answers";
        ASSERT_TRUE(QTest::qWaitFor([&] { return said(waits); }, kWaitMs)) << copy.core.statusLines().join('\n').toStdString();
        EXPECT_TRUE(copy.core.statusLines().filter(c.said).size() == 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first->open(); }, kWaitMs));
        EXPECT_EQ(first->count(msg::kRequestDayData), c.closesOnRequest ? 1 : 0);
        EXPECT_EQ(copy.core.waitingDays(), QList<QDate>{day});
        EXPECT_EQ(copy.core.requestRetryDue(), at(day, 9, 0, 33));
        EXPECT_FALSE(said("Loading data for " + dayText));
        EXPECT_FALSE(copy.core.pollDue().has_value());

        clock.set(at(day, 9, 0, 33));
        copy.core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return said("Loading data for " + dayText); }, kWaitMs * 3));
        EXPECT_TRUE(said("Norva Polling has not answered the data request for " + dayText + ": it is asked again"));
        ASSERT_TRUE(later);
        EXPECT_EQ(starting.starts, 1);
        EXPECT_EQ(later->count(WindowMessage{msg::kRequestDayData, qint64(platform::legacy::toOleDate(day)), 0}), 1);
        EXPECT_TRUE(copy.core.waitingDays().isEmpty());
        EXPECT_FALSE(copy.core.requestRetryDue().has_value());
        EXPECT_EQ(copy.core.pollDue(), at(day, 10, 0));
        for (const QTime& t : {QTime(10, 0), QTime(12, 0), QTime(14, 0), QTime(20, 0)})
            stepTo(copy.core, *later, QDateTime(day, t));
        for (const auto& [scheduleId, item] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}})
            EXPECT_EQ(later->count(WindowMessage{msg::kRunScheduleItem, scheduleId, item}), 1) << scheduleId << ", " << item;
    }
}

// The week log follows the fires: a poll fired after the day's last read is " Poll Sent" in
// its day's entry at once, beside the day's other items, though the day is not read again
// (the PC switched off before 23:45). So is the 23:50 item fired after the 23:45 read of the
// next day, and a later read of the next day leaves the day's entry whole.
TEST_F(ChronovaCoreTest, TheWeekLogFollowsEachPollFiredAfterTheDaysLastRead)
{
    FakeNorva norva;
    norva.acknowledges = true;
    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 10, 0)}, {2, at(k14Mar2004, 23, 50)}});
    startAt(core, at(k14Mar2004, 9, 55));
    const auto log = [&] {
        QFile file(WeekLogPath(home.path(), k14Mar2004));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto sunday = [](const char* first, const char* second) {
        return QByteArray("Week Beginning 3/14/2004\r\n\r\nSunday, 3/14/2004\r\n"
                          "Poll Schedule: 1, 1\n\r Time To Poll: 3/14/2004 10:00:00 AM\n\r Poll Status: ") + first
            + "\r\n \r\nPoll Schedule: 1, 2\n\r Time To Poll: 3/14/2004 11:50:00 PM\n\r Poll Status: " + second + "\r\n \r\n";
    };
    EXPECT_EQ(log(), sunday(" Poll Pending", " Poll Pending"));
    stepTo(core, norva, at(k14Mar2004, 10, 0));
    EXPECT_EQ(log(), sunday(" Poll Sent", " Poll Pending"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOf(k14Mar2004, 1, 1) == "1"; }, kWaitMs)) << "the receipt";
    EXPECT_EQ(log(), sunday(" Poll Sent", " Poll Pending"));

    moveTo(at(k14Mar2004, 23, 45));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 3/15/2004"); }, kWaitMs));
    const QByteArray monday = "\r\nMonday, 3/15/2004\r\nNo Polling Items on this day\r\n";
    EXPECT_EQ(log(), sunday(" Poll Sent", " Poll Pending") + monday);
    stepTo(core, norva, at(k14Mar2004, 23, 50));
    EXPECT_EQ(log(), sunday(" Poll Sent", " Poll Sent") + monday);
    // Monday read once more before midnight (a second answer): Sunday keeps both its items.
    clock.set(at(k14Mar2004, 23, 55));
    load(k14Mar2004.addDays(1));
    EXPECT_EQ(log(), sunday(" Poll Sent", " Poll Sent") + monday);
}

TEST_F(ChronovaCoreTest, AStartedNorvaIsCheckedAndGetsTheRequest)
{
    QFile program(home.filePath("norvapoll"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // Not executable: refused without a start.
    std::unique_ptr<FakeNorva> norva;
    core.EnsureNorvaRunning([](bool) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesWith("RunNorva status: ") == 3; }, kWaitMs * 3));
    EXPECT_EQ(linesWith("RunNorva status: Operating System denied access to the file"), 3);

    EXPECT_TRUE(launcher.starts.isEmpty());

    program.setPermissions(program.permissions() | QFile::ExeOwner);
    launcher.result = false;   // the start itself fails
    core.EnsureNorvaRunning([](bool) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesWith("RunNorva status: Exe is invalid.") == 3; }, kWaitMs * 3));
    EXPECT_EQ(launcher.starts.size(), 3);
    EXPECT_EQ(launcher.starts[0].program, home.filePath("norvapoll"));
    // A copy it starts may meet nobody at the PC: it is told so, and puts up no box.
    EXPECT_EQ(launcher.starts[0].arguments, QStringList{msg::startedBySchedulerOption()});
    StartingLauncher starting;
    starting.onStart = [&] { norva = std::make_unique<FakeNorva>(); };
    platform::ScopedLauncher installed(starting);
    core.DataDay = QDate(2004, 3, 15);
    core.RequestDayData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return norva && norva->count(msg::kRequestDayData) == 1; }, kWaitMs * 3));
    EXPECT_EQ(starting.starts, 1);
    EXPECT_EQ(norva->received.last(), (WindowMessage{msg::kRequestDayData, 38061, 0}));
    EXPECT_TRUE(hasLine("Sent Data Request to Norva Polling"));
    EXPECT_TRUE(hasLine("RunNorva status: Norva is running"));
}

TEST_F(ChronovaCoreTest, TheRunRequestOnlyChecksAndNeverStartsNorva)
{
    auto norva = std::make_unique<FakeNorva>();
    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 10, 0)}});
    clock.set(at(k14Mar2004, 9, 59));
    load(k14Mar2004);
    moveTo(at(k14Mar2004, 10, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return norva->count(msg::kRunScheduleItem) == 1; }, kWaitMs));
    norva.reset();
    moveTo(at(k14Mar2004, 10, 0, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("CheckNorvaRunning - Norva is not running"); }, kWaitMs));
    QTest::qWait(100);
    EXPECT_EQ(linesWith("RunNorva status"), 0);
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(ChronovaCoreTest, WhatCannotBeWrittenIsShownAndTheSchedulerGoesOn)
{
    // The autostart folder cannot be made: its parent is a file.
    QFile blocker(home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::ScopedEnv config("XDG_CONFIG_HOME", blocker.fileName());
    QStringList shown;
    QObject::connect(&core, &ChronovaCore::messageToShow, [&](const QString& text) { shown << text; });
    core.Start(home.filePath("Chronova"));
    EXPECT_EQ(shown, QStringList{"Non-standard configuration.  Please place chronova.exe in the startup folder."});
    EXPECT_TRUE(CalendarOn());

    // A week log that cannot be written does not stop the load.
    ASSERT_TRUE(QDir(home.path()).mkdir("CPLog1.txt"));
    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 11, 0)}});
    load(k14Mar2004);
    EXPECT_EQ(linesWith("Unable to write the week log: "), 1);
    EXPECT_EQ(core.pollDue(), at(k14Mar2004, 11, 0));
}

// The item norvapoll's window did not take (it closed between the alive check and the post)
// is not recorded as sent: it stays pending and is tried again half a minute on, then sent and
// recorded once.
TEST_F(ChronovaCoreTest, AnItemNorvapollDidNotTakeIsTriedAgainAndOnlyThenRecorded)
{
    FakeNorva norva;
    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 10, 0)}});
    startAt(core, at(k14Mar2004, 9, 55));
    norva.closesAfterAliveReply = true;
    clock.set(at(k14Mar2004, 10, 0));
    core.CheckTimers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Norva Polling did not take the poll of ScheduleId: 1, 1; it is tried again"); },
                                kWaitMs));
    EXPECT_EQ(norva.count(msg::kRunScheduleItem), 0);
    EXPECT_EQ(sentRecord(), "");
    ASSERT_EQ(core.dayList().size(), 1);
    EXPECT_EQ(core.dayList()[0]->Status, tSchObject::Pending);
    EXPECT_EQ(core.pollDue(), at(k14Mar2004, 10, 0, 30));

    norva.closesAfterAliveReply = false;
    norva.reopen();
    stepTo(core, norva, at(k14Mar2004, 10, 0, 30));
    EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), 1);
    EXPECT_EQ(sentRecord(), "2004-03-14T10:00:00.000 1 1 unrun\n");
    EXPECT_EQ(core.dayList()[0]->Status, tSchObject::Sent);
}

// A daily item at 23:50: the copy that fired it ends before norvapoll's receipt, a new copy
// starts after midnight and gets the receipt. It marks the evening's section, the one the
// record of polls sent names, not the new day's item of the same ids, which fires that evening.
TEST_F(ChronovaCoreTest, ALateReceiptAfterARestartPastMidnightMarksThePollItAnswers)
{
    FakeNorva norva;   // no receipts
    const QDate evening = k14Mar2004, next = k14Mar2004.addDays(1);
    addSection(evening, 1, {{1, at(evening, 23, 50)}});
    addSection(next, 1, {{1, at(next, 23, 50)}});
    auto first = std::make_unique<SchedulerCopy>(clock, home);
    startAt(first->core, at(evening, 23, 30));
    stepTo(first->core, norva, at(evening, 23, 50));
    ASSERT_EQ(norva.count(msg::kRunScheduleItem), 1);
    first.reset();

    SchedulerCopy second(clock, home);
    startAt(second.core, at(next, 0, 5));
    clock.set(at(next, 0, 6));
    platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kScheduleItemAck, 1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.core.statusLines().contains("Update from Pending, ScheduleId: 1"); },
                                kWaitMs));
    EXPECT_EQ(statusOf(evening, 1, 1), "1");
    EXPECT_EQ(statusOf(next, 1, 1), "0");
    EXPECT_EQ(second.core.pollDue(), at(next, 23, 50));
    stepTo(second.core, norva, at(next, 23, 40));
    stepTo(second.core, norva, at(next, 23, 50));
    EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), 2) << "the evening's and the next evening's";
}

// The week log says what each day read holds: its item as pending once the list is read, then,
// at 23:45 when the next day is read, the day's item sent and the next day's list.
TEST_F(ChronovaCoreTest, TheWeekLogSaysWhatEachDayReadHolds)
{
    FakeNorva norva;
    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 10, 0)}});
    startAt(core, at(k14Mar2004, 9, 55));
    const auto log = [&] {
        QFile file(WeekLogPath(home.path(), k14Mar2004));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray item = "Poll Schedule: 1, 1\n\r Time To Poll: 3/14/2004 10:00:00 AM\n\r Poll Status: ";
    EXPECT_EQ(log(), "Week Beginning 3/14/2004\r\n\r\nSunday, 3/14/2004\r\n" + item + " Poll Pending\r\n \r\n");
    stepTo(core, norva, at(k14Mar2004, 10, 0));
    // "Request Data": the day read again lists its item once, sent.
    clock.set(at(k14Mar2004, 10, 5));
    core.DataDay = k14Mar2004;
    core.RequestDayData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesWith("Loading data for 3/14/2004") == 2; }, kWaitMs));
    EXPECT_EQ(log(), "Week Beginning 3/14/2004\r\n\r\nSunday, 3/14/2004\r\n" + item + " Poll Sent\r\n \r\n");
    clock.set(at(k14Mar2004, 23, 45));
    core.CheckTimers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasLine("Loading data for 3/15/2004"); }, kWaitMs));
    EXPECT_EQ(log(), "Week Beginning 3/14/2004\r\n\r\nSunday, 3/14/2004\r\n" + item + " Poll Sent\r\n \r\n"
                     "\r\nMonday, 3/15/2004\r\nNo Polling Items on this day\r\n");
}

// norvapoll hangs at the day request (its window answers nothing) past the half minute after
// which the day is asked again, and lets go: after that request gave up (three starts that
// found no program, "Unable to open"), or while it checks whether norvapoll runs. Its answer to
// the first request ends the day's waiting: the day is read once and asked for no more, and
// its items fire.
TEST_F(ChronovaCoreTest, ALateAnswerEndsTheDaysWaitWhicheverRequestItAnswers)
{
    const struct {
        const char* name;
        bool letsGoAtTheCheck;   // else once the request asked again gave up
        const char* said;
    } cases[] = {
        {"after the request asked again gave up", false, "Unable to open Norva Polling"},
        {"while the request asked again checks norvapoll", true,
         "Norva Polling answered the data request meanwhile: it is not asked again"},
    };
    QDate day = k14Mar2004;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        day = day.addDays(1);
        const QString dayText = platform::legacy::dayListDateText(day);
        addSection(day, 1, {{1, at(day, 10, 10)}, {2, at(day, 10, 20)}});
        FakeNorva norva;
        norva.hangsOnRequest = true;
        SchedulerCopy copy(clock, home);
        const auto said = [&](const QString& line) { return copy.core.statusLines().count(line); };
        clock.set(at(day, 10, 4, 16));
        copy.core.Start(home.filePath("Chronova"));
        clock.set(at(day, 10, 4, 19));
        copy.core.CheckTimers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRequestDayData) == 1; }, kWaitMs));
        ASSERT_EQ(copy.core.requestRetryDue(), at(day, 10, 4, 49));

        if (c.letsGoAtTheCheck)
            norva.letsGoAt = [](const WindowMessage& m) { return m.message == msg::kAliveCheck; };
        clock.set(at(day, 10, 4, 49));
        copy.core.CheckTimers();
        const QString askedAgain = "Norva Polling has not answered the data request for " + dayText + ": it is asked again";
        EXPECT_EQ(said(askedAgain), 1);
        if (!c.letsGoAtTheCheck) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return said("Unable to open Norva Polling") == 1; }, kWaitMs * 3));
            EXPECT_EQ(copy.core.requestRetryDue(), at(day, 10, 9, 49));
            clock.set(at(day, 10, 5, 12));
            norva.letGo();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return said("Loading data for " + dayText) == 1; }, kWaitMs * 3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return said(c.said) == 1; }, kWaitMs * 3));
        EXPECT_TRUE(copy.core.waitingDays().isEmpty());
        EXPECT_FALSE(copy.core.requestRetryDue().has_value());
        EXPECT_EQ(copy.core.pollDue(), at(day, 10, 10));

        for (const QTime& t : {QTime(10, 9, 49), QTime(10, 10), QTime(10, 15), QTime(10, 20), QTime(10, 30)})
            stepTo(copy.core, norva, QDateTime(day, t));
        EXPECT_EQ(said(askedAgain), 1);
        EXPECT_EQ(norva.count(msg::kRequestDayData), 1);
        EXPECT_EQ(said("Loading data for " + dayText), 1);
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), 1);
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 2}), 1);
    }
}

// Once the scheduler ends (the user's Yes to "Terminate", norvapoll's close), nothing more goes
// to norvapoll while the program is still up: not the poll whose alive check was under way
// (norvapoll answers it late), nor the run of the poll fired just before, nor the next poll,
// nor the 23:45 request; and norvapoll is not started.
TEST_F(ChronovaCoreTest, OnceEndedNothingMoreIsFiredOrAskedOfNorvapoll)
{
    FakeNorva norva;
    addSection(k14Mar2004, 1, {{1, at(k14Mar2004, 10, 0)}, {2, at(k14Mar2004, 10, 0, 1)}, {3, at(k14Mar2004, 10, 5, 1)}});
    startAt(core, at(k14Mar2004, 9, 55));
    stepTo(core, norva, at(k14Mar2004, 10, 0));
    norva.answers = false;   // slow to answer the next alive check
    const int checks = norva.count(msg::kAliveCheck);
    moveTo(at(k14Mar2004, 10, 0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kAliveCheck) == checks + 1; }, kWaitMs));

    QSignalSpy ended(&core, &ChronovaCore::ended);
    core.EndScheduler(ChronovaCore::EndAsked::ByNorvapoll);
    ASSERT_EQ(ended.size(), 1);
    const qsizetype endLine = core.statusLines().indexOf("The scheduler ends: no poll is fired from now on");
    ASSERT_GE(endLine, 0);
    EXPECT_TRUE(hasLine("The run of the polls just sent is not asked for: they wait in Norva Polling's pending polls "
                        "until it runs them"));
    platform::MessageEndpoint::post(msg::schedulerWindow(), msg::kAliveReply);   // the late answer
    for (const QTime& t : {QTime(10, 0, 3), QTime(10, 5, 1), QTime(23, 45), QTime(23, 59)}) {
        moveTo(QDateTime(k14Mar2004, t));
        // as long as every wait of a check and of three starts of norvapoll
        QTest::qWait(int(platform::ticksToDuration(ChronovaCore::kWaitTicks * ChronovaCore::kAliveWaits * 4).count()));
    }
    EXPECT_EQ(core.statusLines().mid(endLine + 1), QStringList{"The run of the polls just sent is not asked for: they "
                                                               "wait in Norva Polling's pending polls until it runs them"});
    EXPECT_EQ(norva.count(msg::kRunScheduleItem), 1);
    EXPECT_EQ(norva.count(msg::kRunPending), 0);
    EXPECT_EQ(norva.count(msg::kRequestDayData), 1);
    EXPECT_EQ(norva.count(msg::kAliveCheck), checks + 1);
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_EQ(sentRecord(), "2004-03-14T10:00:00.000 1 1 unrun\n");
    EXPECT_FALSE(core.pollDue().has_value());
    EXPECT_FALSE(core.dailyDue().has_value());
}

// norvapoll does not answer at a poll's time (a long job or a swap storm stops it for a while):
// "Unable to open Norva", and the next poll is timed all the same, at its time. Once norvapoll
// answers, the poll it missed goes with the next one, just before it, or on its own five
// minutes after it was refused when no other poll comes first; one norvapoll never answers
// within the lateness allowed is told past due and never fired. A poll whose window is gone
// when it goes along is tried again half a minute later, before the one it went with.
TEST_F(ChronovaCoreTest, APollNorvapollDoesNotAnswerGoesLateAndTheNextStaysOnTime)
{
    ASSERT_TRUE(platform::testing::writeStandInProgram(home.path(), "norvapoll", "exit 0\n"));
    const platform::ScopedTickSpeed fasterStill{1000};   // the waits of many fires norvapoll does not answer
    const auto everyFiveMinutes = [](QTime from, QTime to) {
        QList<Step> steps;
        for (QTime t = from; t <= to; t = t.addSecs(300))
            steps << Step{t};
        return steps;
    };
    const struct {
        const char* name;
        QList<QTime> items;   // schedule 1's items 1, 2, ...
        QList<Step> steps;    // from 09:59:50, when norvapoll stops
        QTime nextAfterRefusal;
        qint64 nextItem;      // the one "Next Poll" shows then
        QStringList fired;    // "<step>: <items of schedule 1, in the order posted>"
        QList<qint64> pastDue;
    } cases[] = {
        {"stopped for a minute", {QTime(10, 0), QTime(10, 5), QTime(10, 10)},
         {{QTime(10, 0)}, {QTime(10, 0, 45), resumes}, {QTime(10, 5)}, {QTime(10, 10)}},
         QTime(10, 5), 2, {"10:05:00: 1 2", "10:10:00: 3"}, {}},
        {"no poll before its next try", {QTime(10, 0), QTime(14, 0)},
         {{QTime(10, 0)}, {QTime(10, 0, 45), resumes}, {QTime(10, 5)}, {QTime(14, 0)}},
         QTime(10, 5), 1, {"10:05:00: 1", "14:00:00: 2"}, {}},
        {"its window gone when it goes along", {QTime(10, 0), QTime(10, 5), QTime(10, 10)},
         {{QTime(10, 0)},
          {QTime(10, 0, 45), resumes},
          {QTime(10, 5), [](FakeNorva& norva) { norva.closesAfterAliveReply = true; }},
          {QTime(10, 5, 30),
           [](FakeNorva& norva) {
               norva.closesAfterAliveReply = false;
               norva.reopen();
           }},
          {QTime(10, 6)},
          {QTime(10, 10)}},
         QTime(10, 5), 2, {"10:05:30: 1", "10:06:00: 2", "10:10:00: 3"}, {}},
        {"stopped past its lateness", {QTime(10, 0), QTime(11, 30)},
         everyFiveMinutes(QTime(10, 0), QTime(10, 55)) + QList<Step>{{QTime(11, 0), resumes}, {QTime(11, 30)}},
         QTime(10, 5), 1, {"11:30:00: 2"}, {1}},
    };
    QDate day = k14Mar2004;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        day = day.addDays(1);
        FakeNorva norva;
        SchedulerCopy copy(clock, home);
        loadItems(copy.core, day, c.items, QTime(9, 55));
        const auto refused = [&] { return copy.core.statusLines().count("Unable to open Norva"); };

        clock.set(at(day, 9, 59, 50));
        norva.stop();
        QStringList fired;
        for (const Step& step : c.steps) {
            if (step.action)
                step.action(norva);
            const qsizetype seen = norva.received.size();
            fireStep(copy.core, QDateTime(day, step.time));
            QString items;
            for (qsizetype i = seen; i < norva.received.size(); ++i)
                if (norva.received[i].message == msg::kRunScheduleItem)
                    items += " " + QString::number(norva.received[i].lParam);
            if (!items.isEmpty())
                fired << step.time.toString("hh:mm:ss") + ":" + items;
            if (step.time == QTime(10, 0)) {
                ASSERT_EQ(refused(), 1);
                EXPECT_EQ(copy.core.pollDue(), QDateTime(day, c.nextAfterRefusal));
                ASSERT_NE(copy.core.nextItem(), nullptr);
                EXPECT_EQ(copy.core.nextItem()->ItemId, c.nextItem);
                copy.core.ShowNextPoll();
                EXPECT_TRUE(copy.core.statusLines().last(2).first().contains(
                    QStringLiteral("Schedule Item Id: %1\nPoll Time: %2\nPoll Status: Poll Pending")
                        .arg(c.nextItem)
                        .arg(ChronovaDateTimeText(QDateTime(day, c.items[c.nextItem - 1])))));
                EXPECT_TRUE(copy.core.statusLines().contains(
                    "The poll of ScheduleId: 1, 1 (" + ChronovaDateTimeText(at(day, 10, 0)) + ") waits for Norva "
                    "Polling: it goes with the next poll fired, or on its own at " + ChronovaDateTimeText(at(day, 10, 5))
                    + ", unless it is more than 57.6 minutes late by then"));
            }
        }
        EXPECT_EQ(fired.join(" | ").toStdString(), c.fired.join(" | ").toStdString());
        for (qsizetype id = 1; id <= c.items.size(); ++id)
            EXPECT_EQ(copy.core.statusLines().count(pastDueLine(1, int(id), QDateTime(day, c.items[id - 1]))),
                      c.pastDue.contains(id) ? 1 : 0)
                << id;
    }
}

// norvapoll took the poll, then does not answer the run request three seconds later (stopped by
// a swap storm or a long job, killed): the poll waits in its pending polls, and the status view
// says so and when the run is asked again, as a poll missed is: five minutes on, or three
// seconds after the next poll fired when that comes first; half a minute on when its window did
// not take the request (closing just then). So until norvapoll runs them, asked once it answers:
// the day's last poll does not wait for the next day's first.
TEST_F(ChronovaCoreTest, ARunRequestNorvapollDoesNotAnswerIsAskedAgainUntilItRunsThePolls)
{
    const platform::ScopedTickSpeed fasterStill{1000};   // the waits of alive checks nobody answers
    const QString notAnswered = "Norva Polling did not answer the run request", notTaken = "Norva Polling did not take "
                                                                                            "the run request";
    const struct {
        const char* name;
        QList<QTime> items;   // schedule 1's items 1, 2, ...
        QList<Step> steps;    // the first poll is fired at 11:30 and taken
        QStringList waits;    // "<why>: <asked again at>", in order
        QStringList sent;     // "<step>: <items of schedule 1 and "run", in the order posted>"
    } cases[] = {
        {"stopped for a quarter of a minute", {QTime(11, 30)},
         {{QTime(11, 30)}, {QTime(11, 30, 1), stops}, {QTime(11, 30, 3)}, {QTime(11, 30, 14), resumes}, {QTime(11, 35, 2)},
          {QTime(11, 35, 3)}, {QTime(11, 45)}},
         {notAnswered + ": 11:35:03"}, {"11:30:00: 1", "11:35:03: run"}},
        {"stopped past three tries", {QTime(11, 30)},
         {{QTime(11, 30)}, {QTime(11, 30, 1), stops}, {QTime(11, 30, 3)}, {QTime(11, 35, 3)}, {QTime(11, 40, 3)},
          {QTime(11, 44), resumes}, {QTime(11, 45, 3)}},
         {notAnswered + ": 11:35:03", notAnswered + ": 11:40:03", notAnswered + ": 11:45:03"},
         {"11:30:00: 1", "11:45:03: run"}},
        {"the next poll fired first", {QTime(11, 30), QTime(11, 32)},
         {{QTime(11, 30)}, {QTime(11, 30, 1), stops}, {QTime(11, 30, 3)}, {QTime(11, 31), resumes}, {QTime(11, 32)},
          {QTime(11, 32, 3)}, {QTime(11, 35, 3)}},
         {notAnswered + ": 11:35:03"}, {"11:30:00: 1", "11:32:00: 2", "11:32:03: run"}},
        {"its window gone when asked", {QTime(11, 30)},
         {{QTime(11, 30)},
          {QTime(11, 30, 1), [](FakeNorva& norva) { norva.closesAfterAliveReply = true; }},
          {QTime(11, 30, 3)},
          {QTime(11, 30, 10),
           [](FakeNorva& norva) {
               norva.closesAfterAliveReply = false;
               norva.reopen();
           }},
          {QTime(11, 30, 33)}},
         {notTaken + ": 11:30:33"}, {"11:30:00: 1", "11:30:33: run"}},
    };
    QDate day = k14Mar2004;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        day = day.addDays(1);
        QFile::remove(sentRecordPath());
        FakeNorva norva;
        SchedulerCopy copy(clock, home);
        loadItems(copy.core, day, c.items, QTime(11, 25));
        const QRegularExpression asking("Requesting Run Pending, .*");   // a whole line
        QStringList sent;
        for (const Step& step : c.steps) {
            if (step.action)
                step.action(norva);
            const qsizetype seen = norva.received.size();
            const QDateTime time(day, step.time);
            const bool runDue = copy.core.runPendingDue() && *copy.core.runPendingDue() <= time;
            fireStep(copy.core, time);
            if (runDue) {   // the run request's alive check has its answer, or none
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    const QStringList& lines = copy.core.statusLines();
                    return !lines.mid(lines.lastIndexOf(asking)).filter("CheckNorvaRunning - Norva is").isEmpty();
                }, kWaitMs * 3));
                QCoreApplication::sendPostedEvents();
            }
            QString posted;
            for (qsizetype i = seen; i < norva.received.size(); ++i) {
                if (norva.received[i].message == msg::kRunScheduleItem)
                    posted += " " + QString::number(norva.received[i].lParam);
                if (norva.received[i].message == msg::kRunPending)
                    posted += " run";
            }
            if (!posted.isEmpty())
                sent << step.time.toString("hh:mm:ss") + ":" + posted;
        }
        EXPECT_EQ(sent.join(" | ").toStdString(), c.sent.join(" | ").toStdString());
        QStringList waits;
        for (const QString& wait : c.waits) {
            const QStringList whyAt = wait.split(": ");
            waits << whyAt[0] + ": the polls sent (ScheduleId: 1, 1 (" + ChronovaDateTimeText(at(day, 11, 30))
                         + ")) wait in its pending polls. Their run is asked again with the next poll fired, or on its "
                           "own at " + ChronovaDateTimeText(QDateTime(day, QTime::fromString(whyAt[1], "hh:mm:ss")))
                         + ", until Norva Polling runs them";
        }
        EXPECT_EQ(copy.core.statusLines().filter(" wait in its pending polls. ").join("\n").toStdString(),
                  waits.join("\n").toStdString());
        EXPECT_EQ(copy.core.statusLines().count("Norva Polling took the run request: the polls that waited are run now"), 1);
        EXPECT_EQ(norva.count(msg::kRunPending), 1);
        EXPECT_FALSE(copy.core.runPendingDue().has_value());
        EXPECT_FALSE(sentRecord().contains("unrun")) << sentRecord().toStdString();
    }

    // Ended while the run waits: it is asked no more, and the record keeps the poll unrun for
    // the next copy to ask at its start.
    SCOPED_TRACE("ended while the run waits");
    day = day.addDays(1);
    QFile::remove(sentRecordPath());
    FakeNorva norva;
    SchedulerCopy copy(clock, home);
    loadItems(copy.core, day, {QTime(11, 30)}, QTime(11, 25));
    fireStep(copy.core, at(day, 11, 30));
    norva.stop();
    fireStep(copy.core, at(day, 11, 30, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy.core.runPendingDue() == at(day, 11, 35, 3); }, kWaitMs * 3));
    copy.core.EndScheduler(ChronovaCore::EndAsked::ByNorvapoll);
    EXPECT_TRUE(copy.core.statusLines().contains("The run of the polls just sent is not asked for: they wait in Norva "
                                                 "Polling's pending polls until it runs them"));
    EXPECT_FALSE(copy.core.runPendingDue().has_value());
    norva.letGo();
    const int checks = norva.count(msg::kAliveCheck);
    fireStep(copy.core, at(day, 11, 40));
    QTest::qWait(50);
    EXPECT_EQ(norva.count(msg::kAliveCheck), checks);
    EXPECT_EQ(norva.count(msg::kRunPending), 0);
    EXPECT_EQ(sentRecord(), "2004-03-" + QByteArray::number(day.day()) + "T11:30:00.000 1 1 unrun\n");
}

// An item never fired (norvapoll could not be opened at its time, nor at its tries every five
// minutes after) says " Poll Pending" in its day's entry of the week log until its time and the
// lateness allowed (57.6 minutes) have passed, then " Poll Past Due", at that moment, though
// nothing is read or fired then; the status view says so once, and "Read Data" says "Past Due".
TEST_F(ChronovaCoreTest, AnItemNeverFiredReadsPastDueOnceItsLatenessHasPassed)
{
    const QDateTime ten = at(k14Mar2004, 10, 0), two = at(k14Mar2004, 14, 0);
    addSection(k14Mar2004, 1, {{1, ten}, {2, two}});
    clock.set(at(k14Mar2004, 9, 55));
    load(k14Mar2004);
    const QByteArray header = "Week Beginning 3/14/2004\r\n\r\nSunday, 3/14/2004\r\n";
    const platform::ScopedTickSpeed fasterStill{1000};   // the waits of 24 fires that find no norvapoll
    // No norvapoll to run it, and no program to start: tried at its time and every five
    // minutes after while it is not past due.
    const auto triedUntilPastDue = [&](const QDateTime& item) {
        for (QDateTime t = item; t < item.addSecs(3600); t = t.addSecs(300))
            fireStep(core, t);
    };
    triedUntilPastDue(ten);
    EXPECT_EQ(linesWith("RunNorva status: File not found."), 3 * 12);
    EXPECT_EQ(core.statusLines().count("Unable to open Norva"), 12);
    EXPECT_EQ(core.pollDue(), two);
    EXPECT_EQ(weekLog(k14Mar2004), header + logItem(1, 1, ten, " Poll Pending") + logItem(1, 2, two, " Poll Pending"));

    moveTo(at(k14Mar2004, 10, 57, 35));
    EXPECT_EQ(weekLog(k14Mar2004), header + logItem(1, 1, ten, " Poll Pending") + logItem(1, 2, two, " Poll Pending"));
    EXPECT_EQ(linesWith("was never fired"), 0);
    moveTo(at(k14Mar2004, 10, 57, 36));
    EXPECT_EQ(weekLog(k14Mar2004), header + logItem(1, 1, ten, " Poll Past Due") + logItem(1, 2, two, " Poll Pending"));
    EXPECT_TRUE(hasLine(pastDueLine(1, 1, ten)));
    core.ShowDayList();
    EXPECT_TRUE(core.statusLines().contains("Schedule Id: 1\nDescription: Schedule 1\nSchedule Item Id: 1\nPoll Time: "
                                            "3/14/2004 10:00:00 AM\nPoll Status: Past Due"));
    moveTo(at(k14Mar2004, 12, 0));
    triedUntilPastDue(two);
    EXPECT_FALSE(core.pollDue().has_value());
    moveTo(at(k14Mar2004, 14, 57, 36));
    EXPECT_EQ(weekLog(k14Mar2004), header + logItem(1, 1, ten, " Poll Past Due") + logItem(1, 2, two, " Poll Past Due"));
    EXPECT_EQ(linesWith(pastDueLine(1, 1, ten)), 1);
    EXPECT_EQ(linesWith(pastDueLine(1, 2, two)), 1);
}

// The PC was switched off on Thursday at 09:30, before the items of 10:00 and 14:00. Read on
// Friday, Thursday's entry says they are past due, and the status view says so; read on Monday
// (the days between never served), Thursday's entry in the week before's log says so too. The
// 09:00 item fired before stays sent.
TEST_F(ChronovaCoreTest, ItemsOfADayNoSchedulerServedToTheEndReadPastDue)
{
    const QDate thursday(2004, 3, 18);
    const QDateTime nine = at(thursday, 9, 0), ten = at(thursday, 10, 0), two = at(thursday, 14, 0);
    const struct {
        const char* name;
        QDate next;          // the day of the next start
        bool toldInTheView;  // the day before (or the one before that): the day list still holds it
    } cases[] = {
        {"read on Friday", QDate(2004, 3, 19), true},
        {"read on Monday", QDate(2004, 3, 22), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& file : {listPath(), sentRecordPath(), WeekLogPath(home.path(), thursday)})
            QFile::remove(file);
        addSection(thursday, 1, {{1, nine}, {2, ten}, {3, two}});
        addSection(c.next, 1, {{1, at(c.next, 12, 0)}});
        FakeNorva norva;
        norva.acknowledges = true;
        {
            SchedulerCopy first(clock, home);
            startAt(first.core, at(thursday, 8, 55));
            stepTo(first.core, norva, nine);
            ASSERT_TRUE(QTest::qWaitFor([&] { return statusOf(thursday, 1, 1) == "1"; }, kWaitMs)) << "the receipt";
            clock.set(at(thursday, 9, 30));
        }
        SchedulerCopy second(clock, home);
        startAt(second.core, at(c.next, 8, 0));
        const QByteArray entry = "\r\nThursday, 3/18/2004\r\n" + logItem(1, 1, nine, " Poll Sent")
            + logItem(1, 2, ten, " Poll Past Due") + logItem(1, 3, two, " Poll Past Due");
        EXPECT_TRUE(weekLog(thursday).startsWith("Week Beginning 3/14/2004\r\n"));
        EXPECT_TRUE(weekLog(thursday).contains(entry)) << weekLog(thursday).toStdString();
        for (const QDateTime& item : {ten, two}) {
            const int id = item == ten ? 2 : 3;
            EXPECT_EQ(second.core.statusLines().count(pastDueLine(1, id, item)), c.toldInTheView ? 1 : 0);
        }
        EXPECT_EQ(second.core.pollDue(), at(c.next, 12, 0));
        EXPECT_EQ(norva.count(msg::kRunScheduleItem), 1) << "Thursday's late items are not fired";
    }
}

// A poll missed across midnight: the scheduler read Monday at 23:45 on Sunday, then the user
// logged out at 23:49, before Sunday's 23:50 item. Logged in again at 00:05, the item is still
// within the lateness allowed: the new scheduler reads Sunday too and fires it, and the week
// log says it was sent. Logged in at 01:00 it is past due: the status view and the week log
// say so.
TEST_F(ChronovaCoreTest, APollMissedAcrossMidnightFiresLateOrIsToldPastDue)
{
    const QDate sunday = k14Mar2004, monday = k14Mar2004.addDays(1);
    const QDateTime ten = at(sunday, 22, 0), late = at(sunday, 23, 50);
    const struct {
        const char* name;
        QTime logIn;
        bool fires;
    } cases[] = {
        {"logged in at 00:05", QTime(0, 5), true},
        {"logged in at 01:00", QTime(1, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& file : {listPath(), sentRecordPath(), WeekLogPath(home.path(), sunday)})
            QFile::remove(file);
        addSection(sunday, 1, {{1, ten}, {2, late}});
        addSection(monday, 1, {{1, at(monday, 10, 0)}});
        FakeNorva norva;
        {
            SchedulerCopy first(clock, home);
            startAt(first.core, at(sunday, 21, 55));
            stepTo(first.core, norva, ten);
            clock.set(at(sunday, 23, 45));
            first.core.CheckTimers();
            ASSERT_TRUE(QTest::qWaitFor([&] { return first.core.statusLines().contains("Loading data for 3/15/2004"); },
                                        kWaitMs));
            clock.set(at(sunday, 23, 49));   // the log-out
        }
        SchedulerCopy second(clock, home);
        startAt(second.core, QDateTime(monday, c.logIn));
        if (c.fires) {
            EXPECT_EQ(second.core.pollDue(), QDateTime(monday, c.logIn.addSecs(33))) << "30 seconds after the load";
            stepTo(second.core, norva, QDateTime(monday, c.logIn.addSecs(33)));
        } else {
            EXPECT_EQ(second.core.pollDue(), at(monday, 10, 0));
        }
        QTest::qWait(20);
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), 1);
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 2}), c.fires ? 1 : 0);
        EXPECT_EQ(second.core.statusLines().count(pastDueLine(1, 2, late)), c.fires ? 0 : 1);
        EXPECT_EQ(weekLog(sunday), "Week Beginning 3/14/2004\r\n\r\nSunday, 3/14/2004\r\n" + logItem(1, 1, ten, " Poll Sent")
                                       + logItem(1, 2, late, c.fires ? " Poll Sent" : " Poll Past Due")
                                       + "\r\nMonday, 3/15/2004\r\n" + logItem(1, 1, at(monday, 10, 0), " Poll Pending"));
    }
}

// A Chronova stopped at each step of a fire, as the system stops it (a log-out's SIGTERM) or a
// kill does (SIGKILL, the power gone), then started again: no poll runs twice. Stopped by a
// request to end, it ends once the fire is done, its poll on the disk as sent, and the next
// copy has nothing to say. Killed after it wrote the poll down as being sent, before or after
// telling norvapoll, it leaves the next copy unsure: that one does not send it again and says
// which poll to look at. A poll never told is sent by the next copy.
TEST(ChronovaFireStopped, NoPollRunsTwiceWhateverMomentStopsTheScheduler)
{
    const struct {
        const char* step;     // where the first copy is stopped
        const char* signal;   // and by what
        int runs;             // how often 10:00 is sent in all
        bool unsure;          // the next copy says it cannot know whether norvapoll got it
    } cases[] = {
        {"none", "TERM", 1, false},
        {"Due", "TERM", 1, false},        {"RecordWhole", "TERM", 1, false}, {"Recorded", "TERM", 1, false},
        {"Posted", "TERM", 1, false},     {"Marked", "TERM", 1, false},
        {"Due", "KILL", 1, false},        {"RecordWhole", "KILL", 1, false}, {"Recorded", "KILL", 0, true},
        {"Posted", "KILL", 1, true},      {"Marked", "KILL", 1, false},
    };
    const QDate day(2004, 3, 14);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + " at " + c.step);
        QTemporaryDir home;
        platform::ScopedEnv homeEnv("NORVAPOLL_HOME", home.path());
        platform::ScopedEnv ipcEnv("NORVAPOLL_IPC_DIR", home.filePath("ipc"));
        platform::ScopedEnv configEnv("XDG_CONFIG_HOME", home.filePath("config"));
        platform::ScopedEnv peerTicks("NORVAPOLL_TICK_SPEED", "100");
        platform::ScopedEnv peerScreen("QT_QPA_PLATFORM", "offscreen");
        platform::ScopedTickSpeed fastTicks{100};
        {
            platform::IniFile list(home.filePath("Chronova.Ini"));
            const QString section = "DATE: 3/14/2004 - SCHEDULEID: 1";
            list.writeString(section, "Description", "Nightly Z");
            for (const auto& [id, minute] : {std::pair{1, 0}, std::pair{2, 30}}) {
                list.writeInteger(section, "Item" + QString::number(id), id);
                list.writeString(section, "Time" + QString::number(id),
                                 platform::legacy::delphiStrFloat(platform::legacy::toOleDate(at(day, 10, minute))));
                list.writeInteger(section, "Status" + QString::number(id), 0);
            }
            list.save();
        }
        FakeNorva norva(platform::MessageEndpoint::Reach::OtherPrograms);
        QProcess first;
        first.start(QCoreApplication::applicationDirPath() + "/norva_chronova_fire_peer",
                    {"2004-03-14T09:55:00", "2004-03-14T10:00:00", c.step, c.signal});
        ASSERT_TRUE(first.waitForStarted(kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.state() == QProcess::NotRunning; }, kWaitMs * 3));
        const bool killed = QByteArray(c.signal) == "KILL" && QByteArray(c.step) != "none";
        EXPECT_EQ(first.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit) << first.readAllStandardError().toStdString();
        if (!killed) {
            EXPECT_EQ(first.exitCode(), 0) << "it ended as asked, once the fire was done";
        }

        platform::FakeWallClock clock(at(day, 10, 5));
        ChronovaCore next(clock, home.path(), home.filePath("norvapoll"));
        CoreWindow window(next);
        QStringList shown;
        QObject::connect(&next, &ChronovaCore::messageToShow, [&](const QString& text) { shown << text; });
        next.DataDay = day;
        next.LoadNextDayData();
        // A poll due is waited for before the clock moves on: one still being fired when the
        // clock passed the next item's time would time that one late, past the last step.
        for (const QTime& t : {QTime(10, 5, 30), QTime(10, 10), QTime(10, 30), QTime(11, 0)}) {
            const int before = norva.count(msg::kRunScheduleItem);
            const bool due = next.pollDue() && *next.pollDue() <= QDateTime(day, t);
            clock.set(QDateTime(day, t));
            next.CheckTimers();
            if (due) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(msg::kRunScheduleItem) > before; }, kWaitMs));
            } else {
                QTest::qWait(20);
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return norva.count(WindowMessage{msg::kRunScheduleItem, 1, 2}) == 1; }, kWaitMs));
        EXPECT_EQ(norva.count(WindowMessage{msg::kRunScheduleItem, 1, 1}), c.runs);
        const QString unsure = "The scheduler was ended while it sent the poll of ScheduleId: 1, 1 (3/14/2004 10:00:00 AM) "
                               "to Norva Polling: whether Norva Polling got it is not known.";
        EXPECT_EQ(shown.filter(unsure).size(), c.unsure ? 1 : 0) << shown.join('\n').toStdString();
        // The run the first copy did not ask for is asked for by the next.
        if (c.runs == 1 && QByteArray(c.step) != "Due" && QByteArray(c.step) != "RecordWhole") {
            EXPECT_GE(norva.count(msg::kRunPending), 1);
        }
    }
}

} // namespace
