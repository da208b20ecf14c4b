// Whole queue runs against the register simulator speaking the echo protocol, on an
// in-memory line with a fake clock: rows become sessions, results land in the history.
#include "engine/commwindow.h"
#include "engine/ecrregistry.h"
#include "platform/table/tablefiles.h"
#include "shell/queue/queuetestbed.h"

#include <QCoreApplication>
#include <QSysInfo>

using namespace queuetest;

namespace {

using PendingRunTest = QueueTestBed;

TEST_F(PendingRunTest, APollRowFillsTheReportAndMovesIntoTheHistoryAsSuccessful)
{
    simulate();
    queue("REG1", {{kPoll, 0}});
    ASSERT_TRUE(pending->RunPending(0));
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
    EXPECT_EQ(rowCount(dataFolder(), "Pending"), 0);
    EXPECT_EQ(rowCount(dataFolder(), "PendingItems"), 0);
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].status, kGood);
    EXPECT_EQ(h[0].itemStatuses, QList<int>{kGood});
    EXPECT_FALSE(pending->Running());
    EXPECT_FALSE(PendingRunInProgress());
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
}

// Rows that cannot succeed land in the history as failed, with the reason in the log, and
// the run goes on with the next machine.
TEST_F(PendingRunTest, FailedRowsLandInTheHistoryWithTheirReason)
{
    const struct {
        const char* name;
        sim::FaultPlan faults;
        QString machine;
        QList<Job> jobs;
        QString reason;
        QList<int> itemStatuses;
    } cases[] = {
        {"silent register", {.silentFromReply = 1}, "REG1", {{kPoll, 0}, {kSave, 2}}, "No answer from the register",
         {kFailed, kFailed}},
        {"unknown machine", {}, "NOSUCH", {{kPoll, 0}}, "Unable to find Machine ID", {kFailed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simulate(c.faults);
        queue(c.machine, c.jobs);
        queue("REG2", {{kPoll, 0}});   // the run goes on after the failure
        ASSERT_TRUE(pending->RunPending(0));
        const QList<HistoryRow> h = history();
        ASSERT_EQ(h.size(), 2);
        EXPECT_EQ(h[0].machine, c.machine);
        EXPECT_EQ(h[0].status, kFailed);
        EXPECT_TRUE(h[0].log.contains(c.reason)) << h[0].log.toStdString();
        EXPECT_EQ(h[0].itemStatuses, c.itemStatuses);
        EXPECT_EQ(h[1].machine, "REG2");
        EXPECT_EQ(rowCount(dataFolder(), "Pending"), 0);
        for (const char* t : {"History", "HistoryItems"}) {
            Table table(dataFolder(), t);
            table.open();
            table.emptyTable();
        }
        core.reset();
        pair.device().open();
    }
}

TEST_F(PendingRunTest, AScheduleItemAndAScriptRunTheirJobs)
{
    addNightlySchedule(3, "Night");
    simulate();
    EXPECT_FALSE(pending->RunMySchedule("3", "7"));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Did not find schedule or schedule item"});
    ASSERT_TRUE(pending->RunMySchedule("3", "1"));
    ASSERT_TRUE(pending->RunPending(1));
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].status, kGood);
    EXPECT_EQ(h[0].itemStatuses, QList<int>{kGood});
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
    EXPECT_TRUE(ReadWholeFile(logPath("\\PendingLog.txt")).contains("RunMySchedule, Schedule Id: 3  ItemsId: 1  Time: "));
}

TEST_F(PendingRunTest, ASecondRunDuringARunIsRefusedAndItsRowsRunInTheFirst)
{
    simulate();
    queue("REG1", {{kPoll, 0}});
    std::optional<bool> nested;
    bool inProgress = false;   // what the mode switch and the data location consult
    platform::TickTimer during(clock);
    QObject::connect(&during, &platform::TickTimer::timeout, [&] {
        inProgress = PendingRunInProgress();
        queue("REG2", {{kPoll, 0}});
        nested = pending->RunPending(0);
    });
    during.start(10);
    ASSERT_TRUE(pending->RunPending(0));
    ASSERT_TRUE(nested.has_value());
    EXPECT_FALSE(*nested);
    EXPECT_TRUE(inProgress);
    EXPECT_FALSE(PendingRunInProgress());
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].status, kGood);
    EXPECT_EQ(h[1].status, kGood);
    EXPECT_TRUE(ReadWholeFile(logPath("\\PendingLog.txt")).contains("RunPending refused"));
}

// A second runner on the same folder (another user's program, a test driver) starting while
// the first runs a row finds it taken and leaves it: the poll runs once, its result stays.
TEST_F(PendingRunTest, ARowRunsOnceWhenTwoRunnersShareTheFolder)
{
    simulate();
    const int number = queue("REG1", {{kPoll, 0}});
    TdmPending other;
    other.Setup = setup();
    std::optional<bool> otherRan;
    QVariantList rowAfterOther;   // its status and log once the other runner is done
    platform::TickTimer during(clock);
    QObject::connect(&during, &platform::TickTimer::timeout, [&] {
        otherRan = other.RunPending(0);
        Table rows(dataFolder(), "Pending");
        rows.open();
        if (rows.findKey({number}))
            rowAfterOther = {rows.value("CurrentStatus"), rows.value("CommLog")};
    });
    during.start(1);   // while the first runner's session runs
    ASSERT_TRUE(pending->RunPending(0));
    ASSERT_EQ(otherRan, std::optional<bool>(true)) << "the other runner ran beside this one";
    ASSERT_EQ(rowAfterOther.size(), 2);
    EXPECT_EQ(rowAfterOther[0].toInt(), int(JobProgress::Running)) << rowAfterOther[1].toString().toStdString();
    EXPECT_EQ(rowAfterOther[1].toString(), QStringLiteral("Running in %1:%2").arg(QSysInfo::machineHostName()).arg(QCoreApplication::applicationPid()));
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].status, kGood) << h[0].log.toStdString();
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
}

// A row taken by a program on this computer that has ended lands in the history as failed,
// saying so; one a living program runs is left to it.
TEST_F(PendingRunTest, ARowLeftRunningByAnEndedProgramFailsAndALiveOnesRowIsLeftAlone)
{
    const auto takenBy = [this](int number, qint64 pid) {
        Table rows(dataFolder(), "Pending");
        rows.open();
        ASSERT_TRUE(rows.findKey({number}));
        rows.edit();
        rows.setValue("CurrentStatus", int(JobProgress::Running));
        rows.setValue("CommLog", QStringLiteral("Running in %1:%2").arg(QSysInfo::machineHostName()).arg(pid));
        rows.post();
    };
    takenBy(queue("REG1", {{kPoll, 0}}), 2147483000);   // no such process
    takenBy(queue("REG2", {{kPoll, 0}}), QCoreApplication::applicationPid());
    ASSERT_TRUE(pending->RunPending(0));
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].machine, "REG1");
    EXPECT_EQ(h[0].status, kFailed);
    EXPECT_EQ(h[0].log, "The program that ran these jobs ended before they finished");
    EXPECT_EQ(rowCount(dataFolder(), "Pending"), 1);
    EXPECT_FALSE(platform::tablefiles::exists(reportFolder(), "AllPolls")) << "neither row polled";
}

TEST_F(PendingRunTest, AFailedMoveIsShownOnceAndTheRunEnds)
{
    simulate();
    queue("REG1", {{kPoll, 0}});
    {
        // A stray history item under the key the move will want makes it fail half way.
        Table items(dataFolder(), "HistoryItems");
        items.open();
        items.append();
        items.setValue("HistoryId", 1);
        items.setValue("ItemId", 1);
        items.setValue("ClassNumber", 0);
        items.post();
    }
    ASSERT_TRUE(pending->RunPending(0));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Error updating the History table."});
    EXPECT_EQ(rowCount(dataFolder(), "Pending"), 1);
    EXPECT_EQ(rowCount(dataFolder(), "PendingItems"), 1);
    EXPECT_EQ(rowCount(dataFolder(), "History"), 0);
    EXPECT_EQ(rowCount(dataFolder(), "HistoryItems"), 1);
    EXPECT_FALSE(pending->Running());
}

// Without stored options and with nobody to ask, a poll is dropped instead of waiting.
TEST_F(PendingRunTest, AnUnattendedPollWithoutOptionsIsDroppedAndLogged)
{
    ASSERT_EQ(pendingDialogs(), nullptr);
    queue("REG1", {{kPoll, 0, QString()}});
    ASSERT_TRUE(pending->RunPending(1));
    EXPECT_EQ(rowCount(dataFolder(), "Pending"), 0);
    EXPECT_EQ(rowCount(dataFolder(), "History"), 0);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(ReadWholeFile(logPath("\\PendingLog.txt")).contains("no stored options for Sales of REG1"));
}

} // namespace

namespace {

// A session abandoned after the queue's bound fails its row, but a job that had already
// finished keeps its own result: its data is in.
TEST_F(PendingRunTest, AnAbandonedSessionKeepsTheResultsOfItsFinishedJobs)
{
    simulate({.silentFromReply = 6});   // the poll goes through, then the register falls silent
    queue("REG1", {{kPoll, 0}, {kSave, 2}});
    pending->SessionLimitTicks = 40;
    ASSERT_TRUE(pending->RunPending(0));
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].status, kFailed);
    EXPECT_TRUE(h[0].log.contains("did not finish")) << h[0].log.toStdString();
    EXPECT_EQ(h[0].itemStatuses, (QList<int>{kGood, kFailed}));
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
}

// A session that ends with one job good and one failed lands as "Some Items Failed".
TEST_F(PendingRunTest, ARowWithAFailedJobAmongGoodOnesEndsAsSomeItemsFailed)
{
    simulate({.silentFromReply = 6});   // the poll goes through, then the register falls silent
    queue("REG1", {{kPoll, 0}, {kSave, 2}});
    ASSERT_TRUE(pending->RunPending(0));
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].status, int(CommStatus::SomeItemsFailed)) << h[0].log.toStdString();
    EXPECT_EQ(h[0].itemStatuses, (QList<int>{kGood, kFailed}));
}

// Cancel or Cancel All pressed while the session logs on: the row lands as "User
// Cancelled", its jobs too, and the run goes on with the next machine.
TEST_F(PendingRunTest, ACancelledSessionEndsAsUserCancelled)
{
    const struct {
        const char* name;
        void (tCommWindow::*press)();
    } cases[] = {{"Cancel", &tCommWindow::Cancel}, {"Cancel All", &tCommWindow::CancelAll}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simulate();
        bool pressed = false;
        setCommWindowViewFactory([&](tCommWindow& window) -> std::unique_ptr<QObject> {
            if (!std::exchange(pressed, true))   // the first machine's window only
                QMetaObject::invokeMethod(&window, [&window, press = c.press] { (window.*press)(); }, Qt::QueuedConnection);
            return nullptr;
        });
        queue("REG1", {{kPoll, 0}, {kSave, 2}});
        queue("REG2", {{kPoll, 0}});
        const bool ran = pending->RunPending(0);
        setCommWindowViewFactory({});
        ASSERT_TRUE(ran);
        const QList<HistoryRow> h = history().mid(history().size() - 2);
        ASSERT_EQ(h.size(), 2);
        EXPECT_EQ(h[0].machine, "REG1");
        EXPECT_EQ(h[0].status, int(CommStatus::UserCancelled)) << h[0].log.toStdString();
        const int cancelled = int(CommStatus::UserCancelled);
        EXPECT_EQ(h[0].itemStatuses, (QList<int>{cancelled, cancelled}));
        EXPECT_EQ(h[1].status, kGood) << h[1].log.toStdString();
        EXPECT_EQ(rowCount(dataFolder(), "Pending"), 0);
    }
}

// Cancel pressed while a job runs ends that job "User Cancelled"; the session goes on with
// the next job, and the row lands as "Some Items Failed".
TEST_F(PendingRunTest, ACancelDuringAJobEndsThatJobAndTheRowAsSomeItemsFailed)
{
    simulate();
    bool pressed = false;
    setCommWindowViewFactory([&](tCommWindow& window) -> std::unique_ptr<QObject> {
        QObject::connect(&window.Log(), &tCommLog::lineAdded, &window, [&](const QString& line) {
            if (line.contains("Reading Report") && !std::exchange(pressed, true))   // the poll has begun
                QMetaObject::invokeMethod(&window, [&window] { window.Cancel(); }, Qt::QueuedConnection);
        });
        return nullptr;
    });
    queue("REG1", {{kPoll, 0}, {kSave, 2}});
    const bool ran = pending->RunPending(0);
    setCommWindowViewFactory({});
    ASSERT_TRUE(ran);
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].status, int(CommStatus::SomeItemsFailed)) << h[0].log.toStdString();
    EXPECT_EQ(h[0].itemStatuses, (QList<int>{int(CommStatus::UserCancelled), kGood}));
    EXPECT_FALSE(platform::tablefiles::exists(reportFolder(), "tEcrRptTestSales"));   // the cancelled poll stored nothing
}

// A file that reads its machine's department table when it has been received, as files
// that take names from another file do.
class LookupFile : public tEcrPrgTestDept {
public:
    QString ClassName() const override { return QStringLiteral("tEcrPrgTestLookup"); }
    QString GetPrgName() const override { return QStringLiteral("Lookup"); }
    void AfterPrgFlToTbl(tWorkFile&) override
    {
        const std::unique_ptr<Table> departments = OpenPrgTable(std::make_unique<tEcrPrgTestDept>());
        readTable = departments->name();
    }
    static inline QString readTable;
};

class LookupModel : public tEcrTestCommModel {
public:
    using tEcrTestCommModel::tEcrTestCommModel;
    std::unique_ptr<tEcrPrg> CreateProgram(int index) const override
    {
        return index == 4 ? std::make_unique<LookupFile>() : tEcrTestCommModel::CreateProgram(index);
    }
};

// The job's machine, not the one selected on screen (nor the lack of one), owns the tables a
// file reads during a run.
TEST_F(PendingRunTest, AFileReadsTheTablesOfItsJobsMachineWhateverIsSelected)
{
    EcrModels().addModel<LookupModel, LookupModel>(kTestMfg, 0, 0, 1);
    simulate();
    for (const char* selected : {"REG1", ""}) {
        SCOPED_TRACE(selected);
        if (*selected)
            selectMachine(selected);
        else
            CurrentMachine.reset();
        LookupFile::readTable.clear();
        queue("REG2", {{kSave, 4}});
        ASSERT_TRUE(pending->RunPending(0));
        const QList<HistoryRow> h = history();
        ASSERT_FALSE(h.isEmpty());
        EXPECT_EQ(h.last().status, kGood) << h.last().log.toStdString();
        EXPECT_TRUE(LookupFile::readTable.startsWith("22.tEcrPrgTestDept")) << LookupFile::readTable.toStdString();
    }
    RegisterTestCommFamily();
}

} // namespace
