/*
 * Runs merges and deletions of polls on real tables in a folder made for the test. The usual path
 * is to add polls, archive them, delete the report files, merge the archive back and compare what
 * the tables hold. Polls are compared as text without their ids, because a merge gives out new
 * ones. Answers to dialogs are queued before the call that asks for them.
 */
#include "archive/tdmarchive.h"
#include "archive/zipfile.h"

#include "engine/ecrregistry.h"
#include "engine/machine.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testrpt.h"
#include "platform/table/bulk.h"
#include "platform/table/tablefiles.h"
#include "platform/testing/scopedtimezone.h"

#include <QDir>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace archive;
using platform::MessageButton;

namespace {

// A report with a detail table, as time-keeping reports keep their job rows.
class tEcrRptTestJobs final : public tEcrRptTestSales {
public:
    // The table name is the class name plus ".dat", which addPoll relies on when it opens the
    // report table by its class name.
    QString ClassName() const override { return QStringLiteral("tEcrRptTestJobs"); }
    QString GetTableName() const override { return QStringLiteral("tEcrRptTestJobs.dat"); }
    QString GetDetailTableName() const override { return QStringLiteral("tEcrRptTestJobsJobInfo.dat"); }
    FieldDefs GetDetailFieldDefs() const override
    {
        FieldDefs defs;
        AddFieldDef(1, "PollId", FieldType::Integer, 0, false, defs);
        AddFieldDef(2, "Job", FieldType::Integer, 0, false, defs);
        AddFieldDef(3, "Hours", FieldType::Float, 0, false, defs);
        AddFieldDef(4, "ClockIn", FieldType::DateTime, 0, false, defs);
        return defs;
    }
    IndexDefs GetDetailIndexDefs() const override
    {
        IndexDefs defs;
        // PollId comes first in the key, so the job rows belong to a poll as the report rows do.
        AddIndexDef(1, "", "PollId;Job", IndexOption::Primary, defs);
        return defs;
    }
};

// The tests fill this by position, as in {night, "REG1", "tEcrRptTestSales", "Z", 11}, so the
// order of the fields matters and new ones belong at the end.
struct PollRow {
    // An invalid date leaves PollDate empty in the table.
    QDateTime date;
    QString machine;
    QString reportClass;
    QString type = "X";
    int area = 1;
    int rows = 2;   // report rows, Code 1..rows, Amount = PollId * 100 + Code
};

class MaintenanceBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        // Needed by both addPoll and the merge: a class that is not registered gets no report rows
        // from the one and is left out by the other.
        EcrRptClasses().add<tEcrRptTestJobs>();
        setProgressService(&progress);
    }

    QString reports() const { return reportFolder(); }

    // Adds the AllPolls entry, the report rows and, for a report that has one, a detail row, and
    // returns the new PollId. The tables are made on each call if need be, so it also works right
    // after the report files were deleted.
    int addPoll(const PollRow& poll)
    {
        EXPECT_TRUE(CreateOrRestructureTable(reports(), tEcrAllPolls::FieldDefs(), tEcrAllPolls::IndexDefs(), "AllPolls"));
        platform::Table allPolls(reports(), "AllPolls");
        allPolls.open();
        allPolls.append();
        if (poll.date.isValid())
            allPolls.setValue("PollDate", poll.date);
        allPolls.setValue("MachineId", poll.machine);
        allPolls.setValue("EcrRptClass", poll.reportClass);
        allPolls.setValue("PollType", poll.type);
        allPolls.setValue("PollArea", poll.area);
        allPolls.post();
        // The table gives out PollId itself, so the id is read back from the last record, the one
        // just posted.
        allPolls.last();
        const int id = allPolls.value("PollId").toInt();
        std::unique_ptr<tEcrRpt> report = EcrRptClasses().create(poll.reportClass);
        // An unknown class such as "tEcrRptGone" thus has an entry in AllPolls and no table of its
        // own, which several tests need.
        if (!report)
            return id;
        EXPECT_TRUE(CreateOrRestructureTable(reports(), report->GetFieldDefs(), report->GetIndexDefs(), poll.reportClass));
        platform::Table rows(reports(), poll.reportClass);
        rows.open();
        for (int code = 1; code <= poll.rows; ++code) {
            rows.append();
            rows.setValue("PollId", id);
            rows.setValue("Code", code);
            // The amount carries the id the poll had when it was added: row 2 of poll 3 gets 302.
            // pollsAsText takes it modulo 100 and gets the row's code back, so codes must stay
            // below 100.
            rows.setValue("Amount", id * 100 + code);
            rows.post();
        }
        if (!report->GetDetailTableName().isEmpty()) {
            // The name is fixed, so this serves just the one test class with a detail table.
            // ClockIn stays empty unless a test sets it.
            const QString detail = "tEcrRptTestJobsJobInfo";
            EXPECT_TRUE(CreateOrRestructureTable(reports(), report->GetDetailFieldDefs(), report->GetDetailIndexDefs(), detail));
            platform::Table jobs(reports(), detail);
            jobs.open();
            jobs.append();
            jobs.setValue("PollId", id);
            jobs.setValue("Job", 7);
            jobs.setValue("Hours", 1.5);
            jobs.post();
        }
        return id;
    }

    // "machine class date: code=amount-oldId ..." for every poll, so polls compare across new ids.
    QStringList pollsAsText()
    {
        QStringList polls;
        platform::Table allPolls(reports(), "AllPolls");
        allPolls.open();
        for (bool more = allPolls.first(); more; more = allPolls.next()) {
            const int id = allPolls.value("PollId").toInt();
            const QString reportClass = allPolls.value("EcrRptClass").toString();
            // The first poll of the merge test reads "REG1 tEcrRptTestSales 2026-11-30T23:15:00:
            // 1=1 2=2". The id is left out on purpose.
            QString text = allPolls.value("MachineId").toString() + " " + reportClass + " " +
                           allPolls.value("PollDate").toDateTime().toString(Qt::ISODate) + ":";
            if (platform::tablefiles::exists(reports(), reportClass)) {
                platform::Table rows(reports(), reportClass);
                rows.open();
                // Rows are looked up by the poll's present id. Rows that a merge filed under a
                // wrong id would therefore show up as missing here or as extra ones at another
                // poll.
                rows.setFilter(platform::Filter::eq("PollId", id));
                for (bool r = rows.first(); r; r = rows.next())
                    text += QStringLiteral(" %1=%2").arg(rows.value("Code").toInt()).arg(rows.value("Amount").toInt() % 100);
            }
            // Looked up for each poll whatever its class, so a job row that ended up with a sales
            // report shows in the text as well.
            if (platform::tablefiles::exists(reports(), "tEcrRptTestJobsJobInfo")) {
                platform::Table jobs(reports(), "tEcrRptTestJobsJobInfo");
                jobs.open();
                jobs.setFilter(platform::Filter::eq("PollId", id));
                for (bool r = jobs.first(); r; r = jobs.next())
                    text += QStringLiteral(" job%1").arg(jobs.value("Job").toInt());
            }
            polls << text;
        }
        // Sorted because a merge may add the polls in another order than they were first polled.
        polls.sort();
        return polls;
    }

    // Queues the choice of `path` for the next file dialog, as if the user had picked that
    // archive.
    void answerArchive(const QString& path)
    {
        platform::FileDialogResult chosen;
        chosen.accepted = true;
        chosen.files = {path};
        dialogs.answerFile(chosen);
    }

    // Declared before dm, which is built from it, and set to the evening after `night`.
    platform::FakeWallClock clock{QDateTime(QDate(2026, 12, 1), QTime(22, 0, 0))};
    TdmArchive dm{clock};
    const QDateTime night{QDate(2026, 11, 30), QTime(23, 15, 0)};
};

}  // namespace

// Merges three polls into a folder that already holds a newer one, then merges the same archive
// again, which must add nothing.
TEST_F(MaintenanceBed, MergeBringsBackEveryPollOnceUnderNewIds)
{
    addPoll({night, "REG1", "tEcrRptTestSales"});
    addPoll({night, "REG2", "tEcrRptTestSales"});   // polled in the same second: both merge
    addPoll({night.addDays(-1), "REG1", "tEcrRptTestJobs"});
    const QStringList before = pollsAsText();
    const ArchiveResult archived = dm.ArchiveItem(ReportFiles);
    ASSERT_TRUE(archived.ok);
    ASSERT_TRUE(dm.DeleteReportFiles().ok);
    // The tables are new, so REG3 gets an id that an archived poll also had. The merge has to
    // renumber instead of overwriting it or mixing their rows.
    addPoll({night.addDays(1), "REG3", "tEcrRptTestSales", "Z"});

    answerArchive(archived.archivePath);
    dialogs.answerMessage(MessageButton::Yes);
    // An empty path makes the merge ask for the archive through the file dialog. The second merge
    // below is given the path and needs no such answer.
    const ArchiveResult merged = dm.MergeReports(QString(), {});
    ASSERT_TRUE(merged.ok) << merged.message.toStdString();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1);
    EXPECT_EQ(QDir(dialogs.fileDialogs.first().folder), QFileInfo(archived.archivePath).dir())
        << "the merge dialog starts in the report archives' folder";
    EXPECT_EQ(merged.message, "3 report entries were merged.");
    // The REG3 poll was added after `before` was taken, so its line is fetched from the table and
    // joined in.
    QStringList expected = before;
    expected << pollsAsText().filter("REG3");
    expected.sort();
    EXPECT_EQ(pollsAsText(), expected);
    // The folder the merge unpacks into must be gone once it ends.
    EXPECT_FALSE(QFileInfo::exists(TdmArchive::mergeArea()));

    dialogs.answerMessage(MessageButton::Yes);
    EXPECT_EQ(dm.MergeReports(archived.archivePath, {}).message, "No reports were merged.");
    EXPECT_EQ(pollsAsText(), expected);
}

// A poll's twin is found by its date as stored, so an archive merged again under another
// zone brings nothing twice: polled at 2:30 on 14 March 2027 in London, the poll reads as 3:30
// in New York, whose clocks skip from 2:00 to 3:00 that night. The merged copy keeps the
// stored 2:30; a copy an earlier version merged under New York (3:30, the date as read there)
// is still its twin there.
TEST_F(MaintenanceBed, AMergedPollKeepsItsDateAndIsMergedOnceInEveryZone)
{
    using platform::testing::ScopedTimeZone;
    // POSIX zone rules, which do not depend on the zone data of the PC. London changes on the last
    // Sunday of March at 1:00, which is 28 March in 2027, so 2:30 on the 14th is an ordinary time
    // there. New York changes on the second Sunday of March at 2:00, and in 2027 that is the 14th.
    const char* london = "GMT0BST,M3.5.0/1,M10.5.0";
    const char* newYork = "EST5EDT,M3.2.0,M11.1.0";
    {
        // The zone holds just for this block, in which the poll is made.
        ScopedTimeZone zone(london);
        addPoll({QDateTime(QDate(2027, 3, 14), QTime(2, 30)), "REG1", "tEcrRptTestSales"});
    }
    const ArchiveResult archived = dm.ArchiveItem(ReportFiles);
    ASSERT_TRUE(archived.ok);
    ASSERT_TRUE(dm.DeleteReportFiles().ok);
    // Gives the dates as the text in the table. Reading them as QDateTime would turn them into the
    // zone's time and hide the very change looked for.
    const auto storedDates = [&] {
        platform::Table allPolls(reports(), "AllPolls");
        allPolls.open();
        QStringList dates = platform::storedTexts(allPolls, "PollDate").values();
        dates.sort();
        return dates;
    };
    {
        ScopedTimeZone zone(newYork);
        dialogs.answerMessage(MessageButton::Yes);
        EXPECT_EQ(dm.MergeReports(archived.archivePath, {}).count, 1);
    }
    EXPECT_EQ(storedDates(), QStringList{"2027-03-14T02:30:00.000"});
    // The copy merged under New York must be recognised under both zones, and a merge that finds
    // its twin must leave the stored text alone.
    for (const char* z : {london, newYork}) {
        SCOPED_TRACE(z);
        ScopedTimeZone zone(z);
        dialogs.answerMessage(MessageButton::Yes);
        EXPECT_EQ(dm.MergeReports(archived.archivePath, {}).message, "No reports were merged.");
        EXPECT_EQ(storedDates(), QStringList{"2027-03-14T02:30:00.000"});
    }

    {
        platform::Table allPolls(reports(), "AllPolls");
        allPolls.open();
        ASSERT_TRUE(allPolls.first());
        allPolls.edit();
        // Set as text, so the column holds exactly 3:30, as such an older copy would.
        allPolls.setValue("PollDate", "2027-03-14T03:30:00.000");
        allPolls.post();
    }
    // Tried under New York alone: there the archive's 2:30 reads as 3:30 and the two agree, while
    // in London they are two different times.
    ScopedTimeZone zone(newYork);
    dialogs.answerMessage(MessageButton::Yes);
    EXPECT_EQ(dm.MergeReports(archived.archivePath, {}).message, "No reports were merged.");
    EXPECT_EQ(storedDates(), QStringList{"2027-03-14T03:30:00.000"});
}

// Every date of a poll is merged as the register wrote it, not as this PC's zone reads it:
// 1:30 on 29 March 2026 is a time London's clocks skip (1:00 to 2:00), so read there it is 2:30.
TEST_F(MaintenanceBed, AMergedPollKeepsEveryDateAsStoredWhereTheClocksSkipIt)
{
    using platform::testing::ScopedTimeZone;
    const QString skipped = "2026-03-29T01:30:00.000";
    // addPoll fills only PollDate of these, so the others are written below before the archive is
    // made.
    const QStringList dated = {"PollDate", "EcrDate", "FromDate", "ToDate"};
    {
        // UTC has no skipped hour, so 1:30 is a real time while the poll is being added.
        ScopedTimeZone zone("UTC0");
        addPoll({QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC), "REG1", "tEcrRptTestJobs"});
        platform::Table allPolls(reports(), "AllPolls");
        allPolls.open();
        ASSERT_TRUE(allPolls.first());
        allPolls.edit();
        for (const QString& field : dated)
            allPolls.setValue(field, skipped);
        allPolls.post();
        platform::Table jobs(reports(), "tEcrRptTestJobsJobInfo");
        jobs.open();
        ASSERT_TRUE(jobs.first());
        jobs.edit();
        // The detail table is copied along with its poll, so its date has to come through
        // unchanged too.
        jobs.setValue("ClockIn", skipped);
        jobs.post();
    }
    const ArchiveResult archived = dm.ArchiveItem(ReportFiles);
    ASSERT_TRUE(archived.ok);
    ASSERT_TRUE(dm.DeleteReportFiles().ok);

    // Stays in force to the end of the test, so the merge and the checks both run where 1:30 does
    // not exist.
    ScopedTimeZone zone("GMT0BST,M3.5.0/1,M10.5.0");
    dialogs.answerMessage(MessageButton::Yes);
    ASSERT_EQ(dm.MergeReports(archived.archivePath, {}).count, 1);
    const auto storedDate = [&](const QString& table, const QString& field) {
        platform::Table merged(reports(), table);
        merged.open();
        return platform::storedTexts(merged, field).values();
    };
    for (const QString& field : dated)
        EXPECT_EQ(storedDate("AllPolls", field), QStringList{skipped}) << field.toStdString();
    EXPECT_EQ(storedDate("tEcrRptTestJobsJobInfo", "ClockIn"), QStringList{skipped});
}

// Checks the selection by type and by day, and that a poll without a date is named to the user
// instead of merged.
TEST_F(MaintenanceBed, MergeFiltersAndNamesPollsWithoutDate)
{
    // Polls 1 to 6 lie one to six days before `night`. The odd ones are of type X and the even
    // ones of type Z, and each has its own number as area.
    for (int i = 1; i <= 6; ++i)
        addPoll({night.addDays(-i), "REG1", "tEcrRptTestSales", i % 2 ? "X" : "Z", i});
    addPoll({QDateTime(), "REG1", "tEcrRptTestSales"});   // poll 7
    const ArchiveResult archived = dm.ArchiveItem(ReportFiles);
    ASSERT_TRUE(dm.DeleteReportFiles().ok);

    dialogs.answerMessage(MessageButton::Yes);
    // Type X takes polls 1, 3 and 5. Poll 7 is of type X as well and the range is open at both
    // ends, yet it is left out for want of a date.
    const ArchiveResult merged = dm.MergeReports(archived.archivePath, {"X", "ALL", {}, {}});
    EXPECT_EQ(merged.count, 3);
    EXPECT_TRUE(dialogs.messageTexts().contains("Record: 7 was skipped due to invalid Poll Date values."));

    // The range begins on 28 November and has no end, which leaves polls 1 and 2 to look at.
    PollSelection recent{"ALL", "ALL", night.date().addDays(-2), {}};
    dialogs.answerMessage(MessageButton::Yes);
    EXPECT_EQ(dm.MergeReports(archived.archivePath, recent).count, 1);   // day -2 is Z; day -1 merged above
}

// The class name of a poll comes out of the archive and names a table file, so one that is not
// registered must be reported and must not lead to a file or an entry.
TEST_F(MaintenanceBed, CraftedArchivesWriteNothingOutsideTheReportFolder)
{
    addPoll({night, "REG1", "tEcrRptTestSales"});
    // addPoll makes no table for these two classes, so the odd names stand in AllPolls alone.
    addPoll({night, "REG1", "../../x"});
    addPoll({night, "REG1", "tEcrRptNobodyKnows"});
    const ArchiveResult archived = dm.ArchiveItem(ReportFiles);
    ASSERT_TRUE(dm.DeleteReportFiles().ok);
    // Taken after the archive was made and the report files deleted, so a difference later can
    // only come from the merge.
    const QStringList outside = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    dialogs.answerMessage(MessageButton::Yes);
    const ArchiveResult merged = dm.MergeReports(archived.archivePath, {});
    EXPECT_EQ(merged.count, 1);
    EXPECT_TRUE(dialogs.messageTexts().filter("does not know").value(0).contains("../../x")) << dialogs.messageTexts().join("|").toStdString();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outside);
    // The unknown polls must not be left behind in AllPolls either, where they would be entries
    // without rows.
    EXPECT_EQ(pollsAsText().size(), 1);
}

// Runs the merge in a child process that kills itself partway, then looks at the tables from the
// parent.
TEST_F(MaintenanceBed, MergeKilledMidwayLeavesEveryPollWholeOrAbsent)
{
    for (int i = 0; i < 40; ++i)
        addPoll({night.addSecs(-60 * i), "REG1", "tEcrRptTestSales", "X", 1, 5});
    const ArchiveResult archived = dm.ArchiveItem(ReportFiles);
    ASSERT_TRUE(dm.DeleteReportFiles().ok);
    // Both the service and the progress it hands out, so the merge's own progress reports decide
    // when the process dies.
    struct KillAtHalf final : ProgressService, IProgress {
        std::unique_ptr<IProgress> progress(const QString&, const QString&, int) override
        {
            // The caller owns and deletes what it gets, so this must be a new object and not
            // `killer`, which lives on the stack.
            return std::unique_ptr<IProgress>(new KillAtHalf);
        }
        std::unique_ptr<IProgress> process(const QString&) override { return nullptr; }
        void setText(const QString&) override {}
        void setMaximum(int) override {}
        void setPosition(int position) override
        {
            // SIGKILL cannot be caught: no destructor runs and nothing is rolled back by the
            // program, as in a power cut or a forced end.
            if (position >= 50)
                ::kill(::getpid(), SIGKILL);
        }
        void step() override {}
    } killer;
    const pid_t child = fork();
    if (child == 0) {
        // Set after the fork, so the service of the parent stays as it was and its own merge below
        // is not killed.
        setProgressService(&killer);
        dialogs.answerMessage(MessageButton::Yes);
        dm.MergeReports(archived.archivePath, {});
        // Reached only if the merge ran to its end. _exit keeps the child from going on with the
        // parent's tests, and WIFSIGNALED then fails the test.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList polls = pollsAsText();
    // Fewer than 40 shows that the kill came before the merge was complete.
    EXPECT_LT(polls.size(), 40);
    // Each of the five report rows puts one "=" into the text, so a poll with part of its rows
    // would give a lower count.
    for (const QString& poll : polls)
        EXPECT_EQ(poll.count('='), 5) << poll.toStdString();

    // The next merge clears what the killed one left and adds the rest.
    dialogs.answerMessage(MessageButton::Yes);
    // Polls that came through whole are recognised as twins: with 15 of them in the table, 25 are
    // added.
    EXPECT_EQ(dm.MergeReports(archived.archivePath, {}).count, 40 - polls.size());
    EXPECT_FALSE(QFileInfo::exists(TdmArchive::mergeArea()));
}

// Each case deletes from the same five polls, and the message must name the same range and number
// as the result.
TEST_F(MaintenanceBed, DeleteByDaysTypeAndArea)
{
    const QDate day(2026, 11, 30);
    struct Case { const char* what; PollSelection selection; int deleted; };
    // On 30 November lie three polls, of which two are of type X and one of those is in area 1.
    // The day before adds one of type X in area 1, so type X gives 3 and area 1 gives 2.
    const Case cases[] = {
        {"one day, whatever the time", {"ALL", "ALL", day, day}, 3},
        {"type X over three days", {"X", "ALL", day.addDays(-2), day}, 3},
        {"area 1 is not area 11", {"ALL", "1", day.addDays(-2), day}, 2},
        {"no poll in the range", {"ALL", "ALL", day.addDays(5), day.addDays(6)}, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty report folder, as the one before has deleted some of the
        // polls.
        QDir(reports()).removeRecursively();
        QDir().mkpath(reports());
        addPoll({QDateTime(day, QTime(0, 0, 0)), "REG1", "tEcrRptTestSales", "X", 1});
        // The last second of the day must still count, while the poll at 0:00 on the day after
        // must stay in each case.
        addPoll({QDateTime(day, QTime(23, 59, 59)), "REG1", "tEcrRptTestSales", "Z", 11});
        addPoll({QDateTime(day, QTime(12, 0, 0)), "REG2", "tEcrRptTestJobs", "X", 2});
        addPoll({QDateTime(day.addDays(-1), QTime(12, 0, 0)), "REG2", "tEcrRptTestSales", "X", 1});
        addPoll({QDateTime(day.addDays(1), QTime(0, 0, 0)), "REG2", "tEcrRptTestSales", "X", 1});
        const ArchiveResult result = dm.DeleteReports(c.selection);
        EXPECT_EQ(result.count, c.deleted) << c.what;
        EXPECT_EQ(pollsAsText().size(), 5 - c.deleted) << c.what;
        const QString range = pollDayText(c.selection.from) + " and " + pollDayText(c.selection.to);
        EXPECT_EQ(result.message, c.deleted ? QString::number(c.deleted) + " report entries were deleted between " + range + "."
                                            : "No reports between " + range + " were found.")
            << c.what;
    }
}

// Where the clocks skip from 0:00 to 1:00 a day starts at 1:00: a range from that day, or
// ending the day before, still deletes its days' polls.
TEST_F(MaintenanceBed, DeleteByDaysWhereTheClocksSkipAMidnight)
{
    // The clocks go forward on the first Saturday of September at 24:00. In 2026 that is the night
    // to Sunday 6 September, which therefore has no 0:00.
    platform::testing::ScopedTimeZone zone("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
    const QDate noMidnight(2026, 9, 6);
    // The first range has the missing midnight as its lower bound, the second as its upper one.
    for (const QDate& from : {noMidnight, noMidnight.addDays(-1)}) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
        QDir(reports()).removeRecursively();
        QDir().mkpath(reports());
        // One poll at noon on each of three days: the day in the range must go and its two
        // neighbours must stay.
        for (int day = -1; day <= 1; ++day)
            addPoll({QDateTime(noMidnight.addDays(day), QTime(12, 0)), "REG1", "tEcrRptTestSales", "X", 1});
        const ArchiveResult result = dm.DeleteReports({"ALL", "ALL", from, from});
        EXPECT_EQ(result.count, 1) << result.message.toStdString();
        EXPECT_EQ(pollsAsText().size(), 2);
    }
}

TEST_F(MaintenanceBed, DeleteOfAPollWithoutReportTableAndOfFilesInUse)
{
    // The class has no table, so deleting the poll comes down to removing its AllPolls entry, and
    // that counts as one deleted.
    addPoll({night, "REG1", "tEcrRptGone"});
    EXPECT_EQ(dm.DeleteReports({"ALL", "ALL", night.date(), night.date()}).count, 1);
    EXPECT_TRUE(pollsAsText().isEmpty());

    // The fields do not matter here, since log files are picked by name.
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(), "History"));
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(), "PendingItems"));
    {
        // An open table cannot be removed, so History is kept and named in the message, while
        // PendingItems goes all the same.
        platform::Table open(dataFolder(), "History");
        open.open();
        const ArchiveResult kept = dm.DeleteLogFiles();
        EXPECT_FALSE(kept.ok);
        EXPECT_TRUE(kept.message.contains("History.dat"));
        EXPECT_FALSE(platform::tablefiles::exists(dataFolder(), "PendingItems"));
    }
    // The table was closed at the end of the block, so the second try succeeds.
    EXPECT_EQ(dm.DeleteLogFiles().message, "Your Log Files were successfully deleted.");
    EXPECT_FALSE(platform::tablefiles::exists(dataFolder(), "History"));
    // Machine lies in the same folder but matches neither log mask.
    EXPECT_TRUE(platform::tablefiles::exists(dataFolder(), "Machine"));
}
